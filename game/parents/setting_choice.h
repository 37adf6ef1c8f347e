// The parents' corner's choice buttons. Each sits on an interface button and stands for one
// value of one setting (or one language); its mark shows while that value is the one in force, so a
// row of them reads like a row of radio buttons. A tap saves the value at once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/flow/persistent_data.h"
#include "game/flow/scene_navigation.h"

namespace kc {

/// One value of a saved setting ("SOUND_VOLUME", "MUSIC_VOLUME", "CALM_PLAY").
class SettingChoice : public eng::Component {
    KC_COMPONENT(SettingChoice)
public:
    std::string key;
    int value = 0;
    eng::Ref<eng::GameObject> mark;  // shown while `value` is in force; else the child "On"

    static void describe(eng::Fields<SettingChoice>& f) {
        KC_FIELDS(f, key, value, mark);
        f.check(
            "key", [](const SettingChoice& c) { return PersistentData::IsSetting(c.key); },
            "SOUND_VOLUME, MUSIC_VOLUME or CALM_PLAY");
    }
    void Choose();
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    UIButtonListener listener_;
};

/// One language of the game ("en", "fr"), or "" to follow the device. Choosing one saves the
/// preference "language" and opens the scene again, so that its own texts change at once.
class LanguageChoice : public eng::Component {
    KC_COMPONENT(LanguageChoice)
public:
    std::string language;
    eng::Ref<eng::GameObject> mark;  // shown while it is the one chosen; else the child "On"

    static void describe(eng::Fields<LanguageChoice>& f) {
        KC_FIELDS(f, language, mark);
        f.check(
            "language",
            [](const LanguageChoice& c) {
                return c.language.empty() || c.language == "en" || c.language == "fr";
            },
            "\"en\", \"fr\" or \"\" (follow the device)");
    }
    void Choose();
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    UIButtonListener listener_;
};

}  // namespace kc
