/*
 * Checks binary content against the sizes and hashes recorded in a root's manifest. A manifest is
 * loaded with loadFor and registered with hold; checkContentFile then finds the held manifest
 * whose root contains the file and lets it compare the bytes. The registry is shared by all
 * threads under one mutex and owns nothing, so a check lasts only while someone else keeps the
 * manifest alive. A manifest that fails to load still takes part, by refusing each file under its
 * root.
 */
#include "engine/core/content_manifest.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/json_read.h"

namespace eng {

namespace fs = std::filesystem;

uint64_t contentHash(std::span<const uint8_t> bytes) {
    // The FNV-1a offset basis, which is also the result for empty input. The multiplication below
    // wraps modulo 2^64, as the hash requires.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hashText(uint64_t hash) {
    // Sixteen digits and the closing null. Zero padding keeps small hashes at the full length that
    // parseHash insists on.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

namespace {

bool parseHash(const Json& j, uint64_t& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 16) return false;
    out = 0;
    for (char c : s) {
        // Uppercase digits give -1 and are refused. For a hash ending in "1f", the last two steps
        // add 1 * 16 + 15 = 31.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        out = out << 4 | uint64_t(d);
    }
    return true;
}

// Roots compare as absolute, normalised paths: data and the command line name them either way.
fs::path normalised(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    // If the absolute path cannot be formed, the path is normalised as given.
    return (ec ? p : abs).lexically_normal();
}

// The manifests held by live asset stores. Weak: a store that goes takes its checks along.
// Atlas pages are read on worker threads, hence the lock.
std::mutex heldMutex;
std::vector<std::weak_ptr<const ContentManifest>> held;

}  // namespace

ContentManifest ContentManifest::parse(const Json& j, const std::string& file) {
    const char* filesExpected = "an object of files by path, each {\"size\": N, \"hash\": H}";
    if (!j.is_object() || !j.contains("files")) throw DataError(file, "/files", filesExpected);
    const Json& files = j["files"];
    if (!files.is_object()) throw DataError(file, "/files", filesExpected);
    ContentManifest m;
    m.file_ = file;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const std::string at = "/files/" + it.key();
        const Json& e = it.value();
        if (!e.is_object()) throw DataError(file, at, "an object with size and hash");
        Entry entry;
        if (!e.contains("size") || !integerIn(e["size"], entry.size))
            throw DataError(file, at + "/size", "a size in bytes");
        if (!e.contains("hash") || !parseHash(e["hash"], entry.hash))
            throw DataError(file, at + "/hash", "a hash of 16 lowercase hex digits");
        m.files_.emplace(it.key(), entry);
    }
    return m;
}

std::shared_ptr<const ContentManifest> ContentManifest::loadFor(const fs::path& root) {
    fs::path file = root / kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) return nullptr;
    auto m = std::make_shared<ContentManifest>();
    try {
        *m =
            parse(readJsonFile(file, file.string(), "the build's content manifest"), file.string());
    } catch (const DataError& e) {
        // Being set is what marks the manifest as broken, even when the path is an empty string.
        m->brokenPath_ = e.path();
        m->brokenExpected_ = e.expected();
    }
    // Set after the parse, whose assignment replaces the whole object and leaves root_ empty.
    m->file_ = file.string();
    m->root_ = normalised(root);
    return m;
}

Json ContentManifest::toJson(const std::map<std::string, Entry>& files) {
    Json out = Json::object();
    for (const auto& [path, e] : files) out[path] = {{"size", e.size}, {"hash", hashText(e.hash)}};
    return {{"files", out}};
}

void ContentManifest::check(std::span<const uint8_t> bytes, const std::string& relativePath,
                            const std::string& nameForErrors) const {
    // Comes before the lookup: a broken manifest has no entries, so its files would otherwise be
    // reported as unlisted.
    if (brokenPath_) throw DataError(file_, *brokenPath_, *brokenExpected_);
    auto it = files_.find(relativePath);
    if (it == files_.end())
        throw DataError(
            nameForErrors, "",
            "a file the build wrote (" + file_ + " does not list " + relativePath + ")");
    const Entry& e = it->second;
    // The size is compared first, so a cut file is refused without hashing it.
    if (bytes.size() != e.size || contentHash(bytes) != e.hash)
        throw DataError(nameForErrors, "",
                        "the file the build wrote (size " + std::to_string(e.size) + ", hash " +
                            hashText(e.hash) + "); it is damaged");
}

void ContentManifest::hold(const std::shared_ptr<const ContentManifest>& manifest) {
    std::lock_guard lock(heldMutex);
    // Clears out manifests whose owners are gone, so the list does not grow with each replaced
    // store.
    std::erase_if(held, [](const auto& w) { return w.expired(); });
    held.push_back(manifest);
}

void checkContentFile(const fs::path& full, std::span<const uint8_t> bytes,
                      const std::string& nameForErrors) {
    const fs::path file = normalised(full);
    std::shared_ptr<const ContentManifest> best;
    fs::path relative;
    {
        std::lock_guard lock(heldMutex);
        for (const auto& w : held) {
            // Takes shared ownership, so the chosen manifest stays alive after the mutex is
            // released.
            auto m = w.lock();
            if (!m) continue;
            fs::path rel = file.lexically_relative(m->root());
            // Under root /c, the file /c/voice/a.ogg gives "voice/a.ogg" and is kept, while /d/x
            // gives "../d/x" and is skipped.
            if (rel.empty() || *rel.begin() == "..") continue;
            // Nested roots: the innermost one holds the file.
            if (!best || m->root().native().size() > best->root().native().size()) {
                best = std::move(m);
                relative = std::move(rel);
            }
        }
    }
    // Runs after the lock is released, so hashing a large file does not hold up other threads. The
    // generic form uses '/' on every platform, as the manifest's keys do.
    if (best) best->check(bytes, relative.generic_string(), nameForErrors);
}

}  // namespace eng
