// The pool faces copies destroyed behind its back (with their container's scene).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "input/simple_game_object_pool.h"

TEST(SimpleGameObjectPool, CopiesDestroyedBehindItsBackAreNeverHandedOut) {
    eng::Engine e;
    e.assets.setRoots({KC_TEST_DATA});
    e.scenes.setBuildList({"main.json"});
    ASSERT_TRUE(e.scenes.loadMainScene());
    eng::GameObject* templ = e.createObject("Template");
    kc::SimpleGameObjectPool pool;
    pool.templateObject = templ;
    pool.containerTransform = e.createObject("Container");
    pool.instanceName = "Copy";
    pool.CreateInstancesInPool(2);
    eng::GameObject* out = pool.CreateDisabled(nullptr);  // "Copy 1"
    e.destroy(out);
    e.destroy(pool.pool().back().get());  // "Copy 0", idle
    e.processDestroyQueue();

    pool.Destroy(nullptr);  // the gone copy's entry must not match
    eng::GameObject* next = pool.CreateDisabled(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Copy 0");  // a new copy, numbered by the idle ones left
    EXPECT_FALSE(next->activeSelf());
    pool.DestroyAllActive();
    EXPECT_EQ(pool.activeFromPool().size(), 0u);
    EXPECT_EQ(pool.pool().size(), 1u);
}
