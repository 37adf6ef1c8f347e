#include "game/flow/game_scene_manager.h"

#include "engine/core/log.h"
#include "game/ui/bubble_messages.h"

namespace kc {

eng::Ref<GameSceneManager> GameSceneManager::instance;

void GameSceneManager::awake() {
    instance = this;
}

void GameSceneManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameSceneManager::start() {
    eng::Engine& e = eng::engine();
    e.scenes.backgroundLoadingPriority = 0;  // low: loading never competes with play
    if (e.scenes.sceneCount() == 1) {
        const std::string first = SceneUtils::NameFromBuildIndex(1);
        if (first.empty())
            eng::logError(describeSelf() + ": the build list has no scene at index 1 to open");
        else
            LoadScene(first, this);
    } else {
        eng::Scene* last = e.scenes.sceneAt(e.scenes.sceneCount() - 1);
        e.scenes.setActiveScene(last);
        currentSceneName_ = last->name();
    }
}

bool GameSceneManager::isContentScene(const std::string& scene, const eng::Component* asker) {
    const int index = eng::engine().scenes.buildIndexOf(scene);
    if (index > 0) return true;
    std::string who = asker ? asker->describeSelf() : std::string("GameSceneManager");
    if (asker && asker->gameObject().scene()) who += " in " + asker->gameObject().scene()->path();
    const std::string line = who + ": asked for the scene \"" + scene + "\", " +
                             (index == 0 ? "which is the main scene, open for the whole run"
                                         : "which is not in the build list") +
                             "; the scene stays" +
                             (currentSceneName_.empty() ? "" : " \"" + currentSceneName_ + "\"");
    // Askers that repeat every frame report once.
    if (reported_.insert(who + "\n" + scene).second) eng::logError(line);
    return false;
}

void GameSceneManager::LoadScene(const std::string& scene, const eng::Component* asker) {
    if (!isContentScene(scene, asker)) return;
    requestedSceneName_ = scene;
    requestSceneChange_ = true;
    eng::engine().trace("scene.requested", {{"scene", scene}});
}

void GameSceneManager::PreloadScene(const std::string& sceneName, const eng::Component* asker) {
    if (asyncPreloadOp_ && preloadedScene_ == sceneName) return;
    if (asyncPreloadOp_) throw eng::Error("Already preloading");
    if (!isContentScene(sceneName, asker)) return;
    asyncPreloadOp_ = eng::engine().scenes.loadSceneAsync(sceneName);
    asyncPreloadOp_->allowSceneActivation = false;
    preloadedScene_ = sceneName;
}

void GameSceneManager::dropPreload() {
    if (asyncPreloadOp_) eng::engine().scenes.cancelLoad(*asyncPreloadOp_);
    asyncPreloadOp_.reset();
    preloadedScene_.clear();
}

void GameSceneManager::update() {
    if (!requestSceneChange_) return;
    requestSceneChange_ = false;
    // Components that keep asking for their next scene every frame until they are gone
    // would each start a switch: one switch per target is enough.
    if (switching_ > 0 && switchTarget_ == requestedSceneName_) return;
    startSequence(switchTo(requestedSceneName_));
}

eng::Sequence GameSceneManager::switchTo(std::string name) {
    eng::Engine& e = eng::engine();
    const int self = ++lastSwitch_;
    ++switching_;
    switchTarget_ = name;
    struct Done {
        GameSceneManager* m;
        ~Done() { --m->switching_; }
    } done{this};

    // A preload of another scene is stale once the game goes elsewhere: held back, it would
    // only stand in the way of the next preload.
    if (asyncPreloadOp_ && preloadedScene_ != name) dropPreload();

    for (int i = 1; i < e.scenes.sceneCount(); ++i) {
        eng::Scene* s = e.scenes.sceneAt(i);
        if (!s->isLoaded()) continue;
        previousSceneName_ = s->name();
        e.scenes.unloadSceneAsync(s);
    }
    // The scene's messages leave with it; persistent ones stay for the next scene.
    if (BubbleMessages* bubbles = BubbleMessages::instance.get())
        bubbles->ClearAll(BubbleClearMode::LeavePersistent);

    // Each scene draws its own random numbers: a task's layout and timings do not depend on
    // the scenes played before it.
    e.random.reseedFor(name);
    if (!asyncPreloadOp_) {
        e.scenes.loadSceneAdditive(name)->activateOnLoad = true;
        co_await eng::nextFrame();
    } else {
        std::shared_ptr<eng::AsyncOperation> op = asyncPreloadOp_;
        co_await eng::nextFrame();
        while (op->progress < 0.9f) co_await eng::nextFrame();
        op->activateOnLoad = true;
        op->allowSceneActivation = true;
        // Named first: g++ 12 destroys a lambda made inside a co_await expression twice,
        // which here would release the operation under the wait.
        auto loaded = eng::waitUntil([op] { return op->isDone; });
        co_await loaded;
        if (asyncPreloadOp_ == op) {
            preloadedScene_.clear();
            asyncPreloadOp_.reset();
        }
    }
    if (self != lastSwitch_) co_return;  // a later switch took over
    if (!e.scenes.setActiveScene(e.scenes.sceneByName(name)))
        eng::logError("GameSceneManager: scene '" + name + "' did not open");
    currentSceneName_ = name;
}

void PreloadScene::onEnable() {
    GameSceneManager* manager = GameSceneManager::instance.get();
    if (!manager) {
        eng::logError(describeSelf() + ": no GameSceneManager to preload with");
        return;
    }
    GameSceneUtils::PreloadScene(*manager, scene, this);
}

}  // namespace kc
