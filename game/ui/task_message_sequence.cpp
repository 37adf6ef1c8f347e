/*
 * Puts hints for the current recipe step on the base message layer. StartTask and FinishTask only
 * record a state and raise hasChanged; update later turns the recorded states into messages, so
 * several changes in one frame cost one refresh. The two onEnable components skip that route and
 * set their message at once. All of them reach the layer through baseLayer and do nothing when it
 * returns null.
 */
#include "game/ui/task_message_sequence.h"

#include "engine/core/log.h"
#include "game/flow/game_state.h"
#include "game/ui/bubble_messages.h"
#include "game/ui/localized_text.h"
#include "game/ui/message_layer.h"

namespace kc {

namespace {
using TaskState = TaskMessageSequence::TaskMessageItem::State;

// With `reported` given, the error is logged on the first failure only and the flag remembers it;
// without it, each failing call logs.
MessageLayer* baseLayer(const eng::Component& who, bool* reported = nullptr) {
    if (BubbleMessages::instance) return &BubbleMessages::instance->baseLayer();
    if (!reported || !*reported)
        eng::logError(who.describeSelf() + ": no BubbleMessages to show the hint");
    if (reported) *reported = true;
    return nullptr;
}
}  // namespace

bool TaskMessageSequence::inRange(int id, const char* operation) {
    // The size is cast to int so that a negative id is compared as a signed number. With three
    // sub-tasks, ids 0 to 2 pass.
    if (id >= 0 && id < int(tasks.size())) return true;
    // Tasks call these every frame: one warning per index is enough to find the scene fault.
    if (warnedIds_.insert(id).second)
        eng::logWarning(describeSelf() + ": " + operation + "(" + std::to_string(id) +
                        ") ignored: the sequence has " + std::to_string(tasks.size()) +
                        " sub-tasks");
    return false;
}

void TaskMessageSequence::StartTask(int id) {
    if (!inRange(id, "StartTask") || tasks[size_t(id)].state == TaskState::Started) return;
    tasks[size_t(id)].state = TaskState::Started;
    hasChanged = true;
}

void TaskMessageSequence::FinishTask(int id) {
    if (!inRange(id, "FinishTask") || tasks[size_t(id)].state == TaskState::Finished) return;
    tasks[size_t(id)].state = TaskState::Finished;
    hasChanged = true;
}

void TaskMessageSequence::start() {
    // The first sub-task needs no trigger from a kitchen task. With an empty list this call ends
    // in the range warning.
    StartTask(0);
}

void TaskMessageSequence::update() {
    if (!hasChanged) return;
    // Kept changed without a service: the hint shows if one comes.
    MessageLayer* layer = baseLayer(*this, &reportedNoBubbles_);
    if (!layer) return;
    bool any = false;
    for (auto& t : tasks) {
        if (t.state != TaskState::Started) continue;
        // Runs in index order, so when several sub-tasks are started at once the one with the
        // highest index is set last.
        layer->SetMessage(t.message);
        any = true;
    }
    if (!any) layer->ClearMessage(BubbleClearMode::LeavePersistent);
    hasChanged = false;
}

void SetHelpBubbleOnEnable::onEnable() {
    if (MessageLayer* layer = baseLayer(*this))
        layer->SetMessage(BubbleMessageData(message, reuseExisting, persistent));
}

std::string RemainingStepsMessage::TextFor(int n) {
    // Covers 1, 0 and negative counts, which all read as the last step; 3 gives "3 more steps."
    // when the table has no text for the id.
    if (n < 2) return localizedText("steps_last").value_or("Last step.");
    return fillText(localizedText("steps_more").value_or("{count} more steps."),
                    {{"count", std::to_string(n)}});
}

void RemainingStepsMessage::onEnable() {
    // Without a GameState the count is 0, so the last-step text is shown.
    const int n = GameState::instance ? GameState::instance->GetRemainingStepCount() : 0;
    if (MessageLayer* layer = baseLayer(*this))
        layer->SetMessage(BubbleMessageData(BubbleMessage(TextFor(n)), false, false));
}

}  // namespace kc
