// Scene names, switches, preloads and repeated requests, through the frame.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"
#include "game/ui/bubble_messages.h"
#include "tests/game/game_test_module.h"

using kc::GameScene;
using kc::GameSceneManager;
namespace G = kc::GameSceneUtils;

namespace {

/// Requests a scene in every update, like a timer that has run out.
class AskEveryFrame : public eng::Component {
    KC_COMPONENT(AskEveryFrame)
public:
    std::string scene;
    // Exposes `scene` to the scene file, so the content decides which scene is asked for.
    static void describe(eng::Fields<AskEveryFrame>& f) { KC_FIELDS(f, scene); }
    void update() override { GameSceneManager::instance->LoadScene(scene); }
};
// Runs a real runtime on small test scenes and records loads and unloads in order. `runtime` must
// stay declared before `e`, since members are initialised in declaration order and `e` refers into
// it. The event callback captures `this`, so a Flow must stay where it was built.
struct Flow {
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    std::vector<std::string> events;
    explicit Flow(std::vector<std::string> extraOpen = {})
        : runtime(std::make_unique<eng::Runtime>(test::gameTestOptions(
              {std::string(KC_TEST_DATA) + "/flow"},
              {"main.json", "first.json", "second.json", "third.json", "asker.json"}))),
          e(runtime->engine()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        // These scenes open after start but before the first frame, so the manager finds them
        // already there. The listener is attached afterwards, which keeps their loads out of
        // `events`.
        for (auto& s : extraOpen) e.scenes.loadSceneNow(s);
        e.scenes.onSceneEvent = [this](const char* ev, const std::string& s) {
            // Activations are left out so that the expected lists hold only loads and unloads.
            if (std::string(ev) != "activated") events.push_back(std::string(ev) + " " + s);
        };
    }
    GameSceneManager& m() { return *GameSceneManager::instance; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0 / 60);
    }
    std::string active() { return e.scenes.activeScene()->name(); }
};

}  // namespace

namespace test {
// The component is in an unnamed namespace and cannot be named from other source files; this
// function is how it gets into their type registry.
void registerAskEveryFrame(eng::TypeRegistry& registry) {
    eng::registerComponents<AskEveryFrame>(registry);
}
}  // namespace test

// A value without an enumerator falls back to its number as text, so GameScene(42) gives "42" and
// not an error.
TEST(GameSceneNames, UnderscoresAndNumbers) {
    const std::pair<GameScene, const char*> cases[] = {
        {GameScene::EndDoor, "end_door"},
        {GameScene::Title, "title"},
        {GameScene::StartWashHands, "start_wash_hands"},
        {GameScene::None, "none"},
        {GameScene(42), "42"},
    };
    for (auto& [scene, name] : cases) EXPECT_EQ(G::GetSceneName(scene), name);
    EXPECT_EQ(G::ToUnderscores("ResultatBanane"), "resultat_banane");
}

TEST(GameSceneManagerFlow, StartUpLoadsBuildIndexOneThenSwitchesRecordThePreviousScene) {
    Flow f;
    f.frames(3);
    EXPECT_EQ(f.m().currentSceneName(), "first");
    EXPECT_EQ(f.m().previousSceneName(), "");  // the first switch unloads nothing
    EXPECT_EQ(f.active(), "first");
    // Both requests come before a frame runs, so "third" is replaced before any loading starts and
    // must not show up in the events.
    f.m().LoadScene("third");
    f.m().LoadScene("second");  // the last request of the frame wins
    f.frames(3);
    EXPECT_EQ(f.m().currentSceneName(), "second");
    EXPECT_EQ(f.m().previousSceneName(), "first");
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"loaded first", "unloaded first", "loaded second"}));
    // The main scene stays open beside the current content scene, so two scenes is the resting
    // count after a switch.
    EXPECT_EQ(f.e.scenes.sceneCount(), 2);
}

TEST(GameSceneManagerFlow, StartUpWithAContentSceneOpenAdoptsIt) {
    Flow f({"second.json"});
    f.frames(2);
    EXPECT_EQ(f.m().currentSceneName(), "second");
    EXPECT_EQ(f.active(), "second");
    // Adopting means no switch at all: "second" is not reloaded and build index one is not opened
    // on top of it.
    EXPECT_TRUE(f.events.empty());
}

TEST(GameSceneManagerFlow, ASwitchToAPreloadedSceneCompletesIt) {
    Flow f;
    f.frames(3);
    f.m().PreloadScene("third");
    // Only one preload can be held, and asking for a different scene while "third" is pending
    // throws.
    EXPECT_THROW(f.m().PreloadScene("second"), eng::Error);
    f.frames(2);
    // A held preload cannot be found by name, even after frames have passed; only the LoadScene
    // below lets it finish.
    EXPECT_EQ(f.e.scenes.sceneByName("third"), nullptr);  // held back
    f.m().LoadScene("third");
    f.frames(3);
    EXPECT_EQ(f.m().currentSceneName(), "third");
    EXPECT_EQ(f.active(), "third");
    EXPECT_NO_THROW(f.m().LoadScene("first"));  // the preload was used up
}

TEST(GameSceneManagerFlow, RepeatedRequestsForTheSceneBeingBroughtInMakeOneSwitch) {
    Flow f;
    f.frames(3);
    f.m().LoadScene("asker");
    // The asker repeats its request in each update until it is unloaded. Ten frames leave room for
    // a second switch, which would appear as extra entries in the events.
    f.frames(10);
    EXPECT_EQ(f.m().currentSceneName(), "third");
    EXPECT_EQ(f.events, (std::vector<std::string>{"loaded first", "unloaded first", "loaded asker",
                                                  "unloaded asker", "loaded third"}));
}

TEST(GameSceneManagerFlow, ASwitchClearsTheBubblesButKeepsPersistentMessages) {
    Flow f;
    eng::setLogToStderr(false);  // the service has no manager here, and says so once
    auto* bubbles = f.e.createObject("Bubbles")->addComponent<kc::BubbleMessages>();
    eng::setLogToStderr(true);
    f.frames(3);
    kc::MessageLayer& base = bubbles->baseLayer();
    auto dialog = bubbles->AddLayer();
    // Two layers are filled so the switch can be seen to treat them differently: this message
    // survives, while its own button and the dialog's message are cleared.
    base.SetMessage(kc::BubbleMessageData("Welcome back!", false, true));
    base.AddButton({"Play", [] {}});
    dialog->SetMessage(kc::BubbleMessage("Stop the game?"));
    f.m().LoadScene("second");
    f.frames(3);
    ASSERT_EQ(f.m().currentSceneName(), "second");
    EXPECT_TRUE(base.hasMessage());
    EXPECT_EQ(base.message().message.text, "Welcome back!");
    EXPECT_TRUE(base.buttons().empty());
    EXPECT_FALSE(dialog->hasMessage());
    // With the service gone, a switch still goes through.
    f.e.destroy(&bubbles->gameObject());
    // `base` belongs to the destroyed service, so from here only the manager is checked.
    f.m().LoadScene("third");
    f.frames(3);
    EXPECT_EQ(f.m().currentSceneName(), "third");
}
