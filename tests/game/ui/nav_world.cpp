// The bubble look-ups of the navigation tests, apart from the header so that tests of
// physics objects need not see the interface's types.
#include "tests/game/ui/nav_world.h"
#include "engine/render/ui_graphics.h"
#include "game/ui/bubble.h"
#include "game/ui/bubble_manager.h"
#include "game/ui/bubble_messages.h"

namespace test {

namespace {
// Gives the children in the container's order, without those being destroyed or marked to go. A
// null container gives an empty list. Every child not yet being destroyed must carry a Bubble, as
// its flag is read unchecked.
std::vector<eng::GameObject*> liveBubbles(eng::GameObject* container) {
    std::vector<eng::GameObject*> out;
    if (container)
        for (auto& c : container->children())
            if (!c->isDestroying() && !c->getComponent<kc::Bubble>()->destroy)
                out.push_back(c.get());
    return out;
}
std::string bubbleText(const eng::GameObject* b) {
    return b->getComponentInChildren<eng::ui::Text>(true)->text;
}
// Needs a running bubble service with its manager on the same object, so it can be called only
// while such a world exists.
kc::BubbleManager& bubbleManager() {
    return *kc::BubbleMessages::instance->gameObject().getComponent<kc::BubbleManager>();
}
}  // namespace

// The text must match exactly; if two bubbles show the same one, the first in the container is
// returned.
eng::GameObject* NavWorld::buttonBubble(const std::string& text) {
    for (eng::GameObject* b : liveBubbles(bubbleManager().buttonContainer.get()))
        if (bubbleText(b) == text) return b;
    return nullptr;
}
std::vector<std::string> NavWorld::buttonTexts() {
    std::vector<std::string> out;
    for (eng::GameObject* b : liveBubbles(bubbleManager().buttonContainer.get()))
        out.push_back(bubbleText(b));
    return out;
}
// With several bubbles the container's last child is read; with none the text is empty, which
// tests use to check that nothing is shown.
std::string NavWorld::messageText() {
    auto bubbles = liveBubbles(bubbleManager().messageContainer.get());
    return bubbles.empty() ? std::string() : bubbleText(bubbles.back());
}

}  // namespace test
