// The recipe book: a sprite button opens its panel on the first page half a second after
// the tap; the player leafs by swiping sideways or tapping the left or right half of the
// screen; the back arrow closes it, and from then on it counts as read (`wasOpened`).
//
// RecipeBookPages fills the panel with one page per step of the game's recipe, each showing
// the step's `bookSprite`; a step whose picture is not in the art shows the blank page.
#pragma once

#include <vector>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/render/ui_events.h"
#include "game/flow/scene_navigation.h"
#include "game/ui/sprite_button.h"
#include "input/pointer_events.h"

namespace kc {

class OpenRecipeBook : public eng::Component {
    KC_COMPONENT(OpenRecipeBook)
public:
    eng::AssetRef<audio::SoundDefinition> openSound;
    eng::AssetRef<audio::SoundDefinition> closeSound;
    eng::Ref<eng::GameObject> button;     // a SpriteButton with an animator ("withTodo", "touch")
    eng::Ref<eng::GameObject> container;  // the panel, active while the book is open
    bool wasOpened = false;               // closed at least once

    static void describe(eng::Fields<OpenRecipeBook>& f) {
        KC_FIELDS(f, openSound, closeSound, button, container);
        KC_STATE(f, wasOpened);
        f.method("Close", &OpenRecipeBook::Close);
    }
    /// Plays the opening and shows the panel 0.5 s of game time later.
    void OnClick();
    void Close();
    void onEnable() override;
    void onDisable() override;

private:
    eng::Sequence open();
    SpriteButtonHook hook_;
};

/// Shows one of its direct children (the pages) at a time.
class BookNavigation : public eng::Component {
    KC_COMPONENT(BookNavigation)
public:
    std::vector<eng::Ref<eng::GameObject>> pages;  // made when it wakes
    int pageIndex = 0;
    eng::AssetRef<audio::SoundDefinition> pageSound;

    static void describe(eng::Fields<BookNavigation>& f) {
        KC_FIELDS(f, pageSound);
        KC_STATE(f, pages, pageIndex);
    }
    void TurnPageLeft() { turnTo(pageIndex - 1); }
    void TurnPageRight() { turnTo(pageIndex + 1); }
    void DisableAllPages();

    void awake() override;
    void onEnable() override;
    void onDisable() override { DisableAllPages(); }

private:
    void turnTo(int index);
};

/// On the panel: a sideways move of more than 5 % of the screen height turns the page (to
/// the right: back), a tap turns by the screen half it lands on. The panel takes pointers.
class SwipePress : public eng::Component,
                   public eng::ui::PointerDownHandler,
                   public eng::ui::PointerUpHandler,
                   public IClickable {
    KC_COMPONENT(SwipePress)
public:
    eng::Vec3 downMousePosition;
    static void describe(eng::Fields<SwipePress>& f) { KC_STATE(f, downMousePosition); }
    bool clickableEnabled() const override { return enabled(); }
    void onPointerDown(const eng::ui::PointerEventData& e) override;
    void onPointerUp(const eng::ui::PointerEventData& e) override;
    /// The turn for a press at `down` released at `up` (screen pixels): -1 back, +1 on.
    static int TurnFor(eng::Vec2 down, eng::Vec2 up);
};

/// The book's back arrow: an interface button or a sprite button that closes the book.
class arrowBack : public eng::Component {
    KC_COMPONENT(arrowBack)
public:
    eng::Ref<OpenRecipeBook> recipeBook;
    static void describe(eng::Fields<arrowBack>& f) { KC_FIELDS(f, recipeBook); }
    void OnClick() {
        if (recipeBook) recipeBook->Close();
    }
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
    eng::Ref<SpriteButton> sprite_;
    int spriteId_ = 0;
};

/// Makes one page per recipe step under its object, before BookNavigation wakes (place it
/// first on the panel): a copy of `pageTemplate` whose child "Picture" shows the step's
/// `bookSprite`, or is hidden when the art has no such picture (the blank page shows).
class RecipeBookPages : public eng::Component {
    KC_COMPONENT(RecipeBookPages)
public:
    eng::Ref<eng::GameObject> pageTemplate;
    static void describe(eng::Fields<RecipeBookPages>& f) { KC_FIELDS(f, pageTemplate); }
    void awake() override;
};

}  // namespace kc
