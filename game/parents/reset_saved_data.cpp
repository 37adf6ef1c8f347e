/*
 * Puts a question between the reset button and the wipe of saved data. The button listeners lead
 * to Ask and Answer, and both finish in show, the one place that switches the objects on and off.
 * Whether a question is open is not stored in a flag: the confirm object's active state tells it.
 */
#include "game/parents/reset_saved_data.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/persistent_data.h"

namespace kc {

void ResetSavedData::awake() {
    const std::pair<const char*, bool> fields[] = {{"ask", bool(ask)},
                                                   {"confirm", bool(confirm)},
                                                   {"yes", bool(yes)},
                                                   {"no", bool(no)},
                                                   {"done", bool(done)}};
    for (const auto& [name, set] : fields)
        if (!set) eng::logWarning(describeSelf() + ": field \"" + name + "\" is not set");
    show(false, false);
}

void ResetSavedData::onEnable() {
    eng::Ref<ResetSavedData> self(this);
    auto listen = [&](const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
        // Removal needs the button and the listener's id, so they are kept as a pair; an unset
        // button is skipped.
        if (eng::ui::Button* b = button.get()) listeners_.emplace_back(button, b->addListener(fn));
    };
    listen(ask, [self] {
        if (self) self->Ask();
    });
    listen(yes, [self] {
        if (self) self->Answer(true);
    });
    listen(no, [self] {
        if (self) self->Answer(false);
    });
}

void ResetSavedData::onDisable() {
    for (auto& [button, id] : listeners_)
        if (eng::ui::Button* b = button.get()) b->removeListener(id);
    listeners_.clear();
}

void ResetSavedData::Ask() {
    show(true, false);
    eng::engine().trace("settings.reset.asked");
}

void ResetSavedData::Answer(bool reset) {
    // After a first answer confirm is inactive, so a quick second tap on "yes" does nothing. An
    // unset confirm blocks the reset altogether.
    if (!confirm || !confirm->activeSelf()) return;  // only once asked
    eng::engine().trace("settings.reset.answered", {{"reset", reset}});
    if (reset) PersistentData::ResetAll();
    show(false, reset);
}

void ResetSavedData::show(bool asking, bool saidDone) {
    if (eng::GameObject* c = confirm.get()) c->setActive(asking);
    // The ask button and the question take turns: show(true, false) hides the button, show(false,
    // true) brings it back with the done message.
    if (ask) ask->gameObject().setActive(!asking);
    if (eng::GameObject* d = done.get()) d->setActive(saidDone);
}

}  // namespace kc
