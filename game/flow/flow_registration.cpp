/*
 * Adds the flow types to the registry that the caller passes in. Components and recipe assets go
 * through different engine calls, so a type's base class decides which list it belongs to.
 */
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/next_step_with_delay.h"
#include "game/flow/persistent_data.h"
#include "game/flow/progress_behaviours.h"
#include "game/flow/scene_fade.h"
#include "game/flow/scene_navigation.h"
#include "game/flow/step_state.h"
#include "game/game_registration.h"

namespace kc {

void registerFlowTypes(eng::TypeRegistry& registry) {
    // GameSceneManager gets its execution order of 300 from KC_COMPONENT_ORDER in its class, not
    // from its place in this list.
    eng::registerComponents<GameSceneManager, PreloadScene, GameState, StepState, StartState,
                            FinishState, GoodJobHands>(registry);
    eng::registerComponents<PlatformConfig, SaveFirstLaunchComplete, SaveGameFinished,
                            SaveDonationScreenSeenAfterWin, EnableObjectAfterFirstLaunch,
                            EnableObjectIfGameFinished, ResetGameState>(registry);
    eng::registerComponents<CheckIfAllFinished, CheckIfAnyStarted, ActivateIfNotStarted,
                            DelayActivation, DeactivateAtLoad, ObjectScenarioManager,
                            ObjectSequenceManager, NextStepWithDelay, SceneFadeIn>(registry);
    eng::registerComponents<LoadSceneOnClick, UILoadSceneButton, UIBackToPreviousSceneButton,
                            LoadSceneWithDelay, IntroSkipState, UISkipIntroButton,
                            ClickToEnableSkipButton, SwitchToObjectIfFinished>(registry);
    // RecipeStep and RecipeSteps derive from eng::Asset, not eng::Component, hence the separate
    // call.
    eng::registerAssets<RecipeStep, RecipeSteps>(registry);
}

}  // namespace kc
