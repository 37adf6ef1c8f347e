/*
 * Keeps the record of the game under way and answers questions about the recipe's order and the
 * kitchen clock. The next step and the remaining count both come from the current step's index in
 * the recipe. The clock answers compare currentTimePassed with maxTime, and calm play is looked up
 * at each call, so a change of that setting takes effect at once.
 */
#include "game/flow/game_state.h"

#include <algorithm>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/persistent_data.h"

namespace kc {

eng::Ref<GameState> GameState::instance;

// Later parts of the name are dropped: "1.carotte_peel.old" also gives "step_carotte_peel".
std::string RecipeStep::SceneNameFor(const std::string& assetName) {
    size_t first = assetName.find('.');
    if (first == std::string::npos) return "step_" + assetName;
    size_t next = assetName.find('.', first + 1);
    size_t end = next == std::string::npos ? assetName.size() : next;
    return "step_" + assetName.substr(first + 1, end - first - 1);
}

eng::AssetRef<RecipeStep> RecipeSteps::FindStepWithSceneName(const std::string& sceneName) const {
    for (auto& s : steps)
        if (s && s->sceneName() == sceneName) return s;
    return nullptr;
}

// Compares asset pointers, not names: another asset with an equal name is not found.
int RecipeSteps::IndexOf(const RecipeStep* step) const {
    if (!step) return -1;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].get() == step) return int(i);
    return -1;
}

void GameState::describe(eng::Fields<GameState>& f) {
    KC_FIELDS(f, recipe, maxTime);
    KC_STATE(f, currentTimePassed, isSessionStarted, isPaused, isGameLost, currentStep,
             grilledBananaCount, endSceneRestartObjectsDisplayed);
    f.check(
        "maxTime", [](const GameState& g) { return g.maxTime > 0; }, "a number of seconds above 0");
}

void GameState::awake() {
    instance = this;
    // Checked here rather than at every division: a bad length is a data mistake to fix,
    // and a clock that never runs out cannot make a child lose.
    if (!(maxTime > 0)) {
        std::ostringstream got;
        got << maxTime;
        eng::logError(describeSelf() +
                      ": field \"maxTime\" must be a number of seconds above 0, got " + got.str() +
                      "; the kitchen clock will not run out");
    }
    if (!recipe) eng::logError(describeSelf() + ": field \"recipe\" must name a RecipeSteps asset");
}

// Clears the handle only if it still points here, so a GameState that woke later stays registered.
void GameState::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameState::update() {
    // Written every frame, so pausing goes through isPaused: a time scale set directly is
    // overwritten by the next update.
    eng::engine().time.timeScale = isPaused ? 0.0f : 1.0f;
}

void GameState::StartGame() {
    currentTimePassed = 0;
    isSessionStarted = true;
    isPaused = false;
    grilledBananaCount = 0;
}

// The clock and the current step keep their values; timeProgress() reads 0 because the session
// flag is off.
void GameState::ResetState() {
    isSessionStarted = false;
    isPaused = false;
}

eng::AssetRef<RecipeStep> GameState::GetNextStep() const {
    if (!recipe) return nullptr;
    int i = recipe->IndexOf(currentStep.get());
    if (i < 0 || i + 1 >= int(recipe->steps.size())) return nullptr;
    return recipe->steps[size_t(i) + 1];
}

// With 5 steps and the current one at index 1, 5 - 1 - 1 = 3 remain.
int GameState::GetRemainingStepCount() const {
    if (!recipe) return 0;
    int n = int(recipe->steps.size());
    int i = recipe->IndexOf(currentStep.get());
    return i < 0 ? n : n - i - 1;
}

float GameState::timeProgress() const {
    // Written as !(maxTime > 0) so that NaN is caught along with 0 and negative lengths before the
    // division.
    if (!isSessionStarted || !(maxTime > 0)) return 0;
    return std::clamp(currentTimePassed / maxTime, 0.0f, 1.0f);
}

float GameState::timeSinceEnd() const {
    if (PersistentData::CalmPlay()) return 0;
    return std::max(0.0f, currentTimePassed - maxTime);
}

// For a maxTime of 120 this turns true at exactly 120 s, when timeSinceEnd() is still 0; at 150 s
// that reads 30 while timeProgress() stays at 1.
bool GameState::isTimeUp() const {
    return !PersistentData::CalmPlay() && timeProgress() >= 1;
}

}  // namespace kc
