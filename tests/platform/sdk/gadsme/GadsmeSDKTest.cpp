/*
 * Runs the Gadsme client against a small UI scene: plans or a simulation file decide how Init,
 * Interact and IsPlacementResult answer, and the tests read back opened addresses, recorded calls
 * and log lines. The base fixture builds the canvas, placement and camera but leaves the client
 * stopped, so a test chooses its plan first and then starts it. Opened addresses and engine
 * application state are static, which is why they are reset on both sides of a test. A derived
 * fixture adds a temporary folder for the tests that read simulation files, materials and prefabs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "platform/os/UrlOpener.h"
#include "platform/sdk/gadsme/GadsmePlacement.h"
#include "platform/sdk/gadsme/GadsmePlacementSurface.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;
using Engine::Vector2;

namespace {

namespace fs = std::filesystem;

// The banner is 300 by 200 around (540, 960), so it covers x 390 to 690 and y 860 to 1060. The
// frame is its child at {150, 300}: counted from the corner (390, 860) that gives (540, 1160), and
// with a height of 100 it spans y 1110 to 1210, clear of the banner. Moving or resizing one of
// them means redoing these sums.
const Vector2 kPlacementCenter{540, 960};
const Vector2 kFrameCenter{540, 1160};
const Vector2 kOtherCenter{100, 100};

// A canvas with one placement (its banner surface an image), a frame image under it outside the
// surface, and an unrelated image; the client started with a camera unless a test says otherwise.
class GadsmeTest : public ClientTesting::ClientTest<GadsmeSDK> {
protected:
    // The camera is created here but not handed to the client, so that a test can still run Init
    // without one. Addresses left by an earlier test are dropped before the scene is built,
    // because the tests compare the whole list of opened addresses.
    void SetUp() override {
        ClientTest::SetUp();
        Platform::Os::UrlOpener::Reset();
        Engine::Application::Reset();
        RegisterGadsmeStandIn();
        camera = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
        auto* canvas = UiTest::Fixture::MakeCanvas("Canvas");
        placementObject = UiTest::Fixture::MakeImage(canvas->gameObject(), "Billboard", kPlacementCenter, {300, 200})
                              ->gameObject();
        placement = placementObject->AddComponent<GadsmePlacement>();
        placement->placementId = "billboard-1";
        placementObject->AddComponent<GadsmeMeshSerializer>();
        placementObject->AddComponent<GadsmePlacementBanner>();
        frame = UiTest::Fixture::MakeImage(placementObject, "frame", {150, 300}, {340, 100})->gameObject();
        other = UiTest::Fixture::MakeImage(canvas->gameObject(), "Other", kOtherCenter, {50, 50})->gameObject();
    }
    void TearDown() override {
        Platform::Os::UrlOpener::Reset();
        Engine::Application::Reset();
        ClientTest::TearDown();
    }
    // Hands over the camera before Init, which is refused without one, then runs a frame because
    // an Immediate answer arrives on the next frame and not inside the call. Plans for Init have
    // to be set before this.
    void Start() {
        GadsmeSDK::SetMainCamera(camera);
        GadsmeSDK::Init();
        Step();
    }
    // Lists the addresses in the order they were opened, read from the opener's call log.
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> urls;
        for (const auto& call : Platform::Os::UrlOpener::Calls().All()) urls.push_back(call.Arg("url"));
        return urls;
    }
    // Takes the first hit as the frontmost. A point that hits nothing gives a default result, so
    // callers can also test recognition of a result without an object.
    static Engine::RaycastResult FrontmostAt(Vector2 point) {
        const auto hits = Engine::EventSystem::current()->RaycastAll(point);
        return hits.empty() ? Engine::RaycastResult{} : hits.front();
    }

    GadsmeSDK& client = GadsmeSDK::Instance();
    Engine::Camera* camera = nullptr;
    Engine::GameObject* placementObject = nullptr;
    GadsmePlacement* placement = nullptr;
    Engine::GameObject* frame = nullptr;
    Engine::GameObject* other = nullptr;
};

struct InitCase {
    std::string name;
    bool withCamera;
    AnswerPlan plan;
    bool initialized;
    std::string errorLogged;  // empty: none
};

class GadsmeInit : public GadsmeTest, public testing::WithParamInterface<InitCase> {};

TEST_P(GadsmeInit, StartsAsPlanned) {
    const InitCase& c = GetParam();
    // The plan must be in place before Init asks for its answer.
    client.SetAnswer("Init", c.plan);
    if (c.withCamera) GadsmeSDK::SetMainCamera(camera);
    GadsmeSDK::Init();
    Settle(c.initialized, [] { return GadsmeSDK::IsInitialized(); });
    EXPECT_EQ(GadsmeSDK::IsInitialized(), c.initialized);
    // Init is recorded even when it is refused; without a camera the recorded argument is an empty
    // string.
    EXPECT_EQ(client.Calls().Last("Init")->Arg("camera"), c.withCamera ? "Main Camera" : "");
    // A row without an expected text asserts that the client logged no error at all under its own
    // prefix, so NeverAnswers has to stay silent while FailedStaysStopped must name its error.
    if (c.errorLogged.empty())
        EXPECT_FALSE(Engine::Log::Contains("Gadsme stand-in", Engine::LogType::Error));
    else
        EXPECT_TRUE(Engine::Log::Contains(c.errorLogged, Engine::LogType::Error));
}

const InitCase kInitCases[] = {
    {"AtOnce", true, AnswerPlan::Immediate(), true, ""},
    {"LaterOnAWorker", true, AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), true, ""},
    {"FailedStaysStopped", true, AnswerPlan::Failure("NoNetwork", "offline"), false, "Init failed: NoNetwork (offline)"},
    {"NeverAnswers", true, AnswerPlan::Never(), false, ""},
    {"WithoutCameraIsRefused", false, AnswerPlan::Immediate(), false, "Init without a main camera"},
};
INSTANTIATE_TEST_SUITE_P(Gadsme, GadsmeInit, testing::ValuesIn(kInitCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(GadsmeTest, RecordsItsStaticSettingsInOrder) {
    // Automatic interaction starts switched on, so the later false can only come from the setter.
    EXPECT_TRUE(GadsmeSDK::AutoInteraction());
    GadsmeSDK::SetMainCamera(camera);
    GadsmeSDK::SetAutoInteraction(false);
    GadsmeSDK::Init();
    EXPECT_EQ(GadsmeSDK::MainCamera(), camera);
    EXPECT_FALSE(GadsmeSDK::AutoInteraction());
    EXPECT_EQ(client.Calls().Names(), (std::vector<std::string>{"SetMainCamera", "SetAutoInteraction", "Init"}));
    EXPECT_EQ(client.Calls().Calls("SetAutoInteraction")[0].Arg("enabled"), "false");

    // The step after Destroy lets the destruction take effect before the client is asked for its
    // camera.
    Engine::Destroy(camera->gameObject());
    Step();
    EXPECT_EQ(GadsmeSDK::MainCamera(), nullptr) << "a destroyed camera is not kept";
    // Reset must undo the setting made above: automatic interaction was switched off and has to
    // read true again.
    client.Reset();
    EXPECT_TRUE(GadsmeSDK::AutoInteraction());
    EXPECT_FALSE(GadsmeSDK::IsInitialized());
}

struct InteractCase {
    std::string name;
    // A key with only the call's name plans for every placement; a key with a placement id as well
    // plans for that one.
    std::optional<AnswerKey> key;  // none: no plan
    AnswerPlan plan;
    bool started;
    bool shown;
    std::vector<std::string> opened;
    std::string logged;  // a warning or error the client writes; empty: none
};

class GadsmeInteract : public GadsmeTest, public testing::WithParamInterface<InteractCase> {};

TEST_P(GadsmeInteract, OpensWhatThePlacementsPlanSays) {
    const InteractCase& c = GetParam();
    // The plan comes before the start and the hiding after it, so HiddenPlacementOpensNothing is
    // refused for being hidden and not for a client that never started.
    if (c.key) client.SetAnswer(*c.key, c.plan);
    if (c.started) Start();
    placementObject->SetActive(c.shown);
    placement->Interact();
    // Rows that open something wait until the first address is in. For the others the condition
    // has to stay false, and the comparison below checks that the list is still empty.
    Settle(!c.opened.empty(), [&] { return !OpenedUrls().empty(); });
    EXPECT_EQ(OpenedUrls(), c.opened);
    EXPECT_EQ(Engine::Application::OpenedUrls(), c.opened) << "handed to the OS";
    // The interaction is recorded with its placement whether or not it opened anything, including
    // before Init and while hidden.
    EXPECT_EQ(client.Calls().Last("Interact")->Arg("placement"), "billboard-1");
    if (!c.logged.empty()) {
        EXPECT_TRUE(Engine::Log::Contains(c.logged)) << c.logged;
    }
}

const AnswerPlan kOpensShop = AnswerPlan::Immediate().With({{"url", "https://example.com/shop"}});
// Each row that expects no address also expects a log text, so a tap without effect can be told
// from a silent loss. The wrong-type row plans the number 42 as its address, which must be
// reported and not opened.
const InteractCase kInteractCases[] = {
    {"PlacementsOwnPlan", AnswerKey{"Interact", "billboard-1"}, kOpensShop, true, true, {"https://example.com/shop"}, ""},
    {"CallsPlanForEveryPlacement", AnswerKey{"Interact"}, kOpensShop, true, true, {"https://example.com/shop"}, ""},
    {"AnotherPlacementsPlanIsNotUsed", AnswerKey{"Interact", "billboard-2"}, kOpensShop, true, true, {},
     "has no address to open"},
    {"WorkerPlanStillOpensOnTheMainThread", AnswerKey{"Interact"},
     AnswerPlan::AfterDelay(0.2, {}, AnswerThread::Worker).With({{"url", "https://example.com/later"}}), true, true,
     {"https://example.com/later"}, ""},
    {"FailedOpensNothing", AnswerKey{"Interact"}, AnswerPlan::Failure("NoCreative"), true, true, {},
     "opened nothing: NoCreative"},
    {"AddressOfTheWrongTypeIsReported", AnswerKey{"Interact"}, AnswerPlan::Immediate().With({{"url", 42}}), true,
     true, {}, "data member \"url\" has the wrong type"},
    {"BeforeInitOpensNothing", AnswerKey{"Interact"}, kOpensShop, false, true, {}, "before Init"},
    {"HiddenPlacementOpensNothing", AnswerKey{"Interact"}, kOpensShop, true, false, {}, "which is not shown"},
};
INSTANTIATE_TEST_SUITE_P(Gadsme, GadsmeInteract, testing::ValuesIn(kInteractCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(GadsmeTest, RecognizesOnlyItsOwnSurfaces) {
    Start();
    const struct {
        const char* name;
        Vector2 point;
        std::optional<AnswerPlan> plan;
        bool recognized;
    } rows[] = {
        {"the placement's banner surface", kPlacementCenter, std::nullopt, true},
        {"the frame under the placement", kFrameCenter, std::nullopt, false},
        {"an unrelated image", kOtherCenter, std::nullopt, false},
        {"nothing at all", {1000, 1900}, std::nullopt, false},
        {"a surface the plan disowns", kPlacementCenter, AnswerPlan::Immediate().With({{"recognized", false}}), false},
        {"a surface under a failed plan", kPlacementCenter, AnswerPlan::Failure("Unknown"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's plan and call log, which makes the count of 1 below hold for
        // each row. It also stops the client that Start() started, so recognition is shown to work
        // without Init.
        client.Reset();
        if (row.plan) client.SetAnswer({"IsPlacementResult", "billboard-1"}, *row.plan);
        EXPECT_EQ(GadsmeSDK::IsPlacementResult(FrontmostAt(row.point)), row.recognized);
        EXPECT_EQ(client.Calls().Count("IsPlacementResult"), 1u);
    }
    // The loop's last row points at the placement, so the last recorded object is the placement's
    // own.
    EXPECT_EQ(client.Calls().Last("IsPlacementResult")->Arg("object"), "Billboard");
    client.Reset();
    // Disowning "billboard-2" must leave "billboard-1" recognized, because a plan for one
    // placement does not reach another.
    client.SetAnswer({"IsPlacementResult", "billboard-2"}, AnswerPlan::Immediate().With({{"recognized", false}}));
    EXPECT_TRUE(GadsmeSDK::IsPlacementResult(FrontmostAt(kPlacementCenter))) << "another placement's plan";

    // The banner is swapped for a video surface on the same object; the step lets the destruction
    // finish, so recognition can rest only on the video component.
    placementObject->AddComponent<GadsmePlacementVideo>();
    Engine::Destroy(placementObject->GetComponent<GadsmePlacementBanner>());
    Step();
    EXPECT_TRUE(GadsmeSDK::IsPlacementResult(FrontmostAt(kPlacementCenter))) << "a video surface is one too";
}

// A tap on the placement's graphics interacts by itself only while both switches are on.
TEST_F(GadsmeTest, TapsInteractWhileAutomaticAndClickInteractionAreOn) {
    const struct {
        const char* name;
        bool autoInteraction;
        bool clickInteraction;
        size_t interactions;
    } rows[] = {
        {"both on", true, true, 1},
        {"automatic interaction off", false, true, 0},
        {"click interaction off", true, false, 0},
    };
    client.SetAnswer("Interact", kOpensShop);
    Start();
    UiTest::Events().clear();
    Engine::InputSimulator sim;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the call log is cleared here. A full Reset would also drop the Interact plan and
        // the started state, and the "both on" row could then open nothing.
        client.Calls().Clear();
        Platform::Os::UrlOpener::Reset();
        // Both switches are set in each row, since a value switched off in one row would otherwise
        // carry over into the next.
        GadsmeSDK::SetAutoInteraction(row.autoInteraction);
        placement->clickInteraction = row.clickInteraction;
        sim.Tap(kPlacementCenter);
        sim.Play();
        // The planned answer arrives on a frame after the interaction, so a step is needed before
        // the addresses are counted.
        Step();
        EXPECT_EQ(client.Calls().Count("Interact"), row.interactions);
        // One interaction opens one address under this plan, so the same number checks both
        // counts.
        EXPECT_EQ(OpenedUrls().size(), row.interactions);
    }
}

// Adds a folder of its own to the scene for tests that load files. Tests write into it, then point
// the client or the resource root at it.
class GadsmeFiles : public GadsmeTest {
protected:
    void SetUp() override {
        GadsmeTest::SetUp();
        // The process id and the test's name make the folder unique, for example
        // "pq-gadsme-123-ShippedSimulationFileLoads", so parallel runs do not overwrite each
        // other's files.
        folder = fs::temp_directory_path() /
                 ("pq-gadsme-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "Resources" / "Materials");
    }
    void TearDown() override {
        // The resource root and cache are static. They are cleared before the folder goes, so that
        // a later test neither looks in a deleted folder nor gets a material cached from it.
        Engine::Resources::SetRoot({});
        Engine::Resources::ClearCache();
        fs::remove_all(folder);
        GadsmeTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the caller loads it.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    fs::path folder;
};

TEST_F(GadsmeFiles, SimulationFileSaysWhatInteractOpensAndWhatIsRecognized) {
    Write(folder / "Gadsme.json", R"({"calls": {
        "Init": {"mode": "AfterDelay", "seconds": 0.5},
        "Interact": {"data": {"url": "https://example.com/any"},
                     "units": {"billboard-1": {"data": {"url": "https://example.com/billboard"}}}},
        "IsPlacementResult": {"data": {"recognized": false}}}})");
    ASSERT_TRUE(client.LoadSimulation(folder.string()));
    GadsmeSDK::SetMainCamera(camera);
    GadsmeSDK::Init();
    Step();
    EXPECT_FALSE(GadsmeSDK::IsInitialized()) << "the start takes half a second";
    // One second of frames passes the planned half second; the single step before it was too
    // short.
    world->Advance(1);
    ASSERT_TRUE(GadsmeSDK::IsInitialized());
    placement->Interact();
    Step();
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://example.com/billboard"}));
    EXPECT_FALSE(GadsmeSDK::IsPlacementResult(FrontmostAt(kPlacementCenter)));

    // The second file replaces the first on disk but has an unknown mode. Loading must fail as a
    // whole and leave the plans of the first file in force.
    Write(folder / "Gadsme.json", R"({"calls": {"Interact": {"mode": "Sometimes"}}})");
    EXPECT_FALSE(client.LoadSimulation(folder.string()));
    EXPECT_TRUE(Engine::Log::Contains("calls.Interact.mode has an unknown value"));
    EXPECT_EQ(client.AnswerFor("Interact", "billboard-1").Data.value("url", ""), "https://example.com/billboard")
        << "a bad file keeps the answers";
}

TEST_F(GadsmeFiles, ShippedSimulationFileLoads) {
    const fs::path shipped = fs::path(PQ_SOURCE_ROOT) / "assets" / "Simulation";
    // The file's presence is asserted first because loading reports success for a missing file,
    // which would let the next check pass without reading anything.
    ASSERT_TRUE(fs::exists(shipped / "Gadsme.json"));
    EXPECT_TRUE(client.LoadSimulation(shipped.string()));
    EXPECT_FALSE(client.AnswerFor("Interact").Data.value("url", "").empty());
}

// Content holds the components in prefabs, with a surface's custom material by resource path.
TEST_F(GadsmeFiles, PrefabsHoldPlacementsWithCustomMaterials) {
    // The material type is registered, its file written and the resource root set before the
    // prefab text is read, since the prefab names its material only by path: "Materials/gadsme"
    // stands for Resources/Materials/gadsme.material.json.
    Engine::AssetTypeRegistry::Register<Engine::Material>();
    Write(folder / "Resources" / "Materials" / "gadsme.material.json",
          R"({"shader": "Unlit/Transparent", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}})");
    Engine::Resources::SetRoot(folder);
    std::string error;
    auto prefab = Engine::Prefab::FromText(R"({"id": 1, "name": "Placement", "components": [
        {"id": 2, "type": "GadsmePlacement", "fields": {"placementId": "level-7", "clickInteraction": false}},
        {"id": 3, "type": "GadsmeMeshSerializer"},
        {"id": 4, "type": "GadsmePlacementBanner", "fields": {"customMaterial": "Materials/gadsme"}},
        {"id": 5, "type": "GadsmePlacementVideo", "fields": {"customMaterial": "Materials/gadsme"}}]})",
                                           "Placement", &error);
    ASSERT_TRUE(prefab) << error;
    Engine::GameObject* copy = prefab->Instantiate();
    ASSERT_TRUE(copy);
    // The placement is fetched through the serializer component and not directly, which also
    // checks that the serializer finds the placement on its own object.
    const GadsmePlacement* loaded = copy->GetComponent<GadsmeMeshSerializer>()->Placement();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->placementId, "level-7");
    EXPECT_FALSE(loaded->clickInteraction);
    const auto material = copy->GetComponent<GadsmePlacementBanner>()->customMaterial;
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, "Unlit/Transparent");
    EXPECT_FLOAT_EQ(material->color.g, 0.5f);
    // Both surfaces name the same path and must end up with the same material object, not two
    // equal copies.
    EXPECT_EQ(copy->GetComponent<GadsmePlacementVideo>()->customMaterial, material);
}

}  // namespace
