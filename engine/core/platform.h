// Screen and application services. Backends fill them; the headless runner sets them from
// its options.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace eng {

struct Screen {
    int width = 1280;                // pixels
    int height = 720;                // pixels
    float dpi = 96;                  // dots per inch
    Rect safeArea{0, 0, 1280, 720};  // pixels, origin bottom-left
    int targetFrameRate = 60;
    /// Sets size and a full-screen safe area.
    void resize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, float(w), float(h)};
    }
};

/// Platform numbers as the game's data knows them.
namespace platform_id {
inline constexpr int EditorMac = 0, DesktopMac = 1, DesktopWindows = 2, EditorWindows = 7,
                     IPhone = 8, Android = 11, DesktopLinux = 13, EditorLinux = 16, Web = 100;
}

class Application {
public:
    /// The running platform (see platform_id); the web build reports Web.
    int platform = platform_id::DesktopLinux;
    /// Development mode ("--editor"): debug keys, placeholders for missing art.
    bool isEditor = false;
    /// The main pointer is a finger: a browser on a phone or tablet says so (a native phone
    /// build would too).
    bool touchScreen = false;
    std::string version;
    /// The system's locale as the backend reports it ("fr_FR.UTF-8" on a desktop, "fr-CA" in
    /// a browser), empty when none is known. What it means is the game's business.
    std::string locale;

    /// A packaged text resource ("commit", "version"), or nullopt if none.
    std::optional<std::string> textResource(const std::string& name) const;
    /// Folder holding the packaged text resources.
    std::string resourceDir;

    /// Opens an http or https address in the system browser, without a shell; anything else
    /// is refused with a warning. Returns whether the address was handed on.
    bool openURL(const std::string& url);
    /// Replaces the system opener (tests, the web backend). Receives a checked address.
    std::function<void(const std::string&)> urlOpener;

    void quit() { quitRequested = true; }
    bool quitRequested = false;

    /// Application pause and focus as reported by the backend.
    bool paused = false;
    bool focused = true;
};

/// The desktop's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
/// empty, as POSIX orders them; empty when none is.
std::string environmentLocale();

/// True for http:// and https:// addresses with a host and no control characters.
bool isWebAddress(const std::string& url);

}  // namespace eng
