// The engine log: messages, warnings and errors. Sinks are called synchronously on the
// thread that logs (the frame thread, except the audio backend's one start-up line).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Message, Warning, Error };

const char* logLevelName(LogLevel level);

/// Writes one line to every sink. The default sink prints to stderr.
void log(LogLevel level, std::string_view text);
inline void logMessage(std::string_view text) {
    log(LogLevel::Message, text);
}
inline void logWarning(std::string_view text) {
    log(LogLevel::Warning, text);
}
inline void logError(std::string_view text) {
    log(LogLevel::Error, text);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Adds a sink; returns its id for removeLogSink. Sinks live until removed.
int addLogSink(LogSink sink);
void removeLogSink(int id);
/// Turns the stderr sink on or off (tests and the headless runner may want quiet runs).
void setLogToStderr(bool on);
/// Messages below this level are not printed to stderr (they still reach sinks).
void setStderrLevel(LogLevel minimum);

}  // namespace eng
