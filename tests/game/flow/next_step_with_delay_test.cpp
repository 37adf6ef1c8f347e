// A result scene moves on by itself: to the recipe's next step, or to the door after the last.
#include <gtest/gtest.h>

#include "tests/game/flow/step_world.h"

TEST(NextStepWithDelay, OpensTheNextStepAfterItsDelayAndTheDoorAfterTheLast) {
    struct Case {
        const char* from;
        const char* leadsTo;
    };
    for (const Case& c :
         {Case{"step_carotte_peel", "step_carotte_rape"}, Case{"step_roll", "end_door"}}) {
        SCOPED_TRACE(c.from);
        test::StepWorld w;
        w.write("timer.json", R"({ "objects": [ { "name": "Next", "components": [
            { "type": "NextStepWithDelay", "remainingTime": 1 } ] } ] })");
        w.gs().StartGame();
        w.open(c.from);
        w.gsm().LoadScene("timer");
        w.frames(2);
        ASSERT_EQ(w.gsm().currentSceneName(), "timer");
        w.frames(60);  // under a second of the delay
        EXPECT_EQ(w.gsm().currentSceneName(), "timer");
        w.frames(6);
        EXPECT_EQ(w.gsm().currentSceneName(), c.leadsTo);
    }
}
