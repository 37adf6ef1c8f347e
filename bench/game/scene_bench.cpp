/*
 * Runs the game in fixed steps of 1/60 s and counts heap allocations on the way. The constructor
 * starts the runtime, play() brings it to a chosen moment by script, and measure() times the
 * frames after that. Both feed input through input_, which the runtime's input source reads during
 * a frame and which is emptied afterwards. A failed start or script sets error_, after which
 * play() refuses and measure() skips.
 */
#include "scene_bench.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/app_types.h"
#include "engine/headless/script.h"
#include "engine/sdl/desktop.h"
#include "game/game_module.h"

static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would pass for exhausted memory, so a request for 0 bytes
    // takes 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

long allocations() {
    return gAllocations.load();
}

struct SceneBench::Graphics {
    eng::HeadlessGraphics graphics;
};

SceneBench::SceneBench(std::vector<std::string> scenes, int width, int height, bool draw) {
    eng::RuntimeOptions o;
    o.contentRoots = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
    o.scenes = std::move(scenes);
    o.persistPreferences = false;
    o.width = width;
    o.height = height;
    o.game = std::make_unique<app::AppModule>();
    rt_ = std::make_unique<eng::Runtime>(std::move(o));
    if (draw) {
        graphics_ = std::make_unique<Graphics>();
        std::string err;
        // A shot far after the run opens the offscreen context without writing a picture.
        if (!graphics_->graphics.setUp(*rt_, {{1e9, "/dev/null"}}, 1.0 / 60, err))
            graphics_.reset();  // no offscreen context here: simulation alone
    }
    rt_->setInputSource([this](eng::Engine& e, double) {
        if (input_) input_(e);
        return true;
    });
    if (!rt_->start()) error_ = rt_->error();
}

SceneBench::~SceneBench() {
    // The runtime goes first, while the graphics set up on it still exist.
    rt_.reset();
    graphics_.reset();
}

bool SceneBench::play(const std::string& scriptJson) {
    if (!ok()) return false;
    std::vector<eng::ScriptStep> steps;
    try {
        steps = eng::parseScript(scriptJson, "bench script");
    } catch (const std::exception& ex) {
        error_ = ex.what();
        return false;
    }
    eng::ScriptPlayer player(std::move(steps));
    for (;;) {
        eng::ScriptPlayer::Status st = eng::ScriptPlayer::Status::Running;
        // Refers to the local st and player, so it must be dropped before play() returns.
        input_ = [&](eng::Engine& e) { st = player.beforeFrame(e, 1.0f / 60); };
        rt_->frame(1.0 / 60);
        input_ = {};
        if (st == eng::ScriptPlayer::Status::Failed) {
            error_ = player.failure();
            return false;
        }
        if (st == eng::ScriptPlayer::Status::Done) return true;
    }
}

void SceneBench::frame(const std::function<void(eng::Engine&)>& input) {
    // Copies the callable: captures too big for std::function's own storage would allocate here
    // and count in allocs/frame.
    input_ = input;
    rt_->frame(1.0 / 60);
    input_ = {};
}

void SceneBench::measure(benchmark::State& state, const std::function<void(eng::Engine&)>& input) {
    if (!ok()) {
        state.SkipWithError(error_.c_str());
        return;
    }
    // Input runs here too, so a caller's frame counter has moved on by 3 when timing starts.
    for (int i = 0; i < 3; ++i) frame(input);  // pools and lists settle
    const long before = allocations();
    long frames = 0;
    for (auto _ : state) {
        frame(input);
        ++frames;
    }
    // 30 allocations over 600 frames give 0.05.
    state.counters["allocs/frame"] = double(allocations() - before) / double(frames ? frames : 1);
}

}  // namespace bench

BENCHMARK_MAIN();
