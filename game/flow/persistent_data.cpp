/*
 * Reads and writes the parents' settings in the engine's preference store and works out which
 * platform the game acts for. One table holds the key, default and limits of every setting, and
 * the three setting functions look a key up there before they touch the store, so a new setting
 * needs a row. The platform answers both go through platform(), so the editor override changes
 * them together.
 */
#include "game/flow/persistent_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"

namespace kc {

eng::Ref<PlatformConfig> PlatformConfig::instance;

namespace {
struct SettingRange {
    const char* key;
    int defaultValue, min, max;
};
constexpr SettingRange kSettings[] = {
    {PersistentData::kSoundVolumeKey, 100, 0, 100},
    {PersistentData::kMusicVolumeKey, 100, 0, 100},
    {PersistentData::kCalmPlayKey, 0, 0, 1},
};
const SettingRange* findSetting(const std::string& key) {
    for (const SettingRange& s : kSettings)
        if (key == s.key) return &s;
    return nullptr;
}
}  // namespace

bool PersistentData::IsSetting(const std::string& key) {
    return findSetting(key) != nullptr;
}

int PersistentData::Setting(const std::string& key) {
    const SettingRange* s = findSetting(key);
    if (!s) return 0;
    const auto& prefs = eng::engine().prefs;
    if (!prefs.hasKey(key)) return s->defaultValue;
    const int v = prefs.getInt(key, s->defaultValue);
    // A stored -5 for the sound volume reads as the default 100, not as the nearest limit, whereas
    // SetSetting given -5 stores 0.
    return v < s->min || v > s->max ? s->defaultValue : v;
}

bool PersistentData::SetSetting(const std::string& key, int value) {
    const SettingRange* s = findSetting(key);
    if (!s) return false;
    eng::engine().prefs.setInt(key, std::clamp(value, s->min, s->max));
    return true;
}

void PersistentData::ResetAll() {
    auto& prefs = eng::engine().prefs;
    prefs.deleteAll();
    prefs.save();
    eng::logMessage("RESET ALL SAVED DATA");
}

int PlatformConfig::platform() const {
    const eng::Application& app = eng::engine().app;
    // The simulated value counts in the editor alone; a player build ignores the override even
    // when it is set.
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
    // Leaves the flag untouched when the player came from another scene.
    if (GameSceneManager::instance->previousSceneName() ==
        GameSceneUtils::GetSceneName(GameScene::EndWin))
        PersistentData::HasSeenWinScreenDonationScreen(true);
}

}  // namespace kc
