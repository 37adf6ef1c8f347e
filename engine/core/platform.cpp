/*
 * Answers a game's questions to its host system: packaged texts, the locale in the environment,
 * and opening a web address. openURL runs isWebAddress before either way out, so a replacement
 * opener gets the same filtered addresses as the spawned one. Refusals come back as false or
 * nullopt.
 */
#include "engine/core/platform.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace eng {

std::optional<std::string> Application::textResource(const std::string& name) const {
    // Checked before the path is built: with dots and slashes refused, a name like "../x" cannot
    // lead out of resourceDir.
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-'))
            return std::nullopt;
    std::ifstream in(resourceDir + "/" + name + ".txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char ch : url) lower += char(std::tolower(static_cast<unsigned char>(ch)));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    // A plain space (0x20) is refused too; bytes above 0x7f pass.
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) return false;
    return true;
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        logWarning("openURL refused: only http and https addresses are opened (got \"" + url +
                   "\")");
        return false;
    }
    if (urlOpener) {
        urlOpener(url);
        return true;
    }
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    // The address goes to the opener as one argument: no shell sees it.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        logWarning("openURL: no system opener (xdg-open) found");
        return false;
    }
    // The opener has started; whether a page opened is not known here.
    return true;
#else
    return false;
#endif
}

}  // namespace eng
