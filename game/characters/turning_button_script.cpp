/*
 * Turns a grabbed pointer's movement into a dial angle and starts the game once the dial is wound.
 * Grab updates only lower angleGoal; fixedUpdate() moves currentAngle after it and switches on the
 * masks it passes; update() shows the angle and looks for lastMask being on. Completion sets
 * finished, which shuts out further grabs, and runs StartNextScene().
 */
#include "game/characters/turning_button_script.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "input/input_handle.h"

namespace kc {

namespace {
constexpr float kRad2Deg = 57.29578f;
}

void TurningButtonScript::describe(eng::Fields<TurningButtonScript>& f) {
    KC_FIELDS(f, lastMask, masks, touteEclaboussures, rewindSound, completeSound);
    KC_STATE(f, currentAngle, angleGoal, angleOffset, finished);
}

float TurningButtonScript::DeltaAngle(float from, float to) {
    const float d = to - from;
    // Brings the difference into one turn before picking the short way: from 350 to 10, d is -340,
    // the floor gives -1 and r is 20; from 10 to 350, r is 340 and becomes -20. The clamp holds
    // rounding inside the range.
    float r = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (r > 180) r -= 360;
    return r;
}

float TurningButtonScript::GetMouseAngle(eng::Vec2 mouseWorldPos) const {
    const eng::Vec3 c = transform().position();
    return std::atan2(mouseWorldPos.y - c.y, mouseWorldPos.x - c.x) * kRad2Deg;
}

float TurningButtonScript::MaskAngle(eng::Vec3 p) {
    // atan2 measures from the right, so 90 is taken off to put zero at the top: a mask at (1, 0)
    // gives -90, hence 270, and one at (-1, 0) gives 90.
    float a = std::atan2(p.y, p.x) * kRad2Deg - 90;
    if (a < 0) a += 360;
    return a;
}

void TurningButtonScript::OnStartGrab(InputHandle& handle) {
    if (finished) return;
    // A new grab drops any catch-up still pending: the dial stops where it is.
    angleGoal = currentAngle;
    const eng::Vec3 p = handle.position();
    // Keeps the dial from jumping to the pointer: grabbed at 30 with the dial at 359, the offset
    // is -31, and a pointer moved to 20 then gives a delta of -10 and a goal of 349.
    angleOffset = DeltaAngle(GetMouseAngle({p.x, p.y}), angleGoal);
}

void TurningButtonScript::OnUpdateGrab(InputHandle& handle) {
    if (finished) return;
    const eng::Vec3 p = handle.position();
    const float delta = DeltaAngle(angleGoal, GetMouseAngle({p.x, p.y}) + angleOffset);
    // Clockwise only; a jump of a whole sextant or more is a pointer that went round the
    // centre or teleported, not a turn.
    if (delta > -kMaxStepDegrees && delta < 0)
        angleGoal = std::clamp(angleGoal + delta, 0.0f, 360.0f);
}

void TurningButtonScript::start() {
    if (!lastMask)
        eng::logWarning(describeSelf() + ": field \"lastMask\" names no SpriteMask; the dial " +
                        "can never complete");
    if (!masks)
        eng::logWarning(describeSelf() + ": field \"masks\" names no object; no segment " +
                        "will light");
}

void TurningButtonScript::fixedUpdate() {
    if (angleGoal >= currentAngle) return;
    // With the goal at 340, a dial at 359 goes to 348 and then stops at 340, not 337.
    currentAngle = std::max(angleGoal, currentAngle - kCatchUpPerStep);
    eng::GameObject* ring = masks.get();
    if (!ring) return;
    for (const auto& child : ring->children()) {
        auto* mask = child->getComponent<eng::SpriteMask>();
        // Skipping masks already on gives each its sound once, though every step walks the whole
        // ring.
        if (!mask || mask->isOn()) continue;
        // The comparison is strict: a mask at 270 lights on the first step that ends below 270.
        // One step can light several.
        if (currentAngle < MaskAngle(child->transform().localPosition())) {
            if (!child->activeSelf()) child->setActive(true);
            mask->setEnabled(true);
            audio::AudioSystem::Play(rewindSound, gameObject(), 1, 1);
        }
    }
}

void TurningButtonScript::update() {
    eng::SpriteMask* last = lastMask.get();
    if (last && last->isOn() && !finished) {
        // angleGoal never drops below 0, so from here fixedUpdate() returns at once and the dial
        // stays at zero.
        currentAngle = 0;
        if (eng::GameObject* splashes = touteEclaboussures.get()) {
            for (const auto& child : splashes->children())
                if (auto* anim = child->getComponent<eng::Animator>())
                    anim->setTrigger("feedbackTrigger");
        }
        audio::AudioSystem::Play(completeSound, gameObject(), 1, 1);
        startSequence(StartNextScene());
        // lastMask stays on, so without this flag the next frame would start the sequence again.
        finished = true;
    }
    transform().setTurnDegrees(currentAngle);
}

eng::Sequence TurningButtonScript::StartNextScene() {
    co_await eng::waitSeconds(kStartDelay);
    // Saved before the checks below, so the flag is set even when no game state or first step is
    // found.
    PersistentData::GameWasStarted(true);
    GameState* state = GameState::instance.get();
    if (!state) {
        eng::logWarning(describeSelf() + ": StartNextScene: no GameState to start");
        co_return;
    }
    state->StartGame();
    if (!state->recipe || state->recipe->steps.empty() || !state->recipe->steps.front()) {
        eng::logWarning(describeSelf() + ": StartNextScene: the recipe has no first step");
        co_return;
    }
    // LoadScene() only records the request; the manager's update() carries out the switch.
    const std::string first = state->recipe->steps.front()->sceneName();
    if (GameSceneManager* manager = GameSceneManager::instance.get())
        manager->LoadScene(first, this);
    else
        eng::logWarning(describeSelf() + ": StartNextScene: no GameSceneManager to open '" + first +
                        "'");
}

}  // namespace kc
