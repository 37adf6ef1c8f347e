/*
 * Wipes the saved flags, tells which platform the game should act as, and records the donation
 * screen as seen when the scene before was the winning end. Both platform questions go through
 * platform(), so the editor override affects them alike.
 */
#include "game/flow/persistent_data.h"

#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"

namespace kc {

eng::Ref<PlatformConfig> PlatformConfig::instance;

void PersistentData::ResetAll() {
    auto& prefs = eng::engine().prefs;
    prefs.deleteAll();
    prefs.save();
    eng::logMessage("RESET ALL SAVED DATA");
}

int PlatformConfig::platform() const {
    const eng::Application& app = eng::engine().app;
    // The simulated value needs both conditions; outside the editor the override flag has no
    // effect.
    return app.isEditor && overridePlatformInEditor ? simulatedEditorPlatform : app.platform;
}

bool PlatformConfig::isQuittable() const {
    switch (platform()) {
        case 0:
        case 1:
        case 2:
        case 7:
        case 13:
        case 16:
            return true;
        default:
            return false;
    }
}

bool PlatformConfig::isDonatePossible() const {
    int p = platform();
    return p == eng::platform_id::IPhone || p == eng::platform_id::Android;
}

void SaveDonationScreenSeenAfterWin::start() {
    if (GameSceneManager::instance->previousSceneName() ==
        GameSceneUtils::GetSceneName(GameScene::EndWin))
        PersistentData::HasSeenWinScreenDonationScreen(true);
}

}  // namespace kc
