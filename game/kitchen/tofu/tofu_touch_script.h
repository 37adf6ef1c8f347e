// One piece of a tofu block: its cut line (the children of its "knifePath" child, in order),
// how far that line is cut, and the cut mark its own material draws from those values. The
// knife (MoveKnife) moves it through its states; the piece only shows them.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace kc {

class TofuTouchScript : public eng::Component {
    KC_COMPONENT(TofuTouchScript)
public:
    enum class State { ReadyForCutting = 0, Ejected = 1, FinishedCutting = 2, Cutting = 3 };

    static constexpr const char* kKnifePathName = "knifePath";

    bool debugColors = false;
    float cutProgress = -0.2f;  // −startCutPadding (untouched) up to 1 (cut)
    State state = State::ReadyForCutting;
    std::vector<eng::Ref<eng::GameObject>> knifePath;  // filled on the first frame
    float startCutPadding = 0.2f;

    bool hasCutStarted() const { return cutProgress > -startCutPadding; }
    float startCutProgress() const { return -startCutPadding; }
    /// The line the knife rides on: the first two path points, when both exist and lie
    /// apart on the board. False for a piece the knife cannot cut.
    bool GetLine(eng::Vec2& p0, eng::Vec2& p1) const;

    static void describe(eng::Fields<TofuTouchScript>& f);
    void start() override;
    void update() override;
};

}  // namespace kc

KC_ENUM(kc::TofuTouchScript::State, {"ReadyForCutting", 0}, {"Ejected", 1}, {"FinishedCutting", 2},
        {"Cutting", 3})
