// The game under way (recipe, kitchen clock, pause, loss) and the recipe assets it follows.
// GameState lives in the main scene for the whole run; recipe assets are shared with the
// asset store and live as long as any holder.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/flow/game_scene.h"

namespace kc {

/// One step of a recipe: a scene of its own, named from the asset's file name.
class RecipeStep : public eng::Asset {
    KC_ASSET(RecipeStep)
public:
    std::string bookSprite;  // sprite name in the art list, for the recipe book
    GameScene successScene = GameScene::None;
    int crossCount = 0;  // recipe-list entries already crossed out when this one is

    static void describe(eng::Fields<RecipeStep>& f) {
        KC_FIELDS(f, bookSprite, successScene, crossCount);
    }

    /// "step_" + the part of the name between its first "." and the next (or the end):
    /// "1.carotte_peel" -> "step_carotte_peel". A name without "." is used whole
    /// ("peel" -> "step_peel"), so a misnamed file still makes a reachable scene name.
    std::string sceneName() const { return SceneNameFor(name); }
    static std::string SceneNameFor(const std::string& assetName);
};

/// The ordered steps of one recipe.
class RecipeSteps : public eng::Asset {
    KC_ASSET(RecipeSteps)
public:
    std::vector<eng::AssetRef<RecipeStep>> steps;

    static void describe(eng::Fields<RecipeSteps>& f) { KC_FIELDS(f, steps); }

    /// The first step whose scene name is exactly `sceneName`; null if none.
    eng::AssetRef<RecipeStep> FindStepWithSceneName(const std::string& sceneName) const;
    /// Position of `step` in `steps`, or -1.
    int IndexOf(const RecipeStep* step) const;
};

/// The single record of the game under way. Each frame it sets the engine's time scale to 0
/// while paused and to 1 otherwise.
class GameState : public eng::Component {
    KC_COMPONENT(GameState)
public:
    static eng::Ref<GameState> instance;  // set when it wakes

    eng::AssetRef<RecipeSteps> recipe;
    float maxTime = 0;            // seconds of kitchen clock; must be above 0 (data)
    float currentTimePassed = 0;  // seconds of clock used, scaled time
    bool isSessionStarted = false;
    bool isPaused = false;
    bool isGameLost = false;                // written each playing frame by the step state
    eng::AssetRef<RecipeStep> currentStep;  // last opened step scene's step, or null
    int grilledBananaCount = 0;
    bool endSceneRestartObjectsDisplayed = false;

    static void describe(eng::Fields<GameState>& f);

    void StartGame();
    void ResetState();
    const eng::AssetRef<RecipeStep>& GetCurrentStep() const { return currentStep; }
    /// Null when the current step is the last or not in the recipe.
    eng::AssetRef<RecipeStep> GetNextStep() const;
    /// Steps after the current one; the whole recipe when it is not in it.
    int GetRemainingStepCount() const;

    /// 0 before the game starts, else the clock's share used, 0 to 1. A clock length of 0 or
    /// less (logged when the state wakes) never runs out: it reads 0.
    float timeProgress() const;
    /// Seconds the clock has run past its end, else 0. Always 0 in calm play (the parents'
    /// corner), where the clock never ends.
    float timeSinceEnd() const;
    /// The clock has run out, so the step under way is lost: never in calm play.
    bool isTimeUp() const;

    void awake() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace kc
