#include "engine/core/preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {

std::string defaultPreferencePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    return base + "/kitchen-clock/preferences.json";
}

std::optional<std::string> FilePreferenceStorage::read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FilePreferenceStorage::write(const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path_);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::string tmp = path_ + ".tmp";
#if !defined(_WIN32)
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    // The bytes must be on disk before the rename makes them the store.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return false;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return false;
    std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
#else
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return false;
    }
    fs::rename(tmp, p, ec);
    return !ec;
#endif
}

void Preferences::setStorage(std::unique_ptr<PreferenceStorage> storage) {
    storage_ = std::move(storage);
    values_.clear();
    dirty_ = false;
    if (!storage_) return;
    auto bytes = storage_->read();
    if (!bytes) return;
    auto j = nlohmann::json::parse(*bytes, nullptr, false);
    bool ok = j.is_object();
    if (ok) {
        for (auto& [k, v] : j.items()) {
            if (!v.is_number_integer()) {
                ok = false;
                break;
            }
            values_[k] = v.get<int>();
        }
    }
    if (!ok) {
        values_.clear();
        logWarning("Preference store " + storage_->describe() +
                   " is unreadable; starting empty (it is replaced at the next save)");
    }
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::setInt(const std::string& key, int value) {
    if (onWrite) onWrite(key, value);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

void Preferences::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
    if (onWrite) onWrite("*", std::nullopt);
}

void Preferences::save() {
    if (!dirty_ || !storage_) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    if (storage_->write(j.dump(2) + "\n"))
        dirty_ = false;
    else
        logError("Preference store " + storage_->describe() + " could not be written");
}

}  // namespace eng
