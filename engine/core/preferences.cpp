/*
 * Keeps integers and texts in memory and stores them as one JSON object. setStorage reads the
 * bytes once and parse() feeds them through a SAX reader, which salvages whole top-level values
 * from a damaged file. Setters only change the maps and mark them dirty; save() writes everything
 * out through a temporary file. What the load found steers later saves: an unreadable store blocks
 * them until another storage is set, and damaged bytes must be copied aside before the first
 * replacement. A key lives in one of the two maps at a time.
 */
#include "engine/core/preferences.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) {
    return std::strerror(err);
}

// Writes `bytes` to `path` through a temporary of this process: flushed to disk before the
// rename makes it the file, so a kill never leaves a half-written one.
std::string writeAtomically(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::path p(path);
    // A failure here is not checked: the temporary then cannot be opened, and that is what gets
    // reported.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
#if !defined(_WIN32)
    // The temporary sits in the target's own folder because rename() cannot cross file systems.
    std::string tmp = path + "." + std::to_string(::getpid()) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return "cannot create " + tmp + ": " + errnoText(errno);
    size_t done = 0;
    // write() may take fewer bytes than asked, so the loop resumes at `done`. An interrupted call
    // is retried; a result of 0 sets no errno and is reported as a full disk.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The text is built before close and unlink, which may change errno.
            std::string why = "cannot write " + tmp + ": " + errnoText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(tmp.c_str());
            return why;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        std::string why = "cannot flush " + tmp + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return why;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = "cannot replace " + path + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return why;
    }
    // The rename is an entry in the folder, so the folder is flushed too for it to last through a
    // power cut. The new file is already in place by then, so a failure here is not reported.
    std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return "";
#else
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return "cannot write " + tmp;
    }
    fs::rename(tmp, p, ec);
    return ec ? "cannot replace " + path + ": " + ec.message() : "";
#endif
}

// Collects the top-level integer keys of a store, keeping what came before a break.
class StoreReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit StoreReader(const std::string& text) : text_(text) {}

    std::map<std::string, int> values;
    std::map<std::string, std::string> strings;
    std::vector<std::string> dropped;
    bool broken = false;
    // Offset and length of a top-level number too large for a double; npos means none was met.
    // parse() patches the text there and starts over.
    size_t overflow = std::string::npos, overflowLength = 0;

    // A value counts once the next key or the end of the object shows it was whole:
    // a file cut inside "10" must not read 1.
    bool key(string_t& k) override {
        commit();
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool number_integer(number_integer_t v) override {
        // The parser calls this for negative numbers and number_unsigned for the rest, where
        // 2147483647 fits and 2147483648 is dropped. The int made from an unfit value is not used.
        return number(v >= INT_MIN && v <= INT_MAX, int(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        return number(v <= unsigned(INT_MAX), int(v));
    }
    bool number_float(number_float_t, const string_t&) override { return other(); }
    bool null() override { return other(); }
    bool boolean(bool) override { return other(); }
    bool string(string_t& s) override {
        if (depth_ != 1) return other();
        // A text is whole once its closing quote is read; a later value of the key wins.
        pending_.reset();
        // Erasing the int keeps the key in one map: {"a": 1, "a": "x"} ends with only the text.
        values.erase(key_);
        strings[key_] = s;
        return true;
    }
    bool binary(binary_t&) override { return other(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) topIsObject_ = true;
        if (depth_ == 1) drop();
        ++depth_;
        return true;
    }
    bool end_object() override {
        // Runs before the depth falls, because commit() takes a value only at depth 1. The last
        // entry has no following key to commit it.
        commit();
        if (--depth_ == 0) ended_ = true;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 1) drop();
        if (depth_ == 0) broken = true;
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        // Error 406 is the library's out-of-range number. `position` lies past the token's start,
        // so the backward search finds it: in {"a":1e999,"b":2} that is offset 5.
        if (e.id == 406 && depth_ == 1) {
            // A number beyond a double: the parse is run again with it as a bad value.
            overflow = text_.rfind(token, position);
            overflowLength = token.size();
            if (overflow != std::string::npos) return false;
        }
        // A number that runs to the very end of a cut file may have lost digits; one
        // followed by anything at all was whole.
        bool cutInside = position >= text_.size() && !text_.empty() &&
                         std::strchr("0123456789.eE+-", text_.back()) != nullptr;
        // A file cut to {"a": 10 ends in a digit, so "a" is dropped, since it may have held 100.
        // With a space after the 10 the value is kept.
        if (pending_ && cutInside)
            dropped.push_back(key_);
        else
            commit();
        pending_.reset();
        broken = true;
        return false;
    }
    void finish() {
        // Catches input that parsed without error but is no object, such as a bare number, which
        // number() lets by.
        if (!topIsObject_ || !ended_) broken = true;
    }

private:
    bool number(bool fits, int v) {
        if (depth_ != 1) return true;
        if (!fits) return other();
        pending_ = v;
        return true;
    }
    bool other() {
        if (depth_ == 0) broken = true;
        if (depth_ == 1) drop();
        return true;
    }
    void drop() {
        dropped.push_back(key_);
        broken = true;
    }
    void commit() {
        if (pending_ && depth_ == 1) {
            values[key_] = *pending_;
            strings.erase(key_);
        }
        pending_.reset();
    }

    const std::string& text_;
    int depth_ = 0;
    std::string key_;
    std::optional<int> pending_;
    bool topIsObject_ = false, ended_ = false;
};

}  // namespace

FilePreferenceStorage::FilePreferenceStorage(std::string path) : path_(std::move(path)) {
    // Temporaries of runs killed mid-write: "<file>.tmp" and "<file>.<pid>.tmp".
    std::error_code ec;
    fs::path p(path_);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // For a store p.json the prefix is "p.json.", so p.json.tmp, p.json.123.tmp and
    // p.json.broken.123.tmp go, while p.json and p.json.broken stay. A missing folder sets ec and
    // the loop does not run.
    std::string stem = p.filename().string() + ".";
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() >= stem.size() + 3 && name.compare(0, stem.size(), stem) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0)
            fs::remove(it->path(), ec);
    }
}

PreferenceBytes FilePreferenceStorage::read() {
    PreferenceBytes out;
    std::error_code ec;
    // On POSIX systems fopen can open a folder for reading and fail only at the first read, so
    // this case is told apart first.
    if (fs::is_directory(path_, ec)) {
        out.state = PreferenceBytes::State::Unreadable;
        out.reason = "it is a folder";
        return out;
    }
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        // Not there, or a part of its folder path is a file: no store can be there yet.
        if (errno == ENOENT || errno == ENOTDIR) return out;  // Missing
        out.state = PreferenceBytes::State::Unreadable;
        out.reason = errnoText(errno);
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.bytes.append(buf, n);
    // Saved at once, since fclose may change errno.
    int err = errno;
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        out.state = PreferenceBytes::State::Unreadable;
        out.reason = errnoText(err);
        out.bytes.clear();
        return out;
    }
    out.state = PreferenceBytes::State::Found;
    return out;
}

std::string FilePreferenceStorage::write(const std::string& bytes) {
    return writeAtomically(path_, bytes);
}

std::string FilePreferenceStorage::keepBroken(const std::string& bytes, std::string& reason) {
    reason = writeAtomically(brokenPath(), bytes);
    return reason.empty() ? brokenPath() : "";
}

std::map<std::string, int> Preferences::parse(const std::string& bytes,
                                              std::vector<std::string>& dropped, bool& broken,
                                              std::map<std::string, std::string>* strings) {
    // The reader holds a reference to this copy, so the text is patched only between readers. Each
    // pass begins with a new one, and nothing gathered before an overflow is counted twice.
    std::string text = bytes;
    // Each pass turns one number beyond a double into a bad value, so that one such number
    // does not lose the keys after it. Every pass shortens the text's numbers: it ends.
    for (;;) {
        StoreReader reader(text);
        nlohmann::json::sax_parse(text, &reader);
        if (reader.overflow != std::string::npos) {
            // For {"a":1e999,"b":2} the second pass sees null, drops "a" and keeps "b" as 2.
            text.replace(reader.overflow, reader.overflowLength, "null");
            continue;
        }
        reader.finish();
        dropped = std::move(reader.dropped);
        broken = reader.broken;
        if (strings) *strings = std::move(reader.strings);
        return std::move(reader.values);
    }
}

void Preferences::setStorage(std::unique_ptr<PreferenceStorage> storage) {
    storage_ = std::move(storage);
    // Everything learnt from the previous storage goes first; changes not yet saved are lost with
    // it.
    values_.clear();
    strings_.clear();
    dirty_ = waitForChange_ = false;
    lastFailure_.clear();
    readOnlyReason_.clear();
    brokenBytes_.reset();
    if (!storage_) return;
    PreferenceBytes got = storage_->read();
    if (got.state == PreferenceBytes::State::Missing) return;
    if (got.state == PreferenceBytes::State::Unreadable) {
        readOnlyReason_ = got.reason;
        logWarning("Preference store " + storage_->describe() + " cannot be read (" + got.reason +
                   "); starting empty, and it is not written over in this run");
        return;
    }
    std::vector<std::string> dropped;
    bool broken = false;
    values_ = parse(got.bytes, dropped, broken, &strings_);
    if (!broken) return;
    // The store is not marked dirty, so the damaged file stays as it is until a value changes and
    // save() runs. The bytes as read, not the salvaged values, are what gets set aside.
    brokenBytes_ = std::move(got.bytes);
    std::string what;
    for (const std::string& k : dropped) what += (what.empty() ? "" : ", ") + ("\"" + k + "\"");
    logWarning("Preference store " + storage_->describe() + " is damaged; kept " +
               std::to_string(values_.size() + strings_.size()) + " key(s)" +
               (what.empty() ? "" : ", dropped " + what + " (no whole int or text value)") +
               "; a copy is kept beside it at the next save");
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::changed() {
    dirty_ = true;
    waitForChange_ = false;
}

void Preferences::setInt(const std::string& key, int value) {
    // Called before the check for an equal value, so writes that change nothing are reported too.
    if (onWrite) onWrite(key, value);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    // The key may have held a text; left there, it would overwrite the int in save(), which adds
    // texts last.
    strings_.erase(key);
    values_[key] = value;
    changed();
}

std::string Preferences::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? defaultValue : it->second;
}

void Preferences::setString(const std::string& key, const std::string& value) {
    if (onWriteText) onWriteText(key, value);
    auto it = strings_.find(key);
    if (it != strings_.end() && it->second == value) return;
    values_.erase(key);
    strings_[key] = value;
    changed();
}

void Preferences::deleteAll() {
    // Tested before the maps are cleared, so deleting from an empty store causes no save.
    // Listeners get the key "*" with no value, and onWriteText is not called.
    if (!values_.empty() || !strings_.empty()) changed();
    values_.clear();
    strings_.clear();
    if (onWrite) onWrite("*", std::nullopt);
}

void Preferences::save() {
    // This tests dirty_, not dirty(), so an explicit save() tries again even while dirty() is held
    // false by an earlier failure.
    if (!dirty_ || !storage_) return;
    std::string failure;
    if (!readOnlyReason_.empty()) {
        failure =
            "it could not be read at start (" + readOnlyReason_ + "), so it is not written over";
    } else if (brokenBytes_) {
        std::string why;
        std::string kept = storage_->keepBroken(*brokenBytes_, why);
        if (kept.empty())
            failure = "the damaged store could not be kept aside first: " + why;
        else {
            logMessage("Preference store: the damaged file is kept as " + kept);
            // The copy is made once: if the write below fails, the next save does not set the same
            // bytes aside again.
            brokenBytes_.reset();
        }
    }
    if (failure.empty()) {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [k, v] : values_) j[k] = v;
        for (auto& [k, v] : strings_) j[k] = v;
        failure = storage_->write(j.dump(2) + "\n");
    }
    if (failure.empty()) {
        dirty_ = waitForChange_ = false;
        lastFailure_.clear();
        return;
    }
    waitForChange_ = true;
    if (failure != lastFailure_)
        logError("Preference store " + storage_->describe() + " could not be written: " + failure +
                 " (tried again at the next change)");
    lastFailure_ = failure;
}

}  // namespace eng
