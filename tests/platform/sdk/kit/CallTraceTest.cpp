#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/kit/CallTrace.h"

using namespace Platform::Sdk;

namespace {

// Lets the test put a call with chosen arguments straight into the log, with no answer involved.
class TracedClient : public StandIn {
public:
    explicit TracedClient(std::string name) : StandIn(std::move(name)) {}
    void Call(std::string name, std::vector<std::pair<std::string, std::string>> args = {}) {
        Record(std::move(name), std::move(args));
    }
};

TEST(CallTrace, EachStandInsCallsInOrderOneLineEach) {
    TracedClient events("Events"), mediation("Mediation"), silent("Silent");
    events.Call("Init");
    events.Call("LogAppEvent", {{"name", "AdImpression"}, {"valueToSum", "0.002"}, {"fb_currency", "\"USD\""}});
    mediation.Call("Track", {{"note", "two\nlines \\ here"}, {"empty", ""}});
    EXPECT_EQ(CallTrace::Text({&events, nullptr, &mediation, &silent}),
              "Events: 2 calls\n"
              "  Init\n"
              "  LogAppEvent name=AdImpression valueToSum=0.002 fb_currency=\"USD\"\n"
              "Mediation: 1 call\n"
              "  Track note=two\\nlines \\\\ here empty=\n"
              "Silent: 0 calls\n");
}

}  // namespace
