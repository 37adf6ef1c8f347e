// The five saved yes/no flags, stored as integers (1 for true) in the preference store, and
// the parents' corner's settings beside them. A write reaches the disk at the end of its
// frame; ResetAll saves at once (and brings every setting back to its default).
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_state.h"

namespace kc {

class PersistentData {
public:
    static bool FirstLaunchComplete() { return get("FIRST_LAUNCH_COMPLETE"); }
    static void FirstLaunchComplete(bool v) { set("FIRST_LAUNCH_COMPLETE", v); }
    static bool GameWasStarted() { return get("GAME_STARTED"); }
    static void GameWasStarted(bool v) { set("GAME_STARTED", v); }
    static bool GameWasFinished() { return get("GAME_FINISHED"); }
    static void GameWasFinished(bool v) { set("GAME_FINISHED", v); }
    static bool HasDonated() { return get("HAS_DONATED"); }
    static void HasDonated(bool v) { set("HAS_DONATED", v); }
    static bool HasSeenWinScreenDonationScreen() { return get("HAS_SEEN_DONATION_SCREEN"); }
    static void HasSeenWinScreenDonationScreen(bool v) { set("HAS_SEEN_DONATION_SCREEN", v); }

    // The parents' corner. Absent keys read as the game as it always was: full sound and
    // music, the kitchen clock on.
    static constexpr const char* kSoundVolumeKey = "SOUND_VOLUME";
    static constexpr const char* kMusicVolumeKey = "MUSIC_VOLUME";
    static constexpr const char* kCalmPlayKey = "CALM_PLAY";
    /// Percent, 0 to 100; voice lines count as sound.
    static int SoundVolume() { return Setting(kSoundVolumeKey); }
    static void SoundVolume(int percent) { SetSetting(kSoundVolumeKey, percent); }
    static int MusicVolume() { return Setting(kMusicVolumeKey); }
    static void MusicVolume(int percent) { SetSetting(kMusicVolumeKey, percent); }
    /// No clock on screen, no doorbells, no lost game.
    static bool CalmPlay() { return Setting(kCalmPlayKey) == 1; }
    static void CalmPlay(bool on) { SetSetting(kCalmPlayKey, on ? 1 : 0); }

    /// Whether `key` is one of the settings above.
    static bool IsSetting(const std::string& key);
    /// A setting's value; its default when absent or outside its range (a store edited by
    /// hand must not mute the game or hide the clock by accident).
    static int Setting(const std::string& key);
    /// Stores `value` limited to the setting's range; an unknown key is refused (false).
    static bool SetSetting(const std::string& key, int value);

    /// Deletes every key, saves at once and logs "RESET ALL SAVED DATA".
    static void ResetAll();

private:
    /// Exactly 1 reads true; any other stored number reads false.
    static bool get(const std::string& key) { return eng::engine().prefs.getInt(key, 0) == 1; }
    static void set(const std::string& key, bool v) { eng::engine().prefs.setInt(key, v ? 1 : 0); }
};

/// Answers the platform questions that change what is shown.
class PlatformConfig : public eng::Component {
    KC_COMPONENT(PlatformConfig)
public:
    static eng::Ref<PlatformConfig> instance;
    bool overridePlatformInEditor = false;
    int simulatedEditorPlatform = eng::platform_id::EditorLinux;
    static void describe(eng::Fields<PlatformConfig>& f) {
        KC_FIELDS(f, overridePlatformInEditor, simulatedEditorPlatform);
    }
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    int platform() const;
    /// Desktop players and editors may quit themselves.
    bool isQuittable() const;
    /// Phones and tablets offer the donation.
    bool isDonatePossible() const;
};

/// One-shot components that save or read a flag on their first frame.
class SaveFirstLaunchComplete : public eng::Component {
    KC_COMPONENT(SaveFirstLaunchComplete)
public:
    void start() override { PersistentData::FirstLaunchComplete(true); }
};

class SaveGameFinished : public eng::Component {
    KC_COMPONENT(SaveGameFinished)
public:
    void start() override { PersistentData::GameWasFinished(true); }
};

class SaveDonationScreenSeenAfterWin : public eng::Component {
    KC_COMPONENT(SaveDonationScreenSeenAfterWin)
public:
    void start() override;
};

class EnableObjectAfterFirstLaunch : public eng::Component {
    KC_COMPONENT(EnableObjectAfterFirstLaunch)
public:
    eng::Ref<eng::GameObject> targetObject;
    static void describe(eng::Fields<EnableObjectAfterFirstLaunch>& f) {
        KC_FIELDS(f, targetObject);
    }
    void start() override { targetObject->setActive(PersistentData::FirstLaunchComplete()); }
};

class EnableObjectIfGameFinished : public eng::Component {
    KC_COMPONENT(EnableObjectIfGameFinished)
public:
    eng::Ref<eng::GameObject> targetObject;
    static void describe(eng::Fields<EnableObjectIfGameFinished>& f) { KC_FIELDS(f, targetObject); }
    void start() override { targetObject->setActive(PersistentData::GameWasFinished()); }
};

/// Ends the game under way on its first frame (the menus' way back to the start).
class ResetGameState : public eng::Component {
    KC_COMPONENT(ResetGameState)
public:
    void start() override {
        if (GameState::instance) GameState::instance->ResetState();
    }
};

}  // namespace kc
