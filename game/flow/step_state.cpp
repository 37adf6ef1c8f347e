/*
 * Runs a step from play to the request for the next scene. Enabling StepState looks up the recipe
 * step for its scene, and update then drives the state machine: Playing moves the clock and judges
 * the result, Success waits for the hands' timeline, and ReadyForLevelChange asks for the scene.
 * The switch in update chooses targets, while enter does the work of arriving in a state.
 * GameState carries the clock, the verdict and the current step between them, so without it update
 * does nothing but report the problem.
 */
#include "game/flow/step_state.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/characters/dring_spawner.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"

namespace kc {

namespace {
// The doorbells ring until more than this many have piled up.
constexpr size_t kMaxDoorbells = 15;
// Objects with this tag take their big flame when the step is won, through the method below.
constexpr const char* kDragonTag = "dwagon";
constexpr const char* kDragonMethod = "FAYA";
}  // namespace

eng::Ref<StepState> StepState::instance;

void GoodJobHands::start() {
    if (!handsTemplate) {
        eng::logError(describeSelf() + ": field \"handsTemplate\" must name the hands template");
        return;
    }
    eng::Camera* cam = eng::Camera::main();
    // Without a main camera the hands are made with no parent, so the position set below is no
    // longer relative to a view.
    eng::GameObject* parent = cam ? &cam->gameObject() : nullptr;
    eng::GameObject* hands = eng::engine().instantiate(*handsTemplate, parent);
    hands->transform().setLocalPosition({0, 0, 1});
    hands->transform().setLocalRotation(eng::Quat{});
    instance = hands;
    hands->setActive(false);
    if (director)
        director->setGenericBinding(0, hands->getComponentInChildren<eng::Animator>(true));
}

void GoodJobHands::Play() {
    if (instance) instance->setActive(true);
    if (director) {
        // Rewinding comes first because IsFinished compares this time with the duration; a
        // timeline left at its end would count as finished at once.
        director->setTime(0);
        director->play();
    }
}

bool GoodJobHands::IsFinished() const {
    // With no timeline the answer is true, so a won step moves on instead of waiting for an end
    // that never comes.
    return !director || director->time() >= director->duration();
}

void StepState::describe(eng::Fields<StepState>& f) {
    KC_FIELDS(f, isLastScene, dringSpawner);
    KC_STATE(f, success);
}

void StepState::onEnable() {
    if (instance && instance != this)
        eng::logWarning("Only one instance of StepState should exist");
    instance = this;
    if (GameState* gs = GameState::instance.get()) {
        const std::string scene = gameObject().scene() ? gameObject().scene()->name() : "";
        // Stays null when there is no recipe or no matching step; enter then falls back to the
        // door even after a win.
        gs->currentStep = gs->recipe ? gs->recipe->FindStepWithSceneName(scene) : nullptr;
        if (!gs->currentStep)
            eng::logError(describeSelf() + ": the scene \"" + scene +
                          "\" is no step of the recipe; its end will lead to end_door");
    }
}

void StepState::onDisable() {
    // Another StepState may have taken over the slot already, and disabling this one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void StepState::update() {
    GameState* gs = GameState::instance.get();
    if (!gs) {
        if (!warnedNoGameState_)
            eng::logError(describeSelf() + ": no GameState in the open scenes; the step waits");
        warnedNoGameState_ = true;
        return;
    }
    switch (fsm.currentState) {
        case State::Playing: {
            // The clock moves in Playing and nowhere else, so the time spent on the congratulation
            // costs the player nothing.
            if (gs->isSessionStarted) gs->currentTimePassed += eng::engine().time.deltaTime;
            const bool outOfTime = gs->isTimeUp();
            // The last step may still be won while the doorbells ring; any other step is lost
            // once the clock has run out, even if its task ends in that same frame.
            const bool lost = isLastScene ? outOfTime && !success : outOfTime;
            // Written on every playing frame and left alone afterwards, so enter reads the verdict
            // of the frame that ended the step. With time up and success both true, the last step
            // gives false and any other step gives true.
            gs->isGameLost = lost;
            if (success) {
                // A task finished too late skips the Success state, so no hands play before the
                // door.
                fsm.SetTarget(lost ? State::ReadyForLevelChange : State::Success);
            } else if (lost) {
                std::string why;
                if (DringSpawner* spawner = doorbells(why)) {
                    if (!dringSpawner->activeSelf()) dringSpawner->setActive(true);
                    // With the limit at 15, the sixteenth object ends the ringing; a click on the
                    // spawner ends it sooner.
                    if (spawner->objects.size() > kMaxDoorbells || spawner->clicked)
                        fsm.SetTarget(State::ReadyForLevelChange);
                } else {
                    // Nothing could end the ringing: the door comes after a short wait instead.
                    if (!reportedNoDoorbells_)
                        eng::logError(describeSelf() + ": " + why +
                                      ", so no doorbells ring; the step goes to the door in " +
                                      std::to_string(int(kNoDoorbellsWait)) + " s");
                    reportedNoDoorbells_ = true;
                    lostWithoutDoorbells_ += eng::engine().time.deltaTime;
                    // Frames of 0.5 s add up to 0.5, 1, 1.5 and 2, so the fourth one reaches the 2
                    // s wait and moves on.
                    if (lostWithoutDoorbells_ >= kNoDoorbellsWait)
                        fsm.SetTarget(State::ReadyForLevelChange);
                }
            }
            break;
        }
        case State::Success: {
            GoodJobHands* hands = gameObject().getComponent<GoodJobHands>();
            if (!hands || hands->IsFinished()) fsm.SetTarget(State::ReadyForLevelChange);
            break;
        }
        case State::ReadyForLevelChange:
            break;
        default:
            throw eng::Error("StepState.update: state " + std::to_string(int(fsm.currentState)) +
                             " is out of range");
    }
    // Runs after the switch so that a target chosen in this frame is seen here.
    // ReadyForLevelChange chooses no further target, so the scene request is not repeated from
    // that state.
    State from, to;
    if (fsm.UpdateAndChange(from, to)) enter(to);
}

// The tests run from the object to its component to the component's settings, since each needs the
// one before, and the first failure fills `why`. A non-null result also means that dringSpawner is
// set, which update relies on when it activates the object.
DringSpawner* StepState::doorbells(std::string& why) const {
    if (!dringSpawner) {
        why = "field \"dringSpawner\" names no object";
        return nullptr;
    }
    DringSpawner* spawner = dringSpawner->getComponent<DringSpawner>();
    if (!spawner) {
        why = "the dringSpawner object '" + dringSpawner->path() + "' has no DringSpawner";
        return nullptr;
    }
    if (!spawner->dringTemplate) {
        why = "the DringSpawner on '" + dringSpawner->path() + "' has no dringTemplate";
        return nullptr;
    }
    // Activating the object alone would not make it run.
    if (!spawner->enabled()) {
        why = "the DringSpawner on '" + dringSpawner->path() + "' is disabled";
        return nullptr;
    }
    // The object's own inactive flag is no obstacle, because update switches it on; an inactive
    // parent would still keep it from running.
    if (dringSpawner->parent() && !dringSpawner->parent()->activeInHierarchy()) {
        why = "the dringSpawner object '" + dringSpawner->path() + "' is under an inactive parent";
        return nullptr;
    }
    return spawner;
}

void StepState::enter(State s) {
    // Not tested here, because update, the caller, has already returned if there is no GameState.
    GameState* gs = GameState::instance.get();
    if (s == State::Success) {
        if (GoodJobHands* hands = gameObject().getComponent<GoodJobHands>()) hands->Play();
        // The break leaves the inner loop alone: for each tagged object the search stops at the
        // first component that accepts the call, then the next object gets its turn.
        for (eng::GameObject* dragon : eng::engine().findAllWithTag(kDragonTag))
            for (auto& c : dragon->components())
                if (c->callMethod(kDragonMethod)) break;
    } else if (s == State::ReadyForLevelChange) {
        GameSceneManager* manager = GameSceneManager::instance.get();
        if (!manager) {
            eng::logError(describeSelf() + ": no GameSceneManager to change the scene");
            return;
        }
        // The door is the starting choice, so a lost step and a won step unknown to the recipe
        // both end there; a win with a known step replaces it.
        GameScene next = GameScene::EndDoor;
        if (!gs->isGameLost) {
            if (gs->currentStep) {
                next = gs->currentStep->successScene;
            } else {
                eng::logError(describeSelf() +
                              ": the step was won but is no step of the recipe; going to end_door");
            }
        }
        GameSceneUtils::LoadScene(*manager, next, this);
    }
}

}  // namespace kc
