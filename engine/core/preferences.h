// The key-value preference store. Values are integers. Writes reach the disk at the end
// of the frame in which they were made (or at once with save()): the file is replaced
// atomically, so a crash right after a frame never leaves a half-written store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {

/// Where the store's bytes live: a file on desktop, something else on the web.
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    virtual std::optional<std::string> read() = 0;
    /// Replaces the stored bytes as a whole; false on failure (logged by the caller).
    virtual bool write(const std::string& bytes) = 0;
    virtual std::string describe() const = 0;
};

/// A file replaced by write-to-temporary, flush, rename.
class FilePreferenceStorage : public PreferenceStorage {
public:
    explicit FilePreferenceStorage(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> read() override;
    bool write(const std::string& bytes) override;
    std::string describe() const override { return path_; }

private:
    std::string path_;
};

/// The user's data folder for the game: $XDG_DATA_HOME/kitchen-clock, else
/// ~/.local/share/kitchen-clock.
std::string defaultPreferencePath();

class Preferences {
public:
    Preferences() = default;
    explicit Preferences(std::unique_ptr<PreferenceStorage> storage) {
        setStorage(std::move(storage));
    }
    /// Reads the store; a missing file is empty, a corrupt one is empty with one warning.
    void setStorage(std::unique_ptr<PreferenceStorage> storage);

    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteAll();
    /// Writes now if anything changed since the last save.
    void save();
    bool dirty() const { return dirty_; }
    const std::map<std::string, int>& values() const { return values_; }

    /// Called for each write (the headless trace records them).
    std::function<void(const std::string& key, std::optional<int> value)> onWrite;

private:
    std::unique_ptr<PreferenceStorage> storage_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
};

}  // namespace eng
