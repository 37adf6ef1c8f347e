// The key-value preference store. Values are integers or short texts (a chosen language).
// Writes reach the disk at the end
// of the frame in which they were made (or at once with save()): the file is replaced
// atomically, so a crash right after a frame never leaves a half-written store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// What reading the store found.
struct PreferenceBytes {
    enum class State {
        Found,      // `bytes` hold the store
        Missing,    // no store yet (a first run)
        Unreadable  // it is there but cannot be read (permissions, a folder): never replaced
    };
    State state = State::Missing;
    std::string bytes;
    std::string reason;  // why it is unreadable
};

/// Where the store's bytes live: a file on desktop, something else on the web.
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    virtual PreferenceBytes read() = 0;
    /// Replaces the stored bytes as a whole; empty on success, else the reason.
    virtual std::string write(const std::string& bytes) = 0;
    /// Keeps a copy of the bytes of a broken store beside it (for a parent to send); returns
    /// where, or empty with `reason` set when it could not.
    virtual std::string keepBroken(const std::string& bytes, std::string& reason) = 0;
    virtual std::string describe() const = 0;
};

/// A file replaced by write-to-temporary, flush, rename. Temporaries are named after the
/// process (two runs at once never share one); those left by killed runs go at start.
class FilePreferenceStorage : public PreferenceStorage {
public:
    explicit FilePreferenceStorage(std::string path);
    PreferenceBytes read() override;
    std::string write(const std::string& bytes) override;
    std::string keepBroken(const std::string& bytes, std::string& reason) override;
    std::string describe() const override { return path_; }
    /// The copy of a broken store: "<file>.broken".
    std::string brokenPath() const { return path_ + ".broken"; }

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
    /// Reads the store. A missing one is empty. From a broken one (not JSON, truncated, a
    /// value that is no int) every valid key is kept, one warning names what was dropped,
    /// and a copy is kept beside it before it is ever replaced. An unreadable one reads
    /// empty and is never written over in this run.
    void setStorage(std::unique_ptr<PreferenceStorage> storage);

    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    /// A text value; a key holding an int reads as the default, and the other way round.
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const {
        return values_.count(key) > 0 || strings_.count(key) > 0;
    }
    void deleteAll();
    /// Writes now if anything changed since the last save. A failure is logged once per
    /// reason; the next change tries again.
    void save();
    /// Whether the end of the frame should save: a change not yet written nor failed.
    bool dirty() const { return dirty_ && !waitForChange_; }
    const std::map<std::string, int>& values() const { return values_; }
    const std::map<std::string, std::string>& strings() const { return strings_; }

    /// Called for each write (the headless trace records them); text writes call onWriteText.
    std::function<void(const std::string& key, std::optional<int> value)> onWrite;
    std::function<void(const std::string& key, const std::string& value)> onWriteText;

    /// Reads a store's bytes: every top-level key with an int value, in order (and, into
    /// `strings` when given, those with a text value); the keys that were dropped (bad
    /// values, or text beyond a break) go to `dropped`, and `broken` says whether the bytes
    /// were anything but a clean store.
    static std::map<std::string, int> parse(const std::string& bytes,
                                            std::vector<std::string>& dropped, bool& broken,
                                            std::map<std::string, std::string>* strings = nullptr);

private:
    void changed();

    std::unique_ptr<PreferenceStorage> storage_;
    std::map<std::string, int> values_;
    std::map<std::string, std::string> strings_;
    bool dirty_ = false;
    bool waitForChange_ = false;              // the last save failed: try again at the next change
    std::string lastFailure_;                 // logged once
    std::string readOnlyReason_;              // the store could not be read: it is never replaced
    std::optional<std::string> brokenBytes_;  // to keep aside before the first replacement
};

}  // namespace eng
