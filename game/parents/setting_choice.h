// The parents' corner's choice buttons. Each sits on an interface button and stands for one
// value of one setting; its mark shows while that value is the one in force, so a row of
// them reads like a row of radio buttons. A tap saves the value at once.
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

}  // namespace kc
