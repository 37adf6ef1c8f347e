// The recipe book: swipe or tap, page bounds, and opening and closing.
#include "game/ui/recipe_book.h"

#include <gtest/gtest.h>

#include "game/flow/game_state.h"
#include "tests/game/ui/nav_world.h"

namespace {

using test::NavWorld;

// On a 1280 x 720 screen 5 % of the height is 36 pixels: a move of exactly that is a tap,
// whose side of the screen decides; one pixel more is a swipe (to the right: back).
TEST(RecipeBook, ASwipeIsMoreThanFivePercentOfTheScreenHeight) {
    NavWorld world{"book.json"};
    struct Case {
        float downX, upX;
        int turn;
    } cases[] = {{300, 336, -1}, {900, 936, 1},  {300, 337, -1}, {1000, 963, 1},
                 {1000, 964, 1}, {400, 364, -1}, {640, 640, -1}, {641, 641, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(kc::SwipePress::TurnFor({c.downX, 300}, {c.upX, 300}), c.turn)
            << c.downX << " -> " << c.upX;
}

TEST(RecipeBook, PagesStopAtBothEndsWithoutASoundAndStartAtTheFirst) {
    NavWorld world{"book.json"};
    auto* panel = world.object("Three Pages");
    panel->setActive(true);
    auto& book = *panel->getComponent<kc::BookNavigation>();
    auto shown = [&] {
        std::string s;
        for (auto& p : book.pages) s += p->activeSelf() ? "1" : "0";
        return s;
    };
    auto sounds = [&] { return world.count("sound.play", "definition", "click"); };
    EXPECT_EQ(shown(), "100");
    book.TurnPageLeft();
    EXPECT_EQ(sounds(), 0u) << "nothing before the first page";
    book.TurnPageRight();
    book.TurnPageRight();
    EXPECT_EQ(shown(), "001");
    book.TurnPageRight();
    EXPECT_EQ(book.pageIndex, 2);
    EXPECT_EQ(sounds(), 2u) << "nothing after the last page";
    panel->setActive(false);
    EXPECT_EQ(shown(), "000");
    panel->setActive(true);
    EXPECT_EQ(shown(), "100") << "opened again on the first page";
}

// The tap on the book shows its panel half a second later, with a page for each step of the
// recipe; the back arrow closes it, and only then does the book count as read.
TEST(RecipeBook, OpensAfterHalfASecondAndCountsAsReadOnceClosed) {
    NavWorld world{"book.json"};
    auto& book = *world.object("Recipe Book")->getComponent<kc::OpenRecipeBook>();
    world.tap(0, NavWorld::px(4, -2));
    EXPECT_FALSE(book.container->activeSelf());
    world.run(0.4);
    EXPECT_FALSE(book.container->activeSelf());
    world.run(0.2);
    ASSERT_TRUE(book.container->activeSelf());
    EXPECT_FALSE(book.wasOpened);
    auto* pages = world.object("Pages");
    const auto& steps = kc::GameState::instance->recipe->steps;
    ASSERT_EQ(pages->getComponent<kc::BookNavigation>()->pages.size(), steps.size());
    for (auto& page : pages->children())
        EXPECT_TRUE(page->find("Picture")->activeSelf())
            << "every step of the recipe has its picture";

    world.tap(0, NavWorld::px(4, -2));  // under the veil: the book's button does not answer
    world.run(0.6);
    world.click(world.centreOf("Back Arrow"));
    EXPECT_FALSE(book.container->activeSelf());
    EXPECT_TRUE(book.wasOpened);
    EXPECT_EQ(world.count("sound.play", "definition", "book_open"), 2u);
}

}  // namespace
