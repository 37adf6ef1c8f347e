// The game's own door scene (scenes/end_door.json) beside a main scene with the scene
// manager, the game state and the bubble service (its layers only: nothing is drawn), on
// the game's runtime without art. The scenes it may ask for are empty stand-ins. The trace
// is kept in memory; frames last 1/64 s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/ending/door.h"
#include "game/ending/door_opener.h"
#include "game/ending/hodor_script.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/ui/bubble_messages.h"
#include "input/input_handle.h"
#include "tests/game/game_test_module.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace test {

// Tests advance the scene through the frame helpers, then read the outcome from the live
// components or from the trace.
struct DoorWorld {
    // A power of two is exact in binary, so 64 frames add up to one second without rounding drift.
    static constexpr float kFrame = 1.0f / 64;

    std::filesystem::path dir = uniqueTempPath("door-world");
    // Members initialise in declaration order: the runtime needs `dir`, and `e` refers into the
    // runtime, so these three must keep their order.
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    std::vector<eng::Json> trace;
    LogCapture logs;  // the bubble service has no manager here: it says so once

    DoorWorld() : runtime(makeRuntime(dir)), e(runtime->engine()) {
        // Set before start() so that events from start-up are recorded too. The lambda writes to
        // `trace` through `this`.
        e.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            f["time"] = e.time.time;
            trace.push_back(std::move(f));
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
        // find() searches the active scene alone, so the door scene has to be made active and not
        // just loaded.
        e.scenes.setActiveScene(e.scenes.loadSceneNow("scenes/end_door.json"));
    }
    ~DoorWorld() {
        // The runtime goes first, while `trace` and the files still exist; left to member order,
        // `trace` would be destroyed before it. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Static because it runs in the initialiser list, before the later members exist.
    static std::unique_ptr<eng::Runtime> makeRuntime(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "main.json") << R"({ "objects": [
            { "name": "Scene Manager", "components": [ { "type": "GameSceneManager" } ] },
            { "name": "Game", "components": [ { "type": "GameState", "recipe": "recipes/kitchen_recipe.json", "maxTime": 100 } ] },
            { "name": "Bubbles", "components": [ { "type": "BubbleMessages" } ] } ] })";
        for (const char* s : {"end_win", "start_cuisine", "start_rewind_chrono"})
            std::ofstream(dir / (std::string(s) + ".json")) << R"({ "objects": [] })";
        return std::make_unique<eng::Runtime>(
            gameTestOptions({dir.string(), KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
                            {"main.json", "scenes/end_door.json", "end_win.json",
                             "start_cuisine.json", "start_rewind_chrono.json"}));
    }

    void frame() { runtime->frame(kFrame); }
    void run(double seconds) {
        // Rounds to the nearest frame: 0.3 s is 19.2 frames, so 19 are run.
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i) frame();
    }
    /// Frames until `done` holds, at most `seconds`; false if it never did.
    template <class F>
    bool runUntil(F&& done, double seconds = 40) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the final frame still counts.
        for (int i = 0, n = int(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    eng::GameObject* find(const std::string& name) {
        // Looks at root objects only and returns the first with that name. The accessors below
        // dereference the result unchecked, so their objects must stay roots under these names.
        for (auto& r : e.scenes.activeScene()->rootObjects())
            if (r->name() == name) return r.get();
        return nullptr;
    }
    kc::Door& door() { return *find("Door")->getComponent<kc::Door>(); }
    eng::GameObject& handleObject() { return *find("Door Handle"); }
    kc::DoorHandle& handle() { return *handleObject().getComponent<kc::DoorHandle>(); }
    kc::HodorScript& host() { return *find("Ending")->getComponent<kc::HodorScript>(); }
    kc::DoorOpener& opener() { return *find("Ending")->getComponent<kc::DoorOpener>(); }
    eng::Component& bell() { return *find("Doorbell")->getComponent<kc::DringDring>(); }
    std::string hostState() {
        return find("Neighbour")->getComponent<eng::Animator>()->currentStateName(0);
    }
    kc::GameState& gs() { return *kc::GameState::instance; }
    kc::MessageLayer& base() { return kc::BubbleMessages::instance->baseLayer(); }
    std::string said() {
        const auto& m = base().message().message;
        // Empty both when no message is up and when the message has no text.
        return base().hasMessage() && m.text ? *m.text : "";
    }
    kc::InputHandle& pointer() {
        // Made on first use and then reused, so a press and its release come from the same handle.
        if (!pointer_) pointer_ = e.createObject("Pointer")->addComponent<kc::InputHandle>();
        return *pointer_;
    }

    size_t played(const std::string& definition) const {
        return std::count_if(trace.begin(), trace.end(), [&](const eng::Json& j) {
            return j["event"] == "sound.play" && j.value("definition", "") == definition;
        });
    }
    /// Scenes asked of the scene manager, each run of the same request once.
    std::vector<std::string> requested() const {
        std::vector<std::string> out;
        // Compares with the last scene kept, so other events in between do not split a run: a, a,
        // b, a gives a, b, a.
        for (const auto& j : trace)
            if (j["event"] == "scene.requested" && (out.empty() || out.back() != j["scene"]))
                out.push_back(j["scene"]);
        return out;
    }

private:
    eng::Ref<kc::InputHandle> pointer_;
};

}  // namespace test
