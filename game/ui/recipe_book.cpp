/*
 * Builds the recipe book's pages, opens and closes its panel, and turns pages. RecipeBookPages
 * adds children to the panel from the recipe's steps, and BookNavigation then collects the
 * children into `pages`, so the first must wake before the second. SwipePress reduces a press and
 * its release to a direction and hands it to BookNavigation, which keeps `pageIndex` in range.
 * OpenRecipeBook shows the panel after a delay, and arrowBack calls its Close().
 */
#include "game/ui/recipe_book.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_graphics.h"
#include "game/flow/game_state.h"

namespace kc {

void OpenRecipeBook::onEnable() {
    if (!button) {
        eng::logWarning(describeSelf() + ": field \"button\" must name the book's button");
        return;
    }
    hook_.attach(*this, *button, [self = eng::Ref<OpenRecipeBook>(this)] {
        if (self) self->OnClick();
    });
}

void OpenRecipeBook::onDisable() {
    hook_.detach();
}

void OpenRecipeBook::OnClick() {
    startSequence(open());
}

eng::Sequence OpenRecipeBook::open() {
    audio::AudioSystem::Play(openSound, gameObject(), 1, 1);
    eng::Animator* anim = button ? button->getComponent<eng::Animator>() : nullptr;
    if (anim) {
        anim->setBool("withTodo", true);
        anim->setTrigger("touch");
    }
    co_await eng::waitSeconds(0.5);
    if (container) container->setActive(true);
    // The button and its animator are looked up again rather than kept across the wait, since
    // either may have gone in that half second.
    if (eng::Animator* a = button ? button->getComponent<eng::Animator>() : nullptr)
        a->setTrigger("touch");
}

void OpenRecipeBook::Close() {
    if (container) container->setActive(false);
    audio::AudioSystem::Play(closeSound, gameObject(), 1, 1);
    wasOpened = true;
}

// Pages follow the order of the children; a child added after this is not in the list and is never
// turned to.
void BookNavigation::awake() {
    pages.clear();
    for (auto& c : gameObject().children()) pages.emplace_back(c.get());
}

void BookNavigation::DisableAllPages() {
    for (auto& p : pages)
        if (p) p->setActive(false);
}

// The book reopens on its first page whatever page it was left on. Not going through turnTo()
// keeps this silent.
void BookNavigation::onEnable() {
    DisableAllPages();
    pageIndex = 0;
    if (!pages.empty() && pages[0]) pages[0]->setActive(true);
}

// Turning past either end does nothing and makes no sound: with 5 pages, going right from index 4
// asks for 5, which clamps to 4 and returns. With no pages the index clamps to 0, equal to
// `pageIndex`, so `pages` is not indexed.
void BookNavigation::turnTo(int index) {
    const int last = std::max(int(pages.size()) - 1, 0);
    index = std::clamp(index, 0, last);
    if (index == pageIndex) return;
    pageIndex = index;
    DisableAllPages();
    if (pages[size_t(index)]) pages[size_t(index)]->setActive(true);
    audio::AudioSystem::Play(pageSound, gameObject(), 1, 1);
}

// On a screen 1000 pixels high the threshold is 50: from x 300 to 400, dx is -100, a swipe back
// (-1); from 300 to 270, dx is 30, so it counts as a tap.
int SwipePress::TurnFor(eng::Vec2 down, eng::Vec2 up) {
    const eng::Engine& e = eng::engine();
    const float dx = down.x - up.x;
    if (std::fabs(dx) > 0.05f * float(e.screen.height)) return dx < 0 ? -1 : 1;
    // Without a main camera the plain fraction of the screen width stands in, and a width of 0
    // gives 0, the left half. The release point decides, and the exact middle turns back.
    float viewportX = e.screen.width > 0 ? up.x / float(e.screen.width) : 0;
    if (const eng::Camera* cam = eng::Camera::main())
        viewportX = cam->screenToViewportPoint({up.x, up.y, 0}).x;
    return viewportX <= 0.5f ? -1 : 1;
}

void SwipePress::onPointerDown(const eng::ui::PointerEventData& e) {
    downMousePosition = {e.position.x, e.position.y, 0};
}

void SwipePress::onPointerUp(const eng::ui::PointerEventData& e) {
    BookNavigation* book = gameObject().getComponent<BookNavigation>();
    if (!book) {
        eng::logWarning(describeSelf() + ": needs a BookNavigation on its object");
        return;
    }
    if (TurnFor({downMousePosition.x, downMousePosition.y}, e.position) < 0)
        book->TurnPageLeft();
    else
        book->TurnPageRight();
}

void arrowBack::onEnable() {
    auto click = [self = eng::Ref<arrowBack>(this)] {
        if (self) self->OnClick();
    };
    if (gameObject().getComponent<eng::ui::Button>()) listener_.attach(*this, click);
    // The id is kept because onDisable() needs it to remove this callback from the sprite button.
    if ((sprite_ = gameObject().getComponent<SpriteButton>()))
        spriteId_ = sprite_->AddOnClick(click);
}

void arrowBack::onDisable() {
    listener_.detach();
    if (SpriteButton* s = sprite_.get()) s->RemoveOnClick(spriteId_);
    sprite_ = nullptr;
}

void RecipeBookPages::awake() {
    const GameState* gs = GameState::instance.get();
    if (!pageTemplate || !gs || !gs->recipe) {
        eng::logWarning(describeSelf() +
                        (pageTemplate ? ": no recipe to make pages of" : ": no pageTemplate"));
        return;
    }
    for (const auto& step : gs->recipe->steps) {
        // An empty step gets no page, so page numbers can run behind step numbers.
        if (!step) continue;
        eng::GameObject* page = eng::engine().instantiate(*pageTemplate, &gameObject());
        page->setName(step->name);
        eng::GameObject* picture = page->find("Picture");
        auto* image = picture ? picture->getComponent<eng::ui::Image>() : nullptr;
        if (!image) continue;
        // The book's art comes step by step: a page without its picture stays blank.
        eng::RenderSystem* rs = eng::engine().system<eng::RenderSystem>();
        // Without a render system the picture cannot be looked up, and the page is treated as
        // blank too.
        if (!step->bookSprite.empty() && rs && rs->sprites().find(step->bookSprite)) {
            image->sprite = eng::SpriteName{step->bookSprite};
        } else {
            eng::logMessage(describeSelf() + ": no picture \"" + step->bookSprite + "\" for step " +
                            step->name + "; its page stays blank");
            // Just the picture is hidden; the page remains a child and is still leafed through.
            picture->setActive(false);
        }
    }
}

}  // namespace kc
