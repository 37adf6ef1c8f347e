// The cost of the engine's physics step against Box2D alone, side by side: 200 circles
// (radius 0.08) dropped into a 12 × 6 box fall and pile up over 250 steps of 0.02 s. The
// engine's step includes following transforms, writing bodies back to their objects and
// delivering contacts. Each iteration is one whole drop; building the scene is not timed.
//
//   Box2DDirect         the scene as bare Box2D bodies
//   EngineStep          PhysicsWorld::step with objects, components and transforms
//   EngineOverDirect    both, alternately, reporting the ratio (target: at most 1.3)
//   RuntimeOverDirect   the whole headless frame (Runtime::frame: audio, physics, updates,
//                       animation, the render system without GL) against Box2D alone, 600
//                       frames of 0.02 s each, alternately (target: at most 1.05 per frame)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/colliders2d.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/runtime.h"

namespace {

constexpr int kCircles = 200;
constexpr float kRadius = 0.08f;
constexpr float kWidth = 12, kHeight = 6, kWall = 0.5f;
constexpr int kSteps = 250;
constexpr float kDt = 0.02f;
constexpr float kSkin = b2_polygonRadius;

struct Drop {
    float x, y;
};

/// Where the circles start: a loose grid in the upper half, nudged so they do not stack.
std::vector<Drop> drops() {
    std::vector<Drop> out;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) - 0.5f;
    };
    for (int i = 0; i < kCircles; ++i) {
        int col = i % 25, row = i / 25;
        out.push_back({-5.5f + col * 0.45f + next() * 0.1f, 0.5f + row * 0.3f + next() * 0.05f});
    }
    return out;
}

struct Wall {
    float x, y, w, h;
};
const Wall kWalls[] = {{0, -kHeight / 2 - kWall / 2, kWidth + 2 * kWall, kWall},
                       {0, kHeight / 2 + kWall / 2, kWidth + 2 * kWall, kWall},
                       {-kWidth / 2 - kWall / 2, 0, kWall, kHeight},
                       {kWidth / 2 + kWall / 2, 0, kWall, kHeight}};

// --- bare Box2D ------------------------------------------------------------------------------

std::unique_ptr<b2World> makeDirect() {
    auto w = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    for (const Wall& wall : kWalls) {
        b2BodyDef d;
        d.position = {wall.x, wall.y};
        b2Body* b = w->CreateBody(&d);
        b2PolygonShape s;  // laid out as the engine lays out a box collider
        s.SetAsBox(wall.w / 2 - kSkin, wall.h / 2 - kSkin);
        s.m_radius = kSkin;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    for (const Drop& p : drops()) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position = {p.x, p.y};
        d.angularDamping = 0.05f;
        b2Body* b = w->CreateBody(&d);
        b2CircleShape s;
        s.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1 / (b2_pi * kRadius * kRadius);  // 1 kg, the component's default mass
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    return w;
}

// --- the engine ------------------------------------------------------------------------------

struct EngineScene {
    eng::Engine engine;
    std::unique_ptr<eng::PhysicsWorld> physics;
    eng::Scene* scene = nullptr;

    EngineScene() {
        physics = std::make_unique<eng::PhysicsWorld>(engine);
        engine.assets.setRoots({KC_BENCH_DATA});
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
        for (const Wall& wall : kWalls) {
            eng::GameObject* o = engine.createObject("Wall");
            o->transform().setLocalPosition({wall.x, wall.y, 0});
            o->addComponent<eng::BoxCollider2D>()->setSize({wall.w, wall.h});
        }
        for (const Drop& p : drops()) {
            eng::GameObject* o = engine.createObject("Ball");
            o->transform().setLocalPosition({p.x, p.y, 0});
            o->addComponent<eng::Rigidbody2D>();
            o->addComponent<eng::CircleCollider2D>()->setRadius(kRadius);
        }
        physics->syncNow();  // bodies made before the clock starts
    }
    ~EngineScene() { physics.reset(); }
};

/// Mean height of the dynamic bodies: both sides should agree on where the pile ends up.
float meanHeight(b2World& w) {
    float sum = 0;
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) {
            sum += b->GetPosition().y;
            ++n;
        }
    return n ? sum / n : 0;
}

void perStep(benchmark::State& st) {
    st.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Box2DDirect(benchmark::State& st) {
    float height = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto w = makeDirect();
        st.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->Step(kDt, 8, 3);
        st.PauseTiming();
        height = meanHeight(*w);
        w.reset();
        st.ResumeTiming();
    }
    perStep(st);
    st.counters["mean_y"] = height;
}
BENCHMARK(Box2DDirect)->Unit(benchmark::kMillisecond);

void EngineStep(benchmark::State& st) {
    float height = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto s = std::make_unique<EngineScene>();
        st.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) s->physics->step(kDt);
        st.PauseTiming();
        height = meanHeight(s->physics->box2d());
        s.reset();
        st.ResumeTiming();
    }
    perStep(st);
    st.counters["mean_y"] = height;
}
BENCHMARK(EngineStep)->Unit(benchmark::kMillisecond);

void EngineOverDirect(benchmark::State& st) {
    using Clock = std::chrono::steady_clock;
    double direct = 0, withEngine = 0;
    for (auto _ : st) {
        auto w = makeDirect();
        auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) w->Step(kDt, 8, 3);
        auto t1 = Clock::now();
        w.reset();
        auto s = std::make_unique<EngineScene>();
        auto t2 = Clock::now();
        for (int i = 0; i < kSteps; ++i) s->physics->step(kDt);
        auto t3 = Clock::now();
        s.reset();
        direct += std::chrono::duration<double>(t1 - t0).count();
        withEngine += std::chrono::duration<double>(t3 - t2).count();
        st.SetIterationTime(std::chrono::duration<double>(t3 - t2 + t1 - t0).count());
    }
    double steps = double(st.iterations()) * kSteps;
    st.counters["direct_us_per_step"] = direct / steps * 1e6;
    st.counters["engine_us_per_step"] = withEngine / steps * 1e6;
    st.counters["ratio"] = direct > 0 ? withEngine / direct : 0;
}
BENCHMARK(EngineOverDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene in a runtime as a headless run has it: art loaded, no renderer, the silent
// audio output.
struct RuntimeScene {
    std::unique_ptr<eng::Runtime> rt;

    RuntimeScene() {
        eng::RuntimeOptions o;
        o.contentRoots = {KC_BENCH_DATA};
        o.scenes = {"empty.json"};
        o.persistPreferences = false;
        rt = std::make_unique<eng::Runtime>(std::move(o));
        if (!rt->start()) return;
        eng::Engine& engine = rt->engine();
        for (const Wall& wall : kWalls) {
            eng::GameObject* obj = engine.createObject("Wall");
            obj->transform().setLocalPosition({wall.x, wall.y, 0});
            obj->addComponent<eng::BoxCollider2D>()->setSize({wall.w, wall.h});
        }
        for (const Drop& p : drops()) {
            eng::GameObject* obj = engine.createObject("Ball");
            obj->transform().setLocalPosition({p.x, p.y, 0});
            obj->addComponent<eng::Rigidbody2D>();
            obj->addComponent<eng::CircleCollider2D>()->setRadius(kRadius);
        }
        rt->physics().syncNow();
    }
};

constexpr int kFrames = 600;

void RuntimeOverDirect(benchmark::State& st) {
    using Clock = std::chrono::steady_clock;
    double direct = 0, withRuntime = 0;
    float directY = 0, runtimeY = 0;
    for (auto _ : st) {
        auto w = makeDirect();
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) w->Step(kDt, 8, 3);
        auto t1 = Clock::now();
        directY = meanHeight(*w);
        w.reset();
        RuntimeScene s;
        if (!s.rt->started()) {
            st.SkipWithError(s.rt->error().c_str());
            return;
        }
        auto t2 = Clock::now();
        for (int i = 0; i < kFrames; ++i) s.rt->frame(kDt);
        auto t3 = Clock::now();
        runtimeY = meanHeight(s.rt->physics().box2d());
        direct += std::chrono::duration<double>(t1 - t0).count();
        withRuntime += std::chrono::duration<double>(t3 - t2).count();
        st.SetIterationTime(std::chrono::duration<double>(t3 - t2 + t1 - t0).count());
    }
    double frames = double(st.iterations()) * kFrames;
    st.counters["direct_us_per_frame"] = direct / frames * 1e6;
    st.counters["runtime_us_per_frame"] = withRuntime / frames * 1e6;
    st.counters["ratio"] = direct > 0 ? withRuntime / direct : 0;
    st.counters["mean_y_direct"] = directY;
    st.counters["mean_y_runtime"] = runtimeY;
}
BENCHMARK(RuntimeOverDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
