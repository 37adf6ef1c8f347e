// What the frying tests share: the game's runtime without art (physics is the world hit
// test) and the audio library on a silent output, with the test main scene and one content
// scene, driven frame by frame with the mouse. Frames last one physics step. The trace is
// kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"
#include "game/kitchen/banana/banana_piece.h"
#include "game/kitchen/banana/banana_piece_counter.h"
#include "tests/support/frame_driver.h"

namespace test {

struct FryingWorld : FrameDriver {
    /// `beforeLoad` runs once the main scene is up, before `scene` opens.
    explicit FryingWorld(const std::string& scene = "step_first.json",
                         const std::function<void()>& beforeLoad = {})
        : FrameDriver(
              makeRuntime({(std::filesystem::path(KC_TEST_DATA) / "kitchen" / "banana").string(),
                           KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
                          {"main.json", "step_first.json", "resultat_banane.json"})) {
        open(scene, beforeLoad);
    }

    /// A slice by name, taken (inactive) or not.
    kc::BananaPiece& slice(const std::string& name) {
        for (const auto& p : counter().pieces)
            if (p && p->name() == name) return *p.get();
        ADD_FAILURE() << "no slice " << name;
        throw std::runtime_error("no slice " + name);
    }
    kc::BananaPieceCounter& counter() {
        return *engine.find("Wok/Pieces")->getComponent<kc::BananaPieceCounter>();
    }
    /// Screen pixels of a world point (the camera at the origin, 80 pixels a unit).
    static eng::Vec2 px(eng::Vec3 p) { return {640 + p.x * 80, 360 + p.y * 80}; }

    /// The mouse goes down on `piece` in this frame (and up in the next, by release()).
    void press(const kc::BananaPiece& piece) {
        const eng::Vec2 at = px(piece.transform().position());
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            in.mouseButtonEvent(0, true);
        });
    }
    void release() {
        frame([](eng::Input& in) { in.mouseButtonEvent(0, false); });
    }
    void tap(const kc::BananaPiece& piece) {
        press(piece);
        release();
    }
    /// Frames until `done` holds, at most `limit`; false if it never did.
    template <class P>
    bool until(P&& done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    std::vector<eng::Json> sounds(const std::string& definition) const {
        std::vector<eng::Json> out;
        for (const auto& e : trace)
            if (e["event"] == "sound.play" && e.value("definition", std::string()) == definition)
                out.push_back(e);
        return out;
    }
};

}  // namespace test
