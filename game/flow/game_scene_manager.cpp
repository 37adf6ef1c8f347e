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
        LoadScene(SceneUtils::NameFromBuildIndex(1));
    } else {
        eng::Scene* last = e.scenes.sceneAt(e.scenes.sceneCount() - 1);
        e.scenes.setActiveScene(last);
        currentSceneName_ = last->name();
    }
}

void GameSceneManager::LoadScene(const std::string& scene) {
    if (asyncPreloadOp_ && preloadedScene_ != scene)
        throw eng::Error("Preloaded scene " + preloadedScene_ + ", but trying to load " + scene);
    requestedSceneName_ = scene;
    requestSceneChange_ = true;
    eng::engine().trace("scene.requested", {{"scene", scene}});
}

void GameSceneManager::PreloadScene(const std::string& sceneName) {
    if (asyncPreloadOp_) throw eng::Error("Already preloading");
    asyncPreloadOp_ = eng::engine().scenes.loadSceneAsync(sceneName);
    asyncPreloadOp_->allowSceneActivation = false;
    preloadedScene_ = sceneName;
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
    ++switching_;
    switchTarget_ = name;
    struct Done {
        GameSceneManager* m;
        ~Done() { --m->switching_; }
    } done{this};

    for (int i = 1; i < e.scenes.sceneCount(); ++i) {
        eng::Scene* s = e.scenes.sceneAt(i);
        if (!s->isLoaded()) continue;
        previousSceneName_ = s->name();
        e.scenes.unloadSceneAsync(s);
    }
    // The scene's messages leave with it; persistent ones stay for the next scene.
    if (BubbleMessages* bubbles = BubbleMessages::instance.get())
        bubbles->ClearAll(BubbleClearMode::LeavePersistent);

    if (!asyncPreloadOp_) {
        e.scenes.loadSceneAdditive(name);
        co_await eng::nextFrame();
    } else {
        co_await eng::nextFrame();
        while (asyncPreloadOp_->progress < 0.9f) co_await eng::nextFrame();
        asyncPreloadOp_->allowSceneActivation = true;
        auto op = asyncPreloadOp_;
        co_await eng::waitUntil([op] { return op->isDone; });
        preloadedScene_.clear();
        asyncPreloadOp_.reset();
    }
    if (!e.scenes.setActiveScene(e.scenes.sceneByName(name)))
        eng::logError("GameSceneManager: scene '" + name + "' did not open");
    currentSceneName_ = requestedSceneName_;
}

void PreloadScene::onEnable() {
    GameSceneUtils::PreloadScene(*GameSceneManager::instance, scene);
}

}  // namespace kc
