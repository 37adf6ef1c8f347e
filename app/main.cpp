// kitchen-clock: the game. With --headless it runs without a window (tests, scripted play,
// inspection); otherwise it opens the desktop window. Either way: the options, one runtime,
// and the loop that drives its frames.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_types.h"
#include "app/data_paths.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/core/log.h"
#include "engine/headless/runner.h"
#include "engine/render/screenshot.h"
#include "engine/runtime/runtime.h"
#ifndef __EMSCRIPTEN__
#include "engine/audio/sdl/sdl_audio_output.h"
#include "engine/sdl/desktop.h"
#endif

namespace {

// Exit code of a command line the game cannot use.
constexpr int kUsageError = 2;

// Returns the exit code as well as printing, so main can refuse a bad option in one return
// statement.
int usageError(const std::string& message) {
    std::fprintf(stderr, "kitchen-clock: %s (see --help)\n", message.c_str());
    return kUsageError;
}

}  // namespace

// Options land in two structs: rt says how the runtime is built, run how the headless loop is
// driven. Values that need checking go through locals first, and every check comes before the
// runtime is made, so a bad value costs no start-up.
int main(int argc, char** argv) {
    eng::RunOptions run;
    eng::RuntimeOptions rt;
    bool headless = false;
    std::string audioOut, size, safeArea, shotDir;
    float dpi = 0;
    std::vector<std::string> contentDirs, shotTexts;

    CLI::App cli("Kitchen Clock, a cooking game for small children.", "kitchen-clock");
    cli.set_version_flag("--version", std::string(KC_VERSION));
    cli.add_flag("--headless", headless, "run without a window, with a fixed frame time");
    cli.add_option("--script", run.scriptPath, "play a JSON script of steps (headless)");
    cli.add_option("--trace", run.tracePath, "write a trace of JSON lines (headless)");
    cli.add_flag("--inspect", run.inspect,
                 "print the open scenes' objects (after the first frame, or at the script's end)");
    cli.add_option("--seed", rt.seed, "seed of the random numbers (default 1)");
    cli.add_option("--frame-time", run.frameTime, "seconds per headless frame (default 1/60)");
    cli.add_option("--seconds", run.seconds, "headless run length without a script (default 10)");
    cli.add_option("--size", size, "screen size in pixels, WxH (default 1280x720)");
    cli.add_option("--dpi", dpi,
                   "screen density in dots per inch instead of the platform's (0: the "
                   "platform reports none)");
    cli.add_option("--safe-area", safeArea,
                   "the screen's safe area in pixels from the bottom-left corner, X,Y,W,H "
                   "(default: the whole screen)");
    cli.add_option("--screenshot", shotTexts,
                   "headless: write the frame at T seconds to a PNG, T:FILE (repeatable; after "
                   "the run's end: its last frame)");
    cli.add_option("--shots", shotDir,
                   "headless: folder for the script's \"shot\" steps, one NAME.png each");
    cli.add_option("--content", contentDirs,
                   "content folder (repeatable; default: the build's and the source's)");
    cli.add_option("--build-list", rt.buildList,
                   "content-relative build list (default build.json)");
    cli.add_option("--prefs", rt.prefsPath, "preference file (default: the user's data folder)");
    cli.add_option("--audio-out", audioOut,
                   "write what the run sounded like as a WAV file (headless)");
    cli.add_option("--locale", rt.locale,
                   "the system's locale for this run, e.g. fr_FR.UTF-8 (default: a window "
                   "follows LC_ALL, LC_MESSAGES, LANG; headless runs have none: English)");
    cli.add_flag("--editor", rt.editor, "development mode");
    // CLI11 reports --help and --version by throwing. Both exceptions derive from CLI::ParseError,
    // so their handlers must stand before that one; otherwise asking for help would end as a usage
    // error instead of with 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::puts(KC_VERSION);
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }

    // An empty text means the option was not given and keeps the default size. Both numbers must
    // be read and lie in 1 to 16384: "1280" alone yields one conversion and is refused, as is
    // "0x720".
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &rt.width, &rt.height) != 2 ||
                          rt.width <= 0 || rt.height <= 0 || rt.width > 16384 || rt.height > 16384))
        return usageError("--size takes WIDTHxHEIGHT, e.g. 1280x720");
    // Asks whether the option was given instead of looking at the value, because 0 is a meaningful
    // density here and also what dpi starts with.
    if (cli.count("--dpi")) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(dpi >= 0 && dpi <= 10000)) return usageError("--dpi takes dots per inch, 0 to 10000");
        rt.dpi = dpi;
    }
    // Must come after --size is read, since the rectangle is checked against the final width and
    // height.
    if (!safeArea.empty()) {
        eng::Rect r;
        char end = 0;
        // The extra %c catches trailing text: "0,0,10,10x" makes five conversions, not four, and
        // is refused. Touching the edge is allowed: at 1280x720, 80,0,1200,720 ends at 80 + 1200 =
        // 1280 and passes, while an X of 81 does not.
        if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f%c", &r.x, &r.y, &r.w, &r.h, &end) != 4 ||
            !(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= rt.width &&
              r.y + r.h <= rt.height))
            return usageError(
                "--safe-area takes X,Y,W,H in pixels inside the screen, e.g. "
                "80,0,1200,720");
        rt.safeArea = r;
    }
    // Zero would never advance the time, so the range is open at that end; NaN fails the test as
    // well.
    if (!(run.frameTime > 0 && run.frameTime <= 1))
        return usageError("--frame-time takes seconds in (0, 1]");
    // Requests are all parsed here, before any frame runs, so a mistake in the last one does not
    // waste a run.
    std::vector<eng::ScreenshotRequest> shots;
    for (const std::string& text : shotTexts) {
        eng::ScreenshotRequest shot;
        std::string why;
        if (!eng::parseScreenshotRequest(text, shot, why)) return usageError(why);
        shots.push_back(shot);
    }

    // A player sees warnings and errors only; timings and device details are for --editor.
    if (!headless && !rt.editor) eng::setStderrLevel(eng::LogLevel::Warning);

    // Needed even when --content is given, because the resource folder comes from here too. The
    // --content folders replace the default roots as a whole; they are not added to them.
    const app::DataPaths data =
        app::findDataPaths(KC_BUILD_CONTENT, KC_SOURCE_CONTENT, KC_RESOURCE_DIR);
    rt.contentRoots = contentDirs.empty() ? data.contentRoots : contentDirs;
    rt.version = KC_VERSION;
    rt.resourceDir = data.resourceDir;
    rt.game = std::make_unique<app::AppModule>();
    if (headless)
        rt.audioOutput = [audioOut](eng::AudioMixer& mixer) {
            // The path was captured by copy, so the factory does not depend on main's local.
            return std::make_unique<eng::HeadlessAudioOutput>(mixer, audioOut);
        };
#ifndef __EMSCRIPTEN__
    else
        rt.audioOutput = [](eng::AudioMixer& mixer) { return eng::openDesktopAudioOutput(mixer); };
#endif
    // On the heap: the runtime outlives any stack a platform's main loop keeps.
    auto runtime = std::make_unique<eng::Runtime>(std::move(rt));

#ifdef __EMSCRIPTEN__
    // Under node (measuring wasm against native): headless only, without screenshots.
    if (!headless || !shots.empty())
        return usageError("under node only --headless runs, without --screenshot");
#else
    // The options were moved into the runtime above, so the window size is read back from there
    // and no longer from rt.
    if (!headless) {
        eng::DesktopOptions d;
        d.window.width = runtime->options().width;
        d.window.height = runtime->options().height;
        return eng::runDesktop(*runtime, d);
    }

    // Declared after the runtime and therefore destroyed before it.
    eng::HeadlessGraphics graphics;
    std::string error;
    if (!shotDir.empty()) {
        std::error_code ec;
        // A folder that already exists is no error, and missing parents are made along the way.
        std::filesystem::create_directories(shotDir, ec);
        if (ec) return usageError("--shots: cannot make the folder " + shotDir);
        // A step named "done" goes to done.png in the folder. The callback holds graphics by
        // reference, so graphics must stay declared before the runner that triggers it.
        run.onShot = [&graphics, shotDir](const std::string& name) {
            graphics.takeNext((std::filesystem::path(shotDir) / (name + ".png")).string());
        };
    }
    // The last argument announces shots that the script will ask for by name; they are not in the
    // list, which may be empty.
    if (!graphics.setUp(*runtime, shots, run.frameTime, error, !shotDir.empty())) {
        std::fprintf(stderr, "kitchen-clock: %s\n", error.c_str());
        return 1;
    }
    // Without a script the run lasts until the last screenshot (unless --seconds says more).
    if (!shots.empty() && run.scriptPath.empty())
        run.seconds = std::max(run.seconds, graphics.latestShotTime() + run.frameTime);
#endif
    // Made once run is complete, with onShot and the length settled. With the default 10 seconds
    // and no script, a screenshot at 12 s has by now raised the length to about 12.017 s, one
    // frame of 1/60 s past the shot.
    eng::HeadlessRunner runner(*runtime, run);
    int code = runner.run();
    // A failed run is reported but does not return yet, so that the screenshots below are still
    // finished and their failures listed.
    if (code != eng::RunOk) std::fprintf(stderr, "kitchen-clock: %s\n", runner.error().c_str());
#ifdef __EMSCRIPTEN__
    return code;
#else
    // Comes after the loop because a request may lie beyond the run's end and then takes the last
    // frame; the failure list is read only after this.
    graphics.finish(runtime->engine());
    for (const std::string& f : graphics.failures())
        std::fprintf(stderr, "kitchen-clock: screenshot %s\n", f.c_str());
    // A failed screenshot turns a successful run into 1, but a run that failed by itself keeps its
    // own code, which tells more.
    return code == eng::RunOk && !graphics.failures().empty() ? 1 : code;
#endif
}
