/*
 * Start launches one coroutine that works out how many children come before the current one,
 * triggers those at once, waits a second and then triggers the child at that index.
 */
#include "game/characters/cross_manager.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/flow/game_state.h"

namespace kc {

// With 5 entries, a count of 7 becomes 4 and -2 becomes 0. The inner max keeps the upper bound at
// 0 for an empty list, as clamp needs low <= high.
int CrossManager::CountFor(int crossCount, int entries) {
    return std::clamp(crossCount, 0, std::max(0, entries - 1));
}

void CrossManager::start() {
    startSequence(cross());
}

eng::Sequence CrossManager::cross() {
    const auto& entries = gameObject().children();
    const int n = int(entries.size());
    if (n == 0) co_return;
    const GameState* gs = GameState::instance.get();
    const int count = gs && gs->currentStep ? CountFor(gs->currentStep->crossCount, n)
                                            : eng::engine().random.range(0, n);
    for (int i = 0; i < count; ++i)
        if (auto* a = entries[size_t(i)]->getComponent<eng::Animator>()) a->setTrigger("crossed");
    co_await eng::waitSeconds(1);
    // The children are read afresh after the wait, because the list may have shrunk and index
    // count must still exist.
    if (int(gameObject().children().size()) <= count) co_return;
    if (auto* a = gameObject().children()[size_t(count)]->getComponent<eng::Animator>())
        a->setTrigger("crossing");
    audio::AudioSystem::Play(crossSound, gameObject(), 1, 1);
}

}  // namespace kc
