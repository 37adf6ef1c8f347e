/*
 * Runs one frame on a bare engine without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

TEST(Smoke, EngineRuns) {
    eng::Engine e;
    e.frame(1.0f / 60);
    EXPECT_EQ(e.time.frameCount, 1u);
}
