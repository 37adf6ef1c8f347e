// Start-up and memory of the game (its module, its content), the figures a player and the
// download budget feel:
//
//   HeadlessStartToFirstFrame   a runtime with the game, from nothing to its first frame, no GL
//   OffscreenStartToFirstFrame  the same with an offscreen GL context; the first frame drawn
//   WindowStartToFirstPresent   in a window, the first frame swapped (needs a display, e.g.
//                               xvfb-run; skipped without one)
//   HeadlessGamePeakMemory     peak RSS of `kitchen-clock --headless --script game_won.json`
//                               (the whole game won, from the title back into the kitchen),
//                               with a screenshot at 12 s, and of the first slice alone
//                               (builds/slice.json, scripts/slice.json; target: at most 20 MB)
//   WindowPeakMemory            peak RSS of the game in a window for 120 frames against a bare
//                               SDL window with its GLES2 context in the same run (target: at
//                               most 1.3 times the bare window); for reference also a window
//                               that draws one textured quad, the driver's cost of drawing
//                               anything at all (llvmpipe compiles its shaders then)
//
// Peak memory is measured in child processes (this program run again with --child, or the
// game itself), read from wait4's resource usage.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/sdl_window.h"
#include "game/game_module.h"

namespace {

using Clock = std::chrono::steady_clock;

eng::RuntimeOptions gameOptions() {
    eng::RuntimeOptions o;
    o.contentRoots = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
    o.persistPreferences = false;
    o.game = std::make_unique<kc::GameModule>();
    return o;
}

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

void HeadlessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto rt = std::make_unique<eng::Runtime>(gameOptions());
        if (!rt->start()) {
            state.SkipWithError(rt->error().c_str());
            return;
        }
        rt->frame(1.0 / 50);
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void OffscreenStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto rt = std::make_unique<eng::Runtime>(gameOptions());
        auto g = std::make_unique<eng::HeadlessGraphics>();
        std::string err;
        // A shot far after the run opens the offscreen context without writing a picture.
        if (!g->setUp(*rt, {{1e9, "/dev/null"}}, 1.0 / 50, err) || !rt->start()) {
            state.SkipWithError(err.empty() ? rt->error().c_str() : err.c_str());
            return;
        }
        rt->frame(1.0 / 50);
        rt->render()->renderer()->finish();  // on screen once the GPU is done
        state.PauseTiming();
        rt.reset();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OffscreenStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The game in a window for `frames` frames; returns 0 when it ran.
int runWindowGame(int frames, double* firstPresentSeconds) {
    const auto t0 = Clock::now();
    auto rt = std::make_unique<eng::Runtime>(gameOptions());
    eng::WindowOptions wo;
    wo.vsync = false;
    std::string err;
    auto window = eng::SdlWindow::open(wo, err);
    if (!window) return 1;
    auto gl = eng::GlRenderer::create(err);
    if (!gl) return 1;
    rt->attachRenderer(gl.get());
    if (!rt->start()) return 1;
    for (int i = 0; i < frames; ++i) {
        rt->frame(1.0 / 60);
        window->swap();
        if (i == 0 && firstPresentSeconds) {
            gl->finish();
            *firstPresentSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        }
    }
    rt->attachRenderer(nullptr);
    return 0;
}

// The floor: an SDL window and its GLES2 context, cleared and swapped `frames` times (a
// context that never draws has not made its buffers yet).
int runBareWindow(int frames) {
    eng::WindowOptions wo;
    wo.vsync = false;
    std::string err;
    auto window = eng::SdlWindow::open(wo, err);
    if (!window) return 1;
    for (int i = 0; i < frames; ++i) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window->swap();
    }
    glFinish();
    return 0;
}

// The floor plus what drawing anything costs the driver: one textured quad, drawn
// `frames` times.
int runDrawingWindow(int frames) {
    eng::WindowOptions wo;
    wo.vsync = false;
    std::string err;
    auto window = eng::SdlWindow::open(wo, err);
    if (!window) return 1;
    auto gl = eng::GlRenderer::create(err);
    if (!gl) return 1;
    eng::Bitmap white(1, 1);
    white.pixels = {255, 255, 255, 255};
    eng::DrawState st{gl->createTexture(white), eng::ShaderId::Sprite, eng::MaskInteraction::None,
                      1};
    eng::DrawList list;
    auto v = list.addQuad({0, 0, 0}, st);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        v[size_t(i)].x = corners[i][0], v[size_t(i)].y = corners[i][1];
        v[size_t(i)].u = corners[i][0] + 0.5f, v[size_t(i)].v = corners[i][1] + 0.5f;
        v[size_t(i)].rgba = 0xffffffffu;
    }
    list.finish();
    eng::RenderPass pass;
    pass.viewport = {0, 0, wo.width, wo.height};
    pass.viewProjection = eng::Mat4::ortho(-1, 1, -1, 1, -1, 1);
    for (int i = 0; i < frames; ++i) {
        gl->beginFrame(wo.width, wo.height);
        gl->drawPass(pass, list);
        window->swap();
    }
    gl->finish();
    return 0;
}

void WindowStartToFirstPresent(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (runWindowGame(1, &seconds) != 0) {
            state.SkipWithError("the window or the game did not open");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(WindowStartToFirstPresent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs a program to its end and waits for it; its peak resident memory in MB, or -1 when it
// failed. A child keeps the high-water mark of the process it was forked from, so this runs
// in a fresh small process (this program again, with --child measure).
double measureChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The game's log lines are not the benchmark's.
        if (std::FILE* f = std::freopen("/dev/null", "w", stderr)) (void)f;
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return double(ru.ru_maxrss) / 1024.0;
}

std::string selfPath();

double peakMegabytes(const std::vector<std::string>& args) {
    std::vector<std::string> measured{selfPath(), "--child", "measure"};
    measured.insert(measured.end(), args.begin(), args.end());
    const std::string out = "/tmp/kc_bench_peak_" + std::to_string(getpid());
    measured.insert(measured.begin() + 3, out);
    std::remove(out.c_str());
    if (measureChild(measured) < 0) return -1;
    double mb = -1;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(f, "%lf", &mb) != 1) mb = -1;
        std::fclose(f);
    }
    std::remove(out.c_str());
    return mb;
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

void HeadlessGamePeakMemory(benchmark::State& state) {
    const std::string prefs = "/tmp/kc_bench_startup_prefs_" + std::to_string(getpid()) + ".json";
    const std::string script = std::string(KC_SOURCE_CONTENT) + "/scripts/game_won.json";
    const std::string shot = "/tmp/kc_bench_startup_" + std::to_string(getpid()) + ".png";
    const std::string sliceScript = std::string(KC_SOURCE_CONTENT) + "/scripts/slice.json";
    double headless = 0, offscreen = 0, slice = 0;
    for (auto _ : state) {
        headless = peakMegabytes({KC_GAME_EXE, "--headless", "--script", script, "--prefs", prefs});
        offscreen = peakMegabytes({KC_GAME_EXE, "--headless", "--script", script, "--prefs", prefs,
                                   "--screenshot", "12:" + shot});
        slice = peakMegabytes({KC_GAME_EXE, "--headless", "--build-list", "builds/slice.json",
                               "--script", sliceScript, "--prefs", prefs});
        if (headless < 0 || offscreen < 0 || slice < 0) {
            state.SkipWithError("the slice did not run through");
            break;
        }
    }
    std::remove(prefs.c_str());
    std::remove(shot.c_str());
    state.counters["peak_MB"] = headless;
    state.counters["with_screenshot_peak_MB"] = offscreen;
    state.counters["slice_peak_MB"] = slice;
}
BENCHMARK(HeadlessGamePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void WindowPeakMemory(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    double game = 0, bare = 0, drawing = 0;
    for (auto _ : state) {
        bare = peakMegabytes({selfPath(), "--child", "bare-window"});
        game = peakMegabytes({selfPath(), "--child", "window-game"});
        drawing = peakMegabytes({selfPath(), "--child", "drawing-window"});
        if (game < 0 || bare < 0 || drawing < 0) {
            state.SkipWithError("a window did not open");
            return;
        }
    }
    state.counters["game_peak_MB"] = game;
    state.counters["bare_window_peak_MB"] = bare;
    state.counters["ratio"] = bare > 0 ? game / bare : 0;
    state.counters["drawing_window_peak_MB"] = drawing;
}
BENCHMARK(WindowPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // --child measure OUT PROGRAM ARGS...: runs PROGRAM, writes its peak memory in MB to OUT.
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0 && !std::strcmp(argv[2], "measure")) {
        double mb = measureChild(std::vector<std::string>(argv + 4, argv + argc));
        std::FILE* f = std::fopen(argv[3], "w");
        if (!f) return 1;
        std::fprintf(f, "%f\n", mb);
        std::fclose(f);
        return mb < 0 ? 1 : 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "window-game") == 0) return runWindowGame(120, nullptr);
        if (std::strcmp(argv[2], "bare-window") == 0) return runBareWindow(120);
        if (std::strcmp(argv[2], "drawing-window") == 0) return runDrawingWindow(120);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
