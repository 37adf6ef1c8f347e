// Collects log lines of a level and above while it lives, and keeps them off stderr.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace test {

class LogCapture {
public:
    explicit LogCapture(eng::LogLevel minimum = eng::LogLevel::Warning) {
        eng::setLogToStderr(false);
        id_ = eng::addLogSink([this, minimum](eng::LogLevel level, std::string_view text) {
            if (level >= minimum) lines.emplace_back(text);
        });
    }
    ~LogCapture() {
        eng::removeLogSink(id_);
        eng::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines that contain `part`.
    size_t count(std::string_view part) const {
        return size_t(std::count_if(lines.begin(), lines.end(), [part](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace test
