// Every scene switch and preload goes through the one GameSceneManager of the main scene.
// A request made during a frame is carried out in that frame, after the ordinary components
// (execution order 300): the old content scene is unloaded, non-persistent bubbles are
// cleared, the new scene is loaded beside the main scene and is the active one from the
// moment it is attached. A name outside the build list is refused before anything unloads.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/flow/game_scene.h"

namespace kc {

class GameSceneManager : public eng::Component {
    KC_COMPONENT_ORDER(GameSceneManager, 300)
public:
    /// The live manager (a weak handle: none once its scene is gone).
    static eng::Ref<GameSceneManager> instance;

    /// Content scene in force; empty until the first switch ends (or start-up adopts one).
    const std::string& currentSceneName() const { return currentSceneName_; }
    const std::string& requestedSceneName() const { return requestedSceneName_; }
    bool requestSceneChange() const { return requestSceneChange_; }
    /// Content scene that the last switch unloaded; empty before any.
    const std::string& previousSceneName() const { return previousSceneName_; }
    /// True while a switch sequence runs.
    bool isSwitching() const { return switching_ > 0; }

    /// Requests a switch to a scene by name; the last request of a frame wins. A pending
    /// preload of another scene is dropped when the switch starts. A name outside the build
    /// list (or the main scene's) is logged once as an error naming `asker`, and the request
    /// is not recorded: the current scene stays.
    void LoadScene(const std::string& scene, const eng::Component* asker = nullptr);
    /// Starts loading a scene with its activation held back; again for the same scene does
    /// nothing. Throws "Already preloading" while another scene is preloaded. Unknown names
    /// as for LoadScene.
    void PreloadScene(const std::string& sceneName, const eng::Component* asker = nullptr);
    /// The scene being preloaded; empty when none.
    const std::string& preloadedScene() const { return preloadedScene_; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    eng::Sequence switchTo(std::string name);
    /// False, with one error line per asker and name, unless `scene` is a content scene of
    /// the build list.
    bool isContentScene(const std::string& scene, const eng::Component* asker);
    void dropPreload();

    std::string currentSceneName_, requestedSceneName_, previousSceneName_;
    bool requestSceneChange_ = false;
    std::string preloadedScene_;
    std::shared_ptr<eng::AsyncOperation> asyncPreloadOp_;
    int switching_ = 0;
    // Numbers the switches: one overtaken by a later switch ends without touching the state.
    int lastSwitch_ = 0;
    std::string switchTarget_;
    std::set<std::string> reported_;
};

/// Preloads its scene when enabled.
class PreloadScene : public eng::Component {
    KC_COMPONENT(PreloadScene)
public:
    GameScene scene = GameScene::None;
    static void describe(eng::Fields<PreloadScene>& f) { KC_FIELDS(f, scene); }
    void onEnable() override;
};

}  // namespace kc
