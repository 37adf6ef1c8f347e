// "Reset all saved data" in the parents' corner: the button asks first, "no" (the one that
// stands out) keeps everything, and only "yes" deletes every saved flag and setting (which
// then read as the game's defaults) and says it is done.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_events.h"

namespace kc {

class ResetSavedData : public eng::Component {
    KC_COMPONENT(ResetSavedData)
public:
    eng::Ref<eng::ui::Button> ask;      // "Reset all saved data"
    eng::Ref<eng::GameObject> confirm;  // the question with its two answers
    eng::Ref<eng::ui::Button> yes;
    eng::Ref<eng::ui::Button> no;
    eng::Ref<eng::GameObject> done;  // "All saved data was reset."

    static void describe(eng::Fields<ResetSavedData>& f) {
        KC_FIELDS(f, ask, confirm, yes, no, done);
    }

    void Ask();
    void Answer(bool reset);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void show(bool asking, bool saidDone);
    std::vector<std::pair<eng::Ref<eng::ui::Button>, int>> listeners_;
};

}  // namespace kc
