// kitchen-clock for the browser: the runtime on the content that the page unpacked into the
// file system before main (web/), saves in IndexedDB, and the browser's frame loop. main()
// returns at once; the game lives on in the page.
#include <emscripten.h>

#include <memory>

#include "app/app_types.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/web/browser.h"
#include "engine/web/web_audio_output.h"
#include "engine/web/web_preferences.h"

int main() {
    eng::RuntimeOptions rt;
    // Where web/pack.py puts the built content, the sources' content and the resources.
    rt.contentRoots = {"/content/built", "/content/source"};
    rt.resourceDir = "/resources";
    rt.version = KC_VERSION;
    rt.platform = eng::platform_id::Web;
    // The store is set below, on IndexedDB.
    rt.persistPreferences = false;
    rt.audioOutput = [](eng::AudioMixer& mixer) { return eng::openBrowserAudioOutput(mixer); };
    rt.game = std::make_unique<app::AppModule>();
    // A player's console shows warnings and errors only.
    eng::setStderrLevel(eng::LogLevel::Warning);
    auto runtime = std::make_unique<eng::Runtime>(std::move(rt));
    runtime->engine().prefs.setStorage(
        std::make_unique<eng::WebPreferenceStorage>("/save/preferences.json"));
    eng::runBrowser(std::move(runtime), eng::BrowserOptions{});
    return 0;
}
