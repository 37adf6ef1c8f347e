/*
 * Moves the knife with a pointer on the board and turns strokes along a piece's line into cuts.
 * Each update first runs UpdateCutting with the pointer chosen a frame earlier, then chooses the
 * pointer for the next one. UpdateCutting finds a piece, lets NextState judge the stroke, and
 * calls FinishCut when the line is done; FinishCut splits the block at that piece and ejects one
 * side. The piece's state and cutProgress live on the piece, so a broken-off cut can be resumed.
 */
#include "game/kitchen/tofu/move_knife.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/camera/math_utils.h"
#include "game/flow/game_state.h"
#include "game/flow/step_state.h"
#include "game/ui/task_message_sequence.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {

constexpr eng::Vec2 kBladeOffset{0.2f, 0.2f};  // from the pivot to the point under the blade
constexpr float kKnifeDepth = -5;
constexpr float kSpringDamping = 100;
constexpr float kSoundFollowRate = 15;  // share of the gap closed per second
constexpr float kFullCutSpeed = 6;      // line lengths per second at full sound
constexpr float kEjectGravityScale = 9.18f;
constexpr float kEjectPush = 1200;

eng::Vec2 xy(eng::Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

void MoveKnife::describe(eng::Fields<MoveKnife>& f) {
    KC_FIELDS(f, mousePivot, knifeAnim, activatorLayers, tofuLayers, stopCutTolerance, mouseOffset,
              startCutting, finishCutSound, cutSound);
    KC_STATE(f, currentCutGroup, cuttingObject, currentPosType, activeInputId, inputPosition, show);
}

// Returns null for no physics world, no hit or a hit without a usable line, so callers need one
// test.
TofuTouchScript* MoveKnife::PieceAt(eng::Vec2 probe) const {
    eng::PhysicsWorld* world = eng::PhysicsWorld::find();
    if (!world) return nullptr;
    eng::Collider2D* hit = world->overlapPoint(probe, tofuLayers);
    if (!hit) return nullptr;
    auto* piece = hit->gameObject().getComponent<TofuTouchScript>();
    eng::Vec2 p0, p1;
    // Only a piece with a line to ride on can be cut.
    return piece && piece->GetLine(p0, p1) ? piece : nullptr;
}

bool MoveKnife::OnBoard(const InputHandle& h) const {
    eng::PhysicsWorld* world = eng::PhysicsWorld::find();
    return world && world->overlapPoint(xy(h.position()), activatorLayers) != nullptr;
}

// Puts a half-done piece back to ReadyForCutting but keeps its cutProgress. Pieces in another
// state, such as Ejected, are left as they are.
void MoveKnife::DropCut() {
    if (TofuTouchScript* piece = cuttingObject.get())
        if (piece->state == TofuTouchScript::State::Cutting)
            piece->state = TofuTouchScript::State::ReadyForCutting;
    cuttingObject = nullptr;
}

void MoveKnife::update() {
    const GameState* game = GameState::instance.get();
    const bool paused = game && game->isPaused;
    // A pause freezes the knife and the cut, while the pointer choice and the visibility below
    // still run, so the knife hides.
    if (!paused) UpdateCutting(eng::engine().time.deltaTime);

    const TouchInputManager* input = TouchInputManager::instance.get();
    const int previousInput = activeInputId;
    InputHandle* chosen = nullptr;
    if (input) {
        // The pointer already driving the knife keeps it while it stays on the board; another
        // finger takes over only after that.
        InputHandle* h = input->GetInputHandleByFingerId(activeInputId);
        if (h && OnBoard(*h)) chosen = h;
        for (int i = 0; !chosen && i < input->inputHandleCount(); ++i) {
            InputHandle* other = input->GetInputHandleByRawId(i);
            if (other && OnBoard(*other)) chosen = other;
        }
    }
    activeInputId = chosen ? chosen->inputId : kNoInput;
    // A new driving pointer is measured from where it is, not from where the last one was.
    if (chosen && activeInputId != previousInput) inputPosition = xy(chosen->position());

    const StepState* step = StepState::instance.get();
    const bool wasShown = show;
    show = chosen && !paused && !(step && step->success);
    // The animator keeps the value, so it is told only of changes (each call costs a lookup).
    if (eng::Animator* anim = knifeAnim.get(); anim && (show != wasShown || !toldAnimator_)) {
        anim->setBool("isVisible", show);
        toldAnimator_ = true;
    }
}

// Judges one frame of a stroke. d is the place along the line, 0 at its first point and 1 at its
// second, and speed is in line lengths per second. It raises cutProgress itself but leaves setting
// the state to the caller.
TofuTouchScript::State MoveKnife::NextState(TofuTouchScript& piece, float d, float speed,
                                            float stopCutTolerance) {
    using State = TofuTouchScript::State;
    switch (piece.state) {
        case State::Cutting:
            // Progress keeps the furthest point reached: d going 0.2, 0.6, 0.4 leaves 0.6, so
            // drawing back loses nothing.
            piece.cutProgress = std::max(piece.cutProgress, d);
            if (piece.cutProgress > stopCutTolerance) return State::FinishedCutting;
            if (d < -piece.startCutPadding) return State::ReadyForCutting;
            return State::Cutting;
        case State::ReadyForCutting: {
            // A cut begins only with forward motion near where the line was left off; the
            // faster the stroke, the further past that point it may begin.
            const float window =
                piece.cutProgress + piece.startCutPadding + std::min(0.02f * speed, 0.4f);
            // With cutProgress 0.5, padding 0.1 and speed 5 the window ends at 0.5 + 0.1 + 0.1 =
            // 0.7, so d may lie from -0.1 to just under 0.7. From speed 20 on, the extra stays at
            // 0.4.
            const bool begins =
                !piece.knifePath.empty() && speed > 0 && d >= -piece.startCutPadding && d < window;
            return begins ? State::Cutting : State::ReadyForCutting;
        }
        default:
            return piece.state;
    }
}

void MoveKnife::UpdateCutting(float dt) {
    const TouchInputManager* input = TouchInputManager::instance.get();
    InputHandle* h = input ? input->GetInputHandleByFingerId(activeInputId) : nullptr;
    float d = 0, speed = 0;
    // A cut belongs to the pointer that began it: once that pointer left the board or went
    // away, the cut is over, and no later press (nor another finger) may finish it.
    if (!h || activeInputId != cutInputId_) DropCut();
    if (h) {
        // For a new pointer, update has already set inputPosition to its place, so the first speed
        // does not include the jump from the old pointer.
        const eng::Vec2 previous = inputPosition;
        inputPosition = xy(h->position());
        const eng::Vec2 probe = inputPosition + mouseOffset - kBladeOffset;
        if (h->IsPointerPressed) {
            // While a cut is under way the piece is not looked up again, so the stroke stays with
            // it even when the blade passes over a neighbour.
            if (!cuttingObject.get()) {
                TofuTouchScript* piece = PieceAt(probe);
                cuttingObject = piece && piece->state == TofuTouchScript::State::ReadyForCutting
                                    ? piece
                                    : nullptr;
                cutInputId_ = activeInputId;
            }
            eng::Vec2 p0, p1;
            TofuTouchScript* piece = cuttingObject.get();
            if (piece && piece->GetLine(p0, p1)) {
                d = MathUtils::NearestPointOnLine(p0, p1, inputPosition);
                // Moving from 0.30 to 0.35 of the line in 0.05 seconds is a speed of 1; a frame of
                // zero length leaves it 0 instead of dividing by it.
                if (dt > 0) speed = (d - MathUtils::NearestPointOnLine(p0, p1, previous)) / dt;
                const TofuTouchScript::State next = NextState(*piece, d, speed, stopCutTolerance);
                if (next != piece->state) {
                    if (next == TofuTouchScript::State::Cutting)
                        audio::AudioSystem::Play(startCutting, gameObject(), 1, 1);
                    // Set before FinishCut, which may mark this very piece Ejected; the reverse
                    // order would overwrite that.
                    piece->state = next;
                    if (next == TofuTouchScript::State::FinishedCutting) FinishCut();
                }
            }
            // A piece whose cut has not begun, or has just ended, is let go, so the next frame
            // searches again under the blade.
            if (cuttingObject.get() && cuttingObject->state != TofuTouchScript::State::Cutting)
                cuttingObject = nullptr;
        } else {
            DropCut();
            d = 0;
            speed = 0;
        }
    }

    // Where the knife goes: riding the line at the pointer's projection, or on the pointer.
    TofuTouchScript* cutting = cuttingObject.get();
    const bool riding = cutting && cutting->state == TofuTouchScript::State::Cutting &&
                        cutting->knifePath.size() >= 2 && cutting->knifePath[0].get() &&
                        cutting->knifePath[1].get();
    eng::Vec3 target;
    PositionType type = PositionType::Mouse;
    if (riding) {
        type = PositionType::Cutting;
        const eng::Vec3 a = cutting->knifePath[0]->transform().position();
        const eng::Vec3 b = cutting->knifePath[1]->transform().position();
        target = a + (b - a) * d;
    } else {
        const eng::Vec3 pivot =
            mousePivot.get() ? mousePivot->transform().localPosition() : eng::Vec3{};
        const eng::Vec2 p = inputPosition + mouseOffset - xy(pivot);
        target = {p.x, p.y, -pivot.z + kKnifeDepth};
    }
    const eng::Vec3 here = transform().position();
    // The springs hold the knife's offset from its target, not its position. With the knife at x =
    // 3 and the new target at 5, the offset starts at -2 and is drawn to 0, which avoids a visible
    // jump.
    if (type != currentPosType) {
        // Start from where the knife is, and glide to the new target.
        currentPosType = type;
        positionTypeSpringX.x = here.x - target.x;
        positionTypeSpringY.x = here.y - target.y;
    }
    positionTypeSpringX = ImplicitSpring::simple_spring_damper_implicit(
        positionTypeSpringX.x, positionTypeSpringX.v, 0, kSpringDamping, dt);
    positionTypeSpringY = ImplicitSpring::simple_spring_damper_implicit(
        positionTypeSpringY.x, positionTypeSpringY.v, 0, kSpringDamping, dt);
    // Only x and y glide; z takes the target's value at once.
    transform().setPosition(
        {target.x + positionTypeSpringX.x, target.y + positionTypeSpringY.x, target.z});

    // The cutting sound follows the knife's speed along the line.
    if (audio::SoundSource* source = cutSound.get()) {
        if (audio::SoundInstance* s = source->instance()) {
            // Speed 3 gives level 0.5; a backward stroke has negative speed and is silent.
            const float level = riding ? std::clamp(speed / kFullCutSpeed, 0.0f, 1.0f) : 0.0f;
            // A frame of 0.02 seconds closes 0.3 of the gap. The limit of 1 keeps a long frame
            // from overshooting the level.
            const float share = std::clamp(kSoundFollowRate * dt, 0.0f, 1.0f);
            s->normalizedVolume += (level - s->normalizedVolume) * share;
            s->normalizedPitch += (level - s->normalizedPitch) * share;
        }
    }
}

// Needs cuttingObject still set. If there is no block, or the piece is not in it, nothing falls,
// and each of these warnings is logged once.
void MoveKnife::FinishCut() {
    TofuTouchScript* cut = cuttingObject.get();
    eng::GameObject* block = currentCutGroup.get();
    if (!cut) return;
    if (!block) {
        if (!warnedNoBlock_)
            eng::logWarning(describeSelf() + ": a cut was finished with no block on the board");
        warnedNoBlock_ = true;
        return;
    }
    allTofus.clear();
    block->getComponentsInChildren(allTofus);
    // Ejected pieces can still be children of the block, and counting them would distort the
    // comparison of the two sides.
    std::erase_if(allTofus, [](const TofuTouchScript* t) {
        return t->state == TofuTouchScript::State::Ejected;
    });
    const auto at = std::find(allTofus.begin(), allTofus.end(), cut);
    if (at == allTofus.end()) {
        if (!warnedNotInBlock_)
            eng::logWarning(describeSelf() + ": the cut piece '" + cut->gameObject().name() +
                            "' is not in the block on the board");
        warnedNotInBlock_ = true;
        return;
    }

    cut->cutProgress = 1;
    audio::AudioSystem::Play(finishCutSound, gameObject(), 1, 1);
    if (auto* hints = eng::engine().findObjectOfType<TaskMessageSequence>()) hints->FinishTask(0);

    // The cut piece goes with the left side. The split follows the order of the children, so they
    // have to be listed in the order in which they lie.
    leftElements.assign(allTofus.begin(), at + 1);
    rightElements.assign(at + 1, allTofus.end());
    // On a tie the left side is taken. Five pieces cut at the second split into 2 and 3, and the 2
    // fall; two pieces cut at the first split into 1 and 1, and both fall.
    std::vector<TofuTouchScript*>& smaller =
        rightElements.size() < leftElements.size() ? rightElements : leftElements;
    // A single piece never stays on its own: the whole rest falls then.
    std::vector<TofuTouchScript*>& falling =
        allTofus.size() == smaller.size() + 1 ? allTofus : smaller;
    const float cutX = cut->transform().position().x;
    for (TofuTouchScript* piece : falling) Eject(*piece, cutX);
}

void MoveKnife::Eject(TofuTouchScript& piece, float cutX) {
    // CutSceneManager counts a block as emptied once its pieces have all reached this state.
    piece.state = TofuTouchScript::State::Ejected;
    // The margin of 0.01 sends the cut piece itself, at distance 0, to the left with its side; a
    // piece 0.5 further right gets +1.
    const float side = piece.transform().position().x - cutX - 0.01f >= 0 ? 1.0f : -1.0f;
    if (auto* body = piece.gameObject().getComponent<eng::Rigidbody2D>()) {
        body->setGravityScale(kEjectGravityScale);
        body->addForce({kEjectPush * side, -3 * side});
    }
    // Off the board's surface: it falls through it.
    if (auto* shape = piece.gameObject().getComponent<eng::PolygonCollider2D>())
        shape->setEnabled(false);
}

}  // namespace kc
