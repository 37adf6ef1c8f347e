/*
 * Sends each line to stderr, if that is on and the level is high enough, and then to every
 * registered sink whatever the level. The sink list, the id counter and the stderr settings are
 * shared by the whole process.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

namespace eng {
namespace {
struct SinkEntry {
    int id;
    LogSink sink;
};
// Built on first use, so a sink can be added even while other globals are still being initialised.
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
int nextSinkId = 1;
bool toStderr = true;
LogLevel stderrLevel = LogLevel::Message;
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void log(LogLevel level, std::string_view text) {
    // Relies on LogLevel being declared from least to most severe.
    if (toStderr && level >= stderrLevel) {
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    }
    // Copy so a sink may add or remove sinks while it runs.
    auto copy = sinks();
    // A sink removed during this loop still receives the current line, and one added starts with
    // the next.
    for (auto& e : copy) e.sink(level, text);
}

int addLogSink(LogSink sink) {
    sinks().push_back({nextSinkId, std::move(sink)});
    return nextSinkId++;
}

void removeLogSink(int id) {
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->id == id) {
            s.erase(it);
            return;
        }
}

void setLogToStderr(bool on) {
    toStderr = on;
}
void setStderrLevel(LogLevel minimum) {
    stderrLevel = minimum;
}

}  // namespace eng
