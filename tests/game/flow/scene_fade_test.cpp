// Each scene the manager opens appears through the veil, which clears in its time and takes
// no touches.
#include <gtest/gtest.h>

#include "engine/render/ui_graphics.h"
#include "game/flow/scene_fade.h"
#include "tests/game/flow/step_world.h"

TEST(SceneFadeIn, EachNewSceneStartsVeiledAndClearsInItsTime) {
    test::StepWorld w;
    auto* veil = w.e.createObject("Veil");
    auto* image = veil->addComponent<eng::ui::Image>();
    auto* fade = veil->addComponent<kc::SceneFadeIn>();
    w.frames(64);  // the scene opened at start-up has cleared
    EXPECT_FALSE(image->enabled());
    for (const char* scene : {"timer", "step_carotte_peel"}) {
        SCOPED_TRACE(scene);
        w.gsm().LoadScene(scene);
        w.frames(2);
        EXPECT_GT(fade->alpha, 0.8f);
        EXPECT_TRUE(image->enabled());
        EXPECT_FALSE(image->raycastTarget);
        w.frames(int(0.3f / test::StepWorld::kFrame) + 1);
        EXPECT_EQ(fade->alpha, 0);
        EXPECT_FALSE(image->enabled());
    }
}
