/*
 * Saves a tapped choice and keeps its mark in step with the store. Both classes attach a listener
 * on enable, write in Choose and read the stored value back in update, so buttons in a row need
 * not know each other. A language choice can also load its own scene again.
 */
#include "game/parents/setting_choice.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/flow/game_scene_manager.h"
#include "game/ui/localized_text.h"

namespace kc {

namespace {
void showMark(const eng::Ref<eng::GameObject>& mark, bool on) {
    // Callers run this every frame, so setActive is called only on a real change.
    if (eng::GameObject* m = mark.get(); m && m->activeSelf() != on) m->setActive(on);
}
}  // namespace

void SettingChoice::Choose() {
    // A refused save ends here: no trace is written and the mark stays as it was.
    if (!PersistentData::SetSetting(key, value)) return;
    eng::engine().trace("settings.chosen", {{"key", key}, {"value", PersistentData::Setting(key)}});
    showMark(mark, true);
}

void SettingChoice::awake() {
    if (!mark) mark = gameObject().find("On");
}

void SettingChoice::onEnable() {
    listener_.attach(*this, [self = eng::Ref<SettingChoice>(this)] {
        if (self) self->Choose();
    });
}

void SettingChoice::onDisable() {
    listener_.detach();
}

// Read every frame: a reset or a sibling's choice moves the mark without telling anyone.
void SettingChoice::update() {
    showMark(mark, PersistentData::IsSetting(key) && PersistentData::Setting(key) == value);
}

void LanguageChoice::Choose() {
    eng::engine().prefs.setString(kLanguagePreference, language);
    eng::engine().trace("settings.chosen", {{"key", kLanguagePreference}, {"value", language}});
    // Shown before the content check below, which may return early.
    showMark(mark, true);
    // The web page holds one language's voice lines: another one reloads it, saves written.
    if (!eng::engine().app.ensureContentPart("voice/" + currentLanguage())) return;
    GameSceneManager* manager = GameSceneManager::instance.get();
    const eng::Scene* scene = gameObject().scene();
    if (manager && scene) manager->LoadScene(scene->name(), this);
}

void LanguageChoice::awake() {
    if (!mark) mark = gameObject().find("On");
}

void LanguageChoice::onEnable() {
    listener_.attach(*this, [self = eng::Ref<LanguageChoice>(this)] {
        if (self) self->Choose();
    });
}

void LanguageChoice::onDisable() {
    listener_.detach();
}

void LanguageChoice::update() {
    // Compares the saved preference, not currentLanguage(), so the mark follows what was chosen
    // rather than the language that results from it.
    showMark(mark, eng::engine().prefs.getString(kLanguagePreference) == language);
}

}  // namespace kc
