// Scene switches and steps that must never end on a dead screen or a step that waits for
// ever: the new scene active from its first callback, names outside the build list, stale
// preloads, doorbells that cannot ring, hints without a bubble service.
#include <gtest/gtest.h>

#include "game/ui/task_message_sequence.h"
#include "tests/game/flow/step_world.h"
#include "tests/support/log_capture.h"

using State = kc::StepState::State;

namespace {

/// Makes an object without a parent in awake and in start, and notes the active scene then.
class MakesLooseObjects : public eng::Component {
    KC_COMPONENT(MakesLooseObjects)
public:
    static inline std::string activeInAwake, activeInStart;
    static void describe(eng::Fields<MakesLooseObjects>&) {}
    void awake() override {
        activeInAwake = eng::engine().scenes.activeScene()->name();
        eng::engine().createObject("Made in awake");
    }
    void start() override {
        activeInStart = eng::engine().scenes.activeScene()->name();
        eng::engine().createObject("Made in start");
    }
};

/// Asks for its scene in every update, naming itself.
class AsksForScene : public eng::Component {
    KC_COMPONENT(AsksForScene)
public:
    std::string scene;
    static void describe(eng::Fields<AsksForScene>& f) { KC_FIELDS(f, scene); }
    void update() override { kc::GameSceneManager::instance->LoadScene(scene, this); }
};

/// The step world with two more content scenes: "maker" and an "asker" of `askFor`.
struct SwitchWorld : test::StepWorld {
    explicit SwitchWorld(const std::string& askFor = "timer") {
        write(
            "maker.json",
            R"({ "objects": [ { "name": "Maker", "components": [ { "type": "MakesLooseObjects" } ] } ] })");
        write("asker.json", R"({ "objects": [ { "name": "Asker", "components": [
                  { "type": "AsksForScene", "scene": ")" +
                                askFor + R"(" } ] } ] })");
        auto list = e.scenes.buildList();
        list.push_back("maker.json");
        list.push_back("asker.json");
        e.scenes.setBuildList(list);
        frames(3);  // start-up opens build index 1, end_door
    }
    bool isOpen(const std::string& scene) {
        eng::Scene* s = e.scenes.sceneByName(scene);
        return s && s->isLoaded();
    }
};

/// The world's step scene with one piece of its text replaced.
std::string stepSceneWith(const std::string& from, const std::string& to) {
    std::string text = test::StepWorld::stepScene(false);
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

namespace test {
void registerFlowFaultTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<MakesLooseObjects, AsksForScene>(registry);
}
}  // namespace test

TEST(SceneSwitchFaults, ObjectsMadeInTheNewScenesFirstCallbacksLeaveWithIt) {
    for (bool preloaded : {false, true}) {
        SCOPED_TRACE(preloaded ? "preloaded" : "loaded at once");
        SwitchWorld w;
        MakesLooseObjects::activeInAwake = MakesLooseObjects::activeInStart = "";
        if (preloaded) {
            w.gsm().PreloadScene("maker");
            w.frames(2);
        }
        w.gsm().LoadScene("maker");
        w.frames(3);
        ASSERT_EQ(w.gsm().currentSceneName(), "maker");
        EXPECT_EQ(MakesLooseObjects::activeInAwake, "maker");
        EXPECT_EQ(MakesLooseObjects::activeInStart, "maker");
        ASSERT_TRUE(w.object("Made in awake") && w.object("Made in start"));
        EXPECT_EQ(w.object("Made in awake")->scene()->name(), "maker");
        w.gsm().LoadScene("timer");
        w.frames(3);
        EXPECT_EQ(w.gsm().currentSceneName(), "timer");
        EXPECT_EQ(w.object("Made in awake"), nullptr);
        EXPECT_EQ(w.object("Made in start"), nullptr);
    }
}

TEST(SceneSwitchFaults, ANameOutsideTheBuildListIsReportedOnceAndTheSceneStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"step_lost", "which is not in the build list"},
        {"main", "which is the main scene"},
    };
    for (auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        SwitchWorld w(name);
        test::LogCapture log(eng::LogLevel::Error);
        w.gsm().LoadScene("asker");
        w.frames(10);  // asked in every frame
        EXPECT_EQ(w.gsm().currentSceneName(), "asker");
        EXPECT_TRUE(w.isOpen("asker"));
        EXPECT_FALSE(w.gsm().requestSceneChange());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(
            log.lines[0].find("AsksForScene on 'Asker' in asker.json: asked for the scene \"" +
                              std::string(name) + "\", " + why),
            std::string::npos)
            << log.lines[0];
        // The manager still serves the next good request.
        w.e.destroy(w.object("Asker"));
        w.gsm().LoadScene("timer");
        w.frames(3);
        EXPECT_EQ(w.gsm().currentSceneName(), "timer");
    }
}

TEST(SceneSwitchFaults, AStepLeavingPastAStalePreloadDropsItAndGoesOn) {
    test::StepWorld w;
    w.gs().StartGame();
    w.open("step_carotte_peel");
    w.gsm().PreloadScene("resultat_banane");
    w.gsm().PreloadScene("resultat_banane");  // again for the same scene: nothing more
    w.step().success = true;
    EXPECT_EQ(w.runToNextScene(), "timer");
    EXPECT_EQ(w.gsm().preloadedScene(), "");
    w.frames(3);
    EXPECT_EQ(w.e.scenes.sceneByName("resultat_banane"), nullptr);  // its load is gone too
    EXPECT_EQ(w.e.scenes.sceneCount(), 2);
    EXPECT_NO_THROW(w.gsm().PreloadScene("end_door"));
}

TEST(StepFaults, ALostStepWhoseDoorbellsCannotRingGoesToTheDoorAfterAShortWait) {
    const std::pair<const char*, std::string> cases[] = {
        {"field \"dringSpawner\" names no object",
         stepSceneWith(R"(, "dringSpawner": "bells")", "")},
        {"has no DringSpawner",
         stepSceneWith(
             R"({ "type": "DringSpawner", "dringTemplate": "templates/doorbell_ring.json" })", "")},
        {"has no dringTemplate",
         stepSceneWith(R"(, "dringTemplate": "templates/doorbell_ring.json")", "")},
        {"is disabled", stepSceneWith(R"("type": "DringSpawner",)",
                                      R"("type": "DringSpawner", "enabled": false,)")},
    };
    for (auto& [why, scene] : cases) {
        SCOPED_TRACE(why);
        test::LogCapture log(eng::LogLevel::Error);
        test::StepWorld w(1);
        w.write("step_carotte_peel.json", scene);
        w.gs().StartGame();
        w.open("step_carotte_peel");
        while (!w.gs().isGameLost) w.frames(1);  // the first lost frame counts
        w.frames(int(kc::StepState::kNoDoorbellsWait * 64) - 2);
        EXPECT_EQ(w.step().state(), State::Playing);
        w.frames(1);
        EXPECT_EQ(w.step().state(), State::ReadyForLevelChange);
        EXPECT_EQ(w.runToNextScene(), "end_door");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(why), std::string::npos) << log.lines[0];
    }
}

TEST(HintFaults, AHintWithoutABubbleServiceIsReportedOnce) {
    test::StepWorld w;
    auto* hints = w.e.createObject("Hints")->addComponent<kc::TaskMessageSequence>();
    hints->tasks.resize(1);
    test::LogCapture log(eng::LogLevel::Error);
    w.frames(10);
    EXPECT_EQ(log.count("no BubbleMessages"), 1u);
}
