// Callback order, execution order, activation and deferred destruction.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/core/test_components.h"
#include "tests/support/log_capture.h"

using namespace test;
using eng::GameObject;
using eng::Ref;

namespace {
// Returns the recorded callbacks and empties the shared list, so each expectation sees just what
// happened since the last call. Forgetting a call makes the next comparison fail with leftovers.
std::vector<std::string> take() {
    auto e = events();
    events().clear();
    return e;
}
}  // namespace

// Follows one component from creation to destruction and takes the list after each step, so the
// exact moment of a callback is checked along with the order.
TEST(Lifecycle, CallbacksRunInOrderAndStartOnlyOnce) {
    EngineFixture f;
    GameObject* o = f.engine.createObject("A");
    auto* r = o->addComponent<Recorder>();
    r->label = "a";
    // addComponent runs awake and onEnable before it returns, which is why both still carry the
    // default label "r". start waits for the first frame.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"r.awake", "r.onEnable"}));  // label set after awake
    // 0.02 seconds is long enough for one physics step, so fixedUpdate appears once, after start
    // and before update.
    f.frames(1, 0.02f);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    f.frames(1, 0.001f);  // no physics step in so short a frame
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.lateUpdate"}));
    f.engine.destroy(o);
    EXPECT_TRUE(take().empty());  // destruction waits for the end of the frame
    f.frames(1, 0.001f);
    // The destroyed object still gets its update and late update in this frame; onDisable and
    // onDestroy follow after them.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
}

// The objects are created in the reverse of the wanted order, so a plain run in creation order
// could not pass.
TEST(Lifecycle, ExecutionOrderDecidesUpdateOrder) {
    EngineFixture f;
    auto* late = f.engine.createObject("L")->addComponent<LateRecorder>();
    auto* normal = f.engine.createObject("N")->addComponent<Recorder>();
    auto* early = f.engine.createObject("E")->addComponent<EarlyRecorder>();
    late->label = "late";
    normal->label = "normal";
    early->label = "early";
    f.frames(1, 0.001f);
    // Drops the callbacks of creation and of the first frame, start among them, so that the next
    // frame shows updates alone.
    take();
    f.frames(1, 0.001f);
    // All updates run before the first lateUpdate, and both passes follow the execution order.
    EXPECT_EQ(take(), (std::vector<std::string>{"early.update", "normal.update", "late.update",
                                                "early.lateUpdate", "normal.lateUpdate",
                                                "late.lateUpdate"}));
}

// Checks the two ways to stop updates, on the component itself and on an object above it.
// Callbacks happen inside the setters, not at the next frame.
TEST(Lifecycle, DisabledComponentsAndInactiveParentsGetNoUpdates) {
    EngineFixture f;
    GameObject* parent = f.engine.createObject("P");
    GameObject* child = f.engine.createObject("C", parent);
    auto* r = child->addComponent<Recorder>();
    r->label = "c";
    f.frames(1, 0.001f);
    take();
    r->setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.onDisable"}));
    f.frames(1, 0.001f);
    EXPECT_TRUE(take().empty());
    r->setEnabled(true);
    // The parent changes but the child's own flag does not: activeSelf stays true while
    // activeInHierarchy turns false.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Both came since the last take(): setEnabled(true) ran onEnable under the still active
    // parent, then setActive(false) on the parent ran onDisable.
    EXPECT_EQ(take(), (std::vector<std::string>{"c.onEnable", "c.onDisable"}));
    f.frames(1, 0.001f);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    f.frames(1, 0.001f);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.onEnable", "c.update",
                                                "c.lateUpdate"}));  // no second start
}

TEST(Lifecycle, AwakeWaitsForFirstActivationAndObjectsMadeMidFrameStartThatFrame) {
    EngineFixture f;
    GameObject* o = f.engine.createObject("O");
    // Deactivating before the component is added is what holds awake back; on an active object
    // addComponent would run it at once.
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    r->label = "o";
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"o.awake", "o.onEnable"}));

    // A component made during update starts before the late updates of that frame and
    // gets its first update in the next frame.
    f.frames(1, 0.001f);
    take();
    f.engine.createObject("Maker")->addComponent<Maker>();
    f.frames(1, 0.001f);
    // The new component logs awake and onEnable as "r" and start as "m", so its label was set in
    // between. It has no m.update in this frame, yet it does take part in the late updates.
    EXPECT_EQ(take(), (std::vector<std::string>{"o.update", "r.awake", "r.onEnable", "m.start",
                                                "o.lateUpdate", "m.lateUpdate"}));
    f.frames(1, 0.001f);
    // The second frame shows no further awake, so one component was made, and its first update
    // comes now without another start.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"o.update", "m.update", "o.lateUpdate", "m.lateUpdate"}));
}

// The throwing object is created before the good one, so the good one's updates show that the
// frame went on past the exception.
TEST(Lifecycle, ExceptionsAreLoggedWithComponentAndFieldAndTheFrameGoesOn) {
    EngineFixture f;
    test::LogCapture log(eng::LogLevel::Error);
    auto& errors = log.lines;
    f.engine.createObject("Bad")->addComponent<Thrower>();
    auto* r = f.engine.createObject("Good")->addComponent<Recorder>();
    r->label = "good";
    f.frames(2, 0.001f);
    // Two frames give two errors: a component that throws is called again in the next frame and
    // logged again.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'missing'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Thrower on 'Bad'"), std::string::npos) << errors[0];
    // Counts in the full list instead of comparing it, since the callbacks of creation and start
    // are in there too.
    EXPECT_EQ(std::count(events().begin(), events().end(), "good.update"), 2);
}

// A handle must notice that its target died, also when the target went as the child of a destroyed
// object or when the handle was converted to a base type.
TEST(Handles, ReadNoneOnceTheTargetIsGone) {
    EngineFixture f;
    GameObject* o = f.engine.createObject("O");
    GameObject* child = f.engine.createObject("Child", o);
    auto* r = child->addComponent<Recorder>();
    Ref<GameObject> ro = o, rc = child;
    Ref<Recorder> rr = r;
    Ref<eng::Component> asBase = rr;
    f.engine.destroy(o);
    EXPECT_TRUE(ro && rc && rr);  // still there until the end of the frame
    f.frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(asBase);
    // Going through a dead handle throws an exception that can be caught, where a raw pointer
    // would be undefined behaviour.
    EXPECT_THROW(rr->Ping(), eng::NullReference);
    // A new object may reuse the slot; the old handle still reads none.
    GameObject* n = f.engine.createObject("New");
    EXPECT_FALSE(ro);
    EXPECT_TRUE(Ref<GameObject>(n));
}

TEST(Handles, DestroyingAComponentLeavesTheObject) {
    EngineFixture f;
    GameObject* o = f.engine.createObject("O");
    Ref<Recorder> r = o->addComponent<Recorder>();
    f.engine.destroy(r.get());
    f.frames(1);
    EXPECT_FALSE(r);
    // The component is gone from the object's own list as well, while the raw pointer o stays
    // valid because only the component was destroyed.
    EXPECT_EQ(o->components().size(), 0u);
}

TEST(Finds, ByNameTagTypeAndHierarchy) {
    EngineFixture f;
    GameObject* a = f.engine.createObject("A");
    GameObject* b = f.engine.createObject("B", a);
    GameObject* c = f.engine.createObject("C", b);
    c->setTag("dwagon");
    // The component on C is added before the one on A, so the order checked below cannot come from
    // the order of adding.
    auto* rc = c->addComponent<Recorder>();
    auto* ra = a->addComponent<Recorder>();
    EXPECT_EQ(f.engine.find("C"), c);
    EXPECT_EQ(f.engine.find("A/B/C"), c);
    EXPECT_EQ(f.engine.findWithTag("dwagon"), c);
    // The search starts at the object itself: C finds its own component, while B has none and
    // climbs to the one on A.
    EXPECT_EQ(c->getComponentInParent<Recorder>(), rc);
    EXPECT_EQ(b->getComponentInParent<Recorder>(), ra);
    // Includes the starting object and lists a parent before what lies below it.
    EXPECT_EQ(a->getComponentsInChildren<Recorder>(), (std::vector<Recorder*>{ra, rc}));
    b->setActive(false);
    EXPECT_EQ(f.engine.find("C"), nullptr);  // finds see active objects only
    // Passing true takes inactive objects in, so the component on C counts although B, its parent,
    // is off.
    EXPECT_EQ(a->getComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(Transforms, ParentingKeepsOrResetsWorldPlacement) {
    EngineFixture f;
    GameObject* p = f.engine.createObject("P");
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalRotation(eng::Quat::turnDegrees(90));
    p->transform().setLocalScale({2, 2, 1});
    GameObject* c = f.engine.createObject("C");
    c->transform().setLocalPosition({1, 0, 0});
    // With true the world placement stays and the local one is worked out from it: (1,0) - (10,0)
    // = (-9,0), turned by -90 degrees gives (0,9), divided by the scale of 2 gives (0,4.5).
    c->setParent(p, true);
    EXPECT_NEAR(c->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 0, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, 4.5,
                1e-5);  // (1-10)/2 rotated back by 90 degrees
    GameObject* d = f.engine.createObject("D");
    d->transform().setLocalPosition({1, 0, 0});
    // With false the local values stay and the world ones follow the parent: (1,0) scaled by 2 is
    // (2,0), turned by 90 degrees is (0,2), moved by 10 is (10,2).
    d->setParent(p, false);
    EXPECT_NEAR(d->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(d->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(d->transform().turnDegrees(), 90, 1e-4);
}
