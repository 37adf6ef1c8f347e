// The step's hint bubbles on the base message layer. TaskMessageSequence shows the hint of
// the sub-task in progress as kitchen tasks start and finish sub-tasks; the two simpler
// components set a fixed hint when their object is enabled. All live with their scene.
#pragma once

#include <set>
#include <vector>

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

class TaskMessageSequence : public eng::Component {
    KC_COMPONENT(TaskMessageSequence)
public:
    struct TaskMessageItem {
        enum class State { NotStarted = 0, Started = 1, Finished = 2 };
        BubbleMessage message;
        State state = State::NotStarted;
        static void describe(eng::Fields<TaskMessageItem>& f) {
            KC_FIELDS(f, message);
            KC_STATE(f, state);
        }
    };

    std::vector<TaskMessageItem> tasks;  // addressed by index from 0
    bool hasChanged = false;             // a sub-task changed since the last refresh

    static void describe(eng::Fields<TaskMessageSequence>& f) {
        KC_FIELDS(f, tasks);
        KC_STATE(f, hasChanged);
    }

    /// Starts sub-task `id` unless it is started (a finished one starts again). An index
    /// outside `tasks` is ignored, with one warning per index.
    void StartTask(int id);
    /// Finishes sub-task `id` unless it is finished. Out-of-range indices as above.
    void FinishTask(int id);

    void start() override;
    void update() override;

private:
    bool inRange(int id, const char* operation);
    std::set<int> warnedIds_;
    bool reportedNoBubbles_ = false;  // the missing service is logged once
};

/// Sets a fixed hint on the base layer whenever enabled.
class SetHelpBubbleOnEnable : public eng::Component {
    KC_COMPONENT(SetHelpBubbleOnEnable)
public:
    BubbleMessage message;
    bool persistent = false;
    bool reuseExisting = false;
    static void describe(eng::Fields<SetHelpBubbleOnEnable>& f) {
        KC_FIELDS(f, message, persistent, reuseExisting);
    }
    void onEnable() override;
};

/// Says how many recipe steps are left, whenever enabled: "Last step." or "N more steps.".
class RemainingStepsMessage : public eng::Component {
    KC_COMPONENT(RemainingStepsMessage)
public:
    static std::string TextFor(int remainingSteps);
    void onEnable() override;
};

}  // namespace kc

KC_ENUM(kc::TaskMessageSequence::TaskMessageItem::State, {"NotStarted", 0}, {"Started", 1},
        {"Finished", 2})
