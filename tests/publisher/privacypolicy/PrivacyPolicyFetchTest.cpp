/*
 * Starts the privacy-policy module against a loopback server and checks the final state, the two
 * texts and the logged problems. A test sets addresses and shipped texts in the configuration
 * first, then calls Initialize and runs frames, since the answers are taken in while frames pass.
 * A fetch that fails keeps its shipped text and still lets the start succeed, whereas a timeout
 * fails the start as a whole. Further tests cover starts that send no request and a start made up
 * for once the network is back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/publisher/privacypolicy/PrivacyPolicyFixture.h"

namespace {

using namespace PrivacyPolicyTesting;
using Platform::Net::LoopbackAnswer;
using Strings = std::vector<std::string>;

const std::string kFetchedPolicy = "# Fetched policy\n\nFrom the server.";
const std::string kFetchedTerms = "# Fetched terms";
const std::string kShipped = "shipped";  // both shipped texts are set to this

// The module's warnings and errors, in order, without the context line the logger adds.
Strings Problems() {
    Strings out;
    // A message is cut at its first line break, because the logger's context follows there and
    // would spoil an exact comparison.
    for (auto& e : Engine::Log::Captured())
        if (e.Tag == "PrivacyPolicy" && (e.Type == Engine::LogType::Warning || e.Type == Engine::LogType::Error))
            out.push_back(e.Message.substr(0, e.Message.find('\n')));
    return out;
}

// The two texts as the server answers them; each ends with its text fetched or the shipped one kept.
struct FetchCase {
    std::string name;
    // The answers are held as functions, so each is built when the test body registers it and not
    // while the cases are being listed.
    std::function<LoopbackAnswer()> policy;
    std::function<LoopbackAnswer()> terms;
    InitializationResult state;
    std::string policyText;
    std::string termsText;
    Strings problems;
};
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class MarkdownFetch : public PrivacyPolicyFixture, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(MarkdownFetch, EndsWithTheFetchedOrTheShippedTexts) {
    const FetchCase& c = GetParam();
    server->On("/pp.md", c.policy());
    server->On("/tc.md", c.terms());
    FetchFrom("/pp.md", "/tc.md");
    // Both texts get the same marker, so a result equal to it shows that the shipped text was
    // kept, whichever page it belongs to.
    Config().privacyPolicyText = Config().termsAndConditionsText = kShipped;

    Module().Initialize();
    ASSERT_TRUE(FramesUntil(Final));
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), c.policyText);
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), c.termsText);
    Strings problems = Problems();
    // The state line of a failed start comes from the module base.
    std::erase_if(problems, [](const std::string& m) { return m.starts_with("Initialization failed"); });
    // The order counts: the policy's problem is expected before that of the terms, as in the case
    // where both fetches fail.
    EXPECT_EQ(problems, c.problems);
    // One request for each path, also in the failing cases: a failed fetch is not tried again.
    EXPECT_EQ(server->RequestCount("/pp.md"), 1u);
    EXPECT_EQ(server->RequestCount("/tc.md"), 1u);
}

auto Markdown(const std::string& text) {
    // The text is captured by value because the returned function runs long after this call has
    // ended.
    return [text] { return LoopbackAnswer::Content(text, "text/markdown"); };
}

// In the first four cases each text stands for itself: a 404 for the policy costs only the policy,
// and the terms still arrive. The last case differs. The stalled policy runs into the timeout, and
// the terms stay shipped too although the server answers them, so a failed start takes over
// neither text. Its problem list is empty because the test strips the line about the failed start.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownFetch,
    ::testing::Values(
        FetchCase{"BothAnswer", Markdown(kFetchedPolicy), Markdown(kFetchedTerms), InitializationResult::Initialized,
                  kFetchedPolicy, kFetchedTerms, {}},
        FetchCase{"PolicyNotFound", [] { return LoopbackAnswer::Failing(404); }, Markdown(kFetchedTerms),
                  InitializationResult::Initialized, kShipped, kFetchedTerms, {"Privacy Policy couldn't be fetched"}},
        FetchCase{"TermsServerFails", Markdown(kFetchedPolicy), [] { return LoopbackAnswer::Failing(503); },
                  InitializationResult::Initialized, kFetchedPolicy, kShipped,
                  {"Terms and conditions couldn't be fetched"}},
        FetchCase{"GarbageInsteadOfHttp", [] { return LoopbackAnswer::NotHttp(); },
                  [] { return LoopbackAnswer::ResetMidBody("# cut short and never whole"); },
                  InitializationResult::Initialized, kShipped, kShipped,
                  {"Privacy Policy couldn't be fetched", "Terms and conditions couldn't be fetched"}},
        FetchCase{"PolicyStallsPastTheTimeout", [] { return LoopbackAnswer::Stall(); }, Markdown(kFetchedTerms),
                  InitializationResult::FailedToInitialize, kShipped, kShipped, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PrivacyPolicyFixture, StallFailsWithTimeoutAfterTheConfiguredSeconds) {
    server->On("/pp.md", LoopbackAnswer::Stall());
    FetchFrom("/pp.md", "");
    Module().Initialize();
    // After 2.4 seconds the start is still waiting and after 2.6 it has failed, so the configured
    // timeout must lie between the two. Changing it in the shipped configuration means changing
    // these steps.
    world->Advance(2.4, 0.1);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    world->Advance(0.2, 0.1);
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::Timeout);
}

TEST_F(PrivacyPolicyFixture, AnswerAfterTheTimeoutChangesNothing) {
    server->On("/pp.md", LoopbackAnswer::Content(kFetchedPolicy, "text/markdown"));
    server->On("/tc.md", LoopbackAnswer::Failing(500));
    FetchFrom("/pp.md", "/tc.md");
    Config().privacyPolicyText = kShipped;
    Config().fetchRequestTimeout = 0;  // times out in the first frame, before any answer is read
    Module().Initialize();
    Step();
    ASSERT_EQ(State(), InitializationResult::FailedToInitialize);

    // The requests outlive the failed start. Waiting until none is in flight makes sure the late
    // answers have really come in before the checks below.
    ASSERT_TRUE(FramesUntil([] { return Platform::Net::HttpClient::Default().InFlight() == 0; }));
    // Ten more frames give anything that still reacts to the answers a chance to run.
    world->Advance(1.0, 0.1);
    EXPECT_EQ(server->RequestCount(), 2u);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), kShipped);
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::Timeout);
    // The 500 for the terms would be logged as a failed fetch in a running start; after the
    // timeout it is passed over in silence.
    EXPECT_FALSE(Logged("couldn't be fetched"));
}

// Without an address there is no request; the start ends at once.
struct BlankCase {
    std::string name;
    std::string shipped;
    Strings problems;
};
void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }
class BlankUrls : public PrivacyPolicyFixture, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankUrls, EndInitializedAtOnce) {
    // Spaces alone count as no address, just like the empty string below.
    Config().privacyPolicyTextFetchURL.url = "   ";
    Config().termsAndConditionsTextFetchURL.url = "";
    Config().privacyPolicyText = Config().termsAndConditionsText = GetParam().shipped;
    Module().Initialize();
    // No frame runs between Initialize and this check, so the start has to finish inside the call.
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Problems(), GetParam().problems);
    EXPECT_EQ(server->RequestCount(), 0u);
}

// The warning mentions the default text only when there is one to fall back on. With empty shipped
// texts the start still succeeds, but the shorter message is logged.
INSTANTIATE_TEST_SUITE_P(Cases, BlankUrls,
                         ::testing::Values(BlankCase{"ShippedTextsAreUsed", kShipped,
                                                     {"Privacy Policy URL is invalid, using default text",
                                                      "Terms and conditions URL is invalid, using default text"}},
                                           BlankCase{"NoTextAtAll", "",
                                                     {"Privacy Policy URL is invalid",
                                                      "Terms and conditions URL is invalid"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrivacyPolicyFixture, WebpageModeNeedsNoFetchAndFillsEmptyTexts) {
    Config().Mode = RedirectMode::OpenWebpage;
    Config().privacyPolicyText.clear();
    Config().termsAndConditionsText = kShipped;
    // The addresses would be good for a fetch, so the request count of zero below comes from the
    // mode and not from blank addresses.
    FetchFrom("/pp.md", "/tc.md");
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Using Offline mode"));
    // An empty text is replaced by a visible placeholder, while the terms, which have a text, are
    // left as they are.
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(),
              "WARNING: YOU ARE IN OFFLINE MODE AND\nNO PRIVACY POLICY TEXT FOUND IN CONFIG\nPLEASE ENTER PP TEXT");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), kShipped);
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(PrivacyPolicyFixture, OfflineInGameModeFailsAndStartsLateWhenTheNetworkReturns) {
    server->On("/pp.md", LoopbackAnswer::Content(kFetchedPolicy, "text/markdown"));
    FetchFrom("/pp.md", "");
    Reach(Engine::NetworkReachability::NotReachable);
    // Without a network the start fails inside the call, with its own reason instead of a timeout.
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::NoInternet);

    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Initialize is not called a second time: the return of the network alone sets off the start,
    // which then fetches the text as usual.
    ASSERT_TRUE(FramesUntil([] { return PrivacyPolicy::Instance().Ready(); }));
    EXPECT_TRUE(Module().LateInitialized());
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), kFetchedPolicy);
}

}  // namespace
