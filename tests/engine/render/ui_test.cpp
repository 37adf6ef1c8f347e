// Interface canvases: anchored rectangles, layout, the aspect-ratio fitter, the cast (nearest
// first), selectable controls, pointer events and the radial fill.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"
#include "tests/engine/render/render_fixture.h"

using namespace eng;
using namespace eng::ui;
using test::RenderFixture;

namespace {

void expectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.w, b.w, 1e-3f);
    EXPECT_NEAR(a.h, b.h, 1e-3f);
}

RectTransform* rectOn(GameObject* o, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = aMin, rt->anchorMax = aMax, rt->pivot = pivot;
    rt->anchoredPosition = pos, rt->sizeDelta = size;
    return rt;
}

Image* imageAt(RenderFixture& f, GameObject* parent, const char* name, Rect screen) {
    GameObject* o = f.make(name, parent);
    rectOn(o, {0, 0}, {0, 0}, {0, 0}, {screen.x, screen.y}, {screen.w, screen.h});
    return o->addComponent<Image>();
}

std::vector<std::string> hitNames(EventSystem& es, Vec2 p) {
    std::vector<RaycastHit> hits;
    es.raycastAll(p, hits);
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.element->name());
    return out;
}

}  // namespace

TEST(RectAnchors, PlacesRectanglesInTheirParent) {
    const Rect parent{0, 0, 400, 300};
    struct Case {
        RectAnchors a;
        Rect expected;
    } cases[] = {
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {150, 125, 100, 50}},
        {{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {290, 230, 100, 50}},  // top-right
        {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
         {20, 10, 360, 280}},                                             // stretched, inset
        {{{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}}, {0, 5, 400, 60}},  // bottom bar
        {{{0.25f, 0}, {0.75f, 1}, {0, 1}, {10, 0}, {0, 0}},
         {110, 0, 200, 300}},  // pivot at a corner
    };
    for (const Case& c : cases) expectRect(c.a.rectIn(parent), c.expected);

    // Offsets are the corners relative to their anchors, and setting them keeps the others.
    RectAnchors s{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    s.setOffsetMin({60, 60});
    s.setOffsetMax({-60, -60});
    expectRect(s.rectIn(parent), {60, 60, 280, 180});
    EXPECT_EQ(s.offsetMin(), (Vec2{60, 60}));
    EXPECT_EQ(s.offsetMax(), (Vec2{-60, -60}));
}

TEST(RenderSystem, TellsWhereObjectsAreOnScreen) {
    RenderFixture f(800, 600);
    RenderSystem::provideScreenRects(f.engine);
    GameObject* root = f.make("Canvas");
    root->addComponent<Canvas>()->scaleFactor = 2;
    GameObject* panel = f.make("Panel", root);
    rectOn(panel, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40});
    GameObject* cam = f.make("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->orthographicSize = 3;  // 100 px per unit
    GameObject* carrot = f.make("Carrot");
    carrot->transform().setPosition({1, 0, 0});
    carrot->addComponent<SpriteRenderer>()->sprite = {"carrot"};  // 3.2 x 1.1 units
    f.frame();
    auto r = f.engine.screenRectOf(*panel);
    ASSERT_TRUE(r);
    expectRect(*r, {20, 40, 60, 80});
    r = f.engine.screenRectOf(*carrot);
    ASSERT_TRUE(r);
    expectRect(*r, {400 + 100 - 160, 300 - 55, 320, 110});
    EXPECT_FALSE(f.engine.screenRectOf(*root));
}

TEST(AspectRatioFitter, FitsOrEnvelopsTheParent) {
    RenderFixture f;
    auto* rt = f.make("R")->addComponent<RectTransform>();
    AspectRatioFitter fit;
    fit.aspectRatio = 2;
    struct Case {
        AspectMode mode;
        Vec2 parent, size;
    } cases[] = {
        {AspectMode::FitInParent, {400, 400}, {400, 200}},
        {AspectMode::FitInParent, {1000, 100}, {200, 100}},
        {AspectMode::EnvelopeParent, {400, 400}, {800, 400}},
    };
    for (const Case& c : cases) {
        fit.aspectMode = c.mode;
        fit.apply(*rt, c.parent);
        Rect r = rt->anchors().rectIn({0, 0, c.parent.x, c.parent.y});
        EXPECT_NEAR(r.w, c.size.x, 1e-3f);
        EXPECT_NEAR(r.h, c.size.y, 1e-3f);
        EXPECT_NEAR(r.x + r.w / 2, c.parent.x / 2, 1e-3f);  // centred
    }
}

TEST(Canvas, LaysOutInScreenPixelsAndFollowsMovesByCode) {
    RenderFixture f(800, 600);
    GameObject* root = f.make("Canvas");
    auto* canvas = root->addComponent<Canvas>();
    canvas->scaleFactor = 2;
    GameObject* panel = f.make("Panel", root);
    auto* rt = rectOn(panel, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    f.frame();
    expectRect(canvas->rect(), {0, 0, 400, 300});
    Vec2 c[4];
    rt->worldCorners(c);
    // Canvas units are two pixels: the panel's top-right corner sits 20 px from the screen's.
    EXPECT_NEAR(c[2].x, 780, 1e-3f);
    EXPECT_NEAR(c[2].y, 580, 1e-3f);
    EXPECT_NEAR(c[0].x, 580, 1e-3f);
    EXPECT_TRUE(rt->containsScreenPoint({700, 550}));
    EXPECT_FALSE(rt->containsScreenPoint({500, 550}));

    // Moving the object's local position (as bubble code does) moves the rectangle with it.
    Vec3 lp = panel->transform().localPosition();
    panel->transform().setLocalPosition(lp + Vec3{0, -30, 0});
    f.frame();
    EXPECT_EQ(rt->anchoredPosition, (Vec2{-10, -40}));
    rt->worldCorners(c);
    EXPECT_NEAR(c[2].y, 520, 1e-3f);

    // A template never laid out still tells its rectangle's height (bubble stacking).
    auto* tmpl = f.make("Template")->addComponent<RectTransform>();
    tmpl->sizeDelta = {300, 120};
    EXPECT_FLOAT_EQ(tmpl->rect().h, 120);

    // A resized window re-lays the canvas out at once.
    f.engine.screen.resize(1000, 400);
    f.frame();
    rt->worldCorners(c);
    EXPECT_NEAR(c[2].x, 980, 1e-3f);
    EXPECT_NEAR(c[2].y, 320, 1e-3f);
}

TEST(EventSystem, CastListsEveryElementUnderThePointNearestFirst) {
    RenderFixture f;
    GameObject* back = f.make("Back");
    back->addComponent<Canvas>()->sortingOrder = 0;
    GameObject* front = f.make("Front");
    front->addComponent<Canvas>()->sortingOrder = 5;
    auto* es = f.make("Events")->addComponent<EventSystem>();

    imageAt(f, back, "Floor", {0, 0, 800, 600});
    imageAt(f, back, "Table", {100, 100, 300, 300});
    Image* cup = imageAt(f, back, "Cup", {150, 150, 50, 50});
    imageAt(f, front, "Dialog", {120, 120, 200, 200});
    Image* label = imageAt(f, back, "Label", {150, 150, 20, 20});
    label->raycastTarget = false;  // text-like decoration: never hit
    f.frame();

    EXPECT_EQ(hitNames(*es, {160, 160}),
              (std::vector<std::string>{"Dialog", "Cup", "Table", "Floor"}));
    EXPECT_EQ(hitNames(*es, {50, 50}), (std::vector<std::string>{"Floor"}));
    // Scaled to nothing (a bubble before it pops in), an element covers no point at all.
    front->find("Dialog")->transform().setLocalScale({0, 0, 1});
    f.frame();
    EXPECT_EQ(hitNames(*es, {160, 160}), (std::vector<std::string>{"Cup", "Table", "Floor"}));
    EXPECT_EQ(hitNames(*es, {700, 500}), (std::vector<std::string>{"Floor"}));
    cup->gameObject().setActive(false);
    front->setActive(false);
    f.frame();
    EXPECT_EQ(hitNames(*es, {160, 160}), (std::vector<std::string>{"Table", "Floor"}));
    EXPECT_TRUE(es->isPointerOverElement({10, 10}));
    EXPECT_FALSE(es->isPointerOverElement({-10, 10}));
    EXPECT_EQ(EventSystem::current(), es);
}

TEST(EventSystem, AlphaThresholdLetsClearPixelsThrough) {
    RenderFixture f;
    GameObject* c = f.make("Canvas");
    c->addComponent<Canvas>();
    auto* es = f.make("Events")->addComponent<EventSystem>();
    imageAt(f, c, "Behind", {0, 0, 400, 400});
    Image* round = imageAt(f, c, "Button", {100, 100, 200, 200});
    round->sprite = {"button_round"};
    f.frame();
    // The picture's corner is clear: with no threshold the whole rectangle hits.
    EXPECT_EQ(hitNames(*es, {104, 296}).front(), "Button");
    round->alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_EQ(hitNames(*es, {104, 296}), (std::vector<std::string>{"Behind"}));
    EXPECT_EQ(hitNames(*es, {200, 200}).front(), "Button");
}

TEST(Selectable, IsFoundOnTheElementOrItsAncestors) {
    RenderFixture f;
    GameObject* c = f.make("Canvas");
    c->addComponent<Canvas>();
    GameObject* button = f.make("Button", c);
    auto* b = button->addComponent<Button>();
    GameObject* icon = f.make("Icon", button);
    GameObject* plain = f.make("Plain", c);
    EXPECT_EQ(Selectable::findInParents(icon), b);
    EXPECT_EQ(Selectable::findInParents(button), b);
    EXPECT_EQ(Selectable::findInParents(plain), nullptr);
    b->setEnabled(false);  // a disabled control is still found; its flag decides
    EXPECT_EQ(Selectable::findInParents(icon), b);
}

namespace {
// Records the interface pointer events it gets, like a swipe panel.
class PointerRecorder : public Component, public PointerDownHandler, public PointerUpHandler {
    KC_COMPONENT(PointerRecorder)
public:
    std::vector<std::pair<char, Vec2>> got;
    void onPointerDown(const PointerEventData& e) override { got.push_back({'d', e.position}); }
    void onPointerUp(const PointerEventData& e) override { got.push_back({'u', e.position}); }
};
}  // namespace

TEST(EventSystem, DeliversDownUpAndClickToInterfaceComponents) {
    RenderFixture f;
    GameObject* c = f.make("Canvas");
    c->addComponent<Canvas>();
    f.make("Events")->addComponent<EventSystem>();
    Image* panel = imageAt(f, c, "Panel", {0, 0, 400, 600});
    auto* rec = panel->gameObject().addComponent<PointerRecorder>();
    Image* buttonImage = imageAt(f, c, "OK", {500, 100, 100, 100});
    auto* button = buttonImage->gameObject().addComponent<Button>();
    int clicks = 0;
    int id = button->addListener([&] { ++clicks; });

    Input& in = f.engine.input;
    in.setMousePresent(true);
    auto mouse = [&](Vec2 p, int down) {  // down: 1 press, 0 release, -1 move
        in.beginFrame();
        in.mouseMove(p);
        if (down >= 0) in.mouseButtonEvent(0, down == 1);
        f.frame();
    };
    // A swipe that starts on the panel and ends off it: down and up both reach the panel.
    mouse({100, 300}, 1);
    mouse({450, 300}, -1);
    mouse({700, 300}, 0);
    ASSERT_EQ(rec->got.size(), 2u);
    EXPECT_EQ(rec->got[0], (std::pair<char, Vec2>{'d', {100, 300}}));
    EXPECT_EQ(rec->got[1], (std::pair<char, Vec2>{'u', {700, 300}}));

    // Pressed and released on the button: a click. Released elsewhere: none.
    mouse({550, 150}, 1);
    mouse({550, 150}, 0);
    EXPECT_EQ(clicks, 1);
    mouse({550, 150}, 1);
    mouse({300, 150}, 0);
    EXPECT_EQ(clicks, 1);
    // A touch does it as well; the mouse mirroring it is not read twice.
    in.beginFrame();
    in.touchEvent(0, TouchPhase::Began, {520, 120});
    in.mouseMove({520, 120});
    in.mouseButtonEvent(0, true);
    f.frame();
    in.beginFrame();
    in.touchEvent(0, TouchPhase::Ended, {520, 120});
    in.mouseButtonEvent(0, false);
    f.frame();
    EXPECT_EQ(clicks, 2);
    // Not interactable, or without the listener: no call.
    button->interactable = false;
    button->click();
    button->interactable = true;
    button->removeListener(id);
    button->click();
    EXPECT_EQ(clicks, 2);
}

TEST(Fill, RadialFillCoversItsShareOfTheSquare) {
    auto area = [](const std::vector<Vec2>& t) {
        float a = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            a += cross(t[i + 1] - t[i], t[i + 2] - t[i]) * 0.5f;
        return a;
    };
    for (bool cw : {true, false}) {
        for (float amount : {0.0f, 0.1f, 0.125f, 0.3f, 0.5f, 0.65f, 0.99f, 1.0f}) {
            std::vector<Vec2> tri;
            fillTriangles({FillMethod::Radial360, amount, FillOrigin360::Top, cw}, tri);
            // Sectors of a square are not proportional to their angle, except at whole eighths.
            float a = area(tri);
            if (amount == 0) {
                EXPECT_TRUE(tri.empty());
            }
            if (amount == 1 || amount == 0.5f || amount == 0.125f) {
                EXPECT_NEAR(a, amount, 1e-4f);
            }
            EXPECT_GE(a, 0);  // counter-clockwise triangles either way
        }
    }
    // Which side fills first: clockwise from the top covers the right half at 0.5.
    struct Probe {
        bool clockwise;
        float amount;
        Vec2 p;
        bool inside;
    } probes[] = {
        {true, 0.5f, {0.9f, 0.5f}, true},   {true, 0.5f, {0.1f, 0.5f}, false},
        {false, 0.5f, {0.1f, 0.5f}, true},  {true, 0.25f, {0.9f, 0.9f}, true},
        {true, 0.25f, {0.9f, 0.1f}, false}, {true, 0.0f, {0.9f, 0.9f}, false},
        {true, 1.0f, {0.1f, 0.9f}, true},
    };
    for (const Probe& q : probes)
        EXPECT_EQ(
            insideFill({FillMethod::Radial360, q.amount, FillOrigin360::Top, q.clockwise}, q.p),
            q.inside)
            << q.amount << " " << q.p.x << "," << q.p.y;
}
