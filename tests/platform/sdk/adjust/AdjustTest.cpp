#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "platform/sdk/adjust/Adjust.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class AdjustTest : public ClientTesting::ClientTest<Adjust> {
protected:
    Adjust& client = Adjust::Instance();
};

struct AdidCase {
    std::string name;
    AnswerPlan plan;
    std::optional<std::string> adid;  // none: no answer
};

class AdjustAdid : public AdjustTest, public testing::WithParamInterface<AdidCase> {};

TEST_P(AdjustAdid, AnswersAsPlanned) {
    const AdidCase& c = GetParam();
    client.SetAnswer("GetAdid", c.plan);
    std::mutex mutex;
    std::optional<std::string> got;
    client.GetAdid([&](const std::string& adid) {
        std::lock_guard lock(mutex);
        got = adid;
    });
    Settle(c.adid.has_value(), [&] {
        std::lock_guard lock(mutex);
        return got.has_value();
    });
    std::lock_guard lock(mutex);
    EXPECT_EQ(got, c.adid);
    EXPECT_EQ(client.Calls().Count("GetAdid"), 1u);
}

const AdidCase kAdidCases[] = {
    {"TheSetIdentifier", AnswerPlan::Immediate(), std::string(Adjust::kDefaultAdid)},
    {"FromTheAnswerData", AnswerPlan::Inline().With({{"adid", "abc"}}), std::string("abc")},
    {"OnAWorkerLater", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker).With({{"adid", "w"}}),
     std::string("w")},
    {"FailedGivesNone", AnswerPlan::Failure("NotReady"), std::string()},
    {"BadDataGivesNone", AnswerPlan::Immediate().With({{"adid", 5}}), std::string()},
    {"Never", AnswerPlan::Never(), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustAdid, testing::ValuesIn(kAdidCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
