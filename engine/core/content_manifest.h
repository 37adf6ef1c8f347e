// The build's record of the binary content it wrote (atlas pages, the font, sounds, voices):
// each file's size and hash, in <root>/manifest.json. The decoders of those files trust
// their input, so a file that a disk or a browser cache damaged is refused here, before
// any decoder sees it. JSON files are left out: their parser refuses bad input itself.
//
// A root with a manifest checks every binary file read from it; a file it does not list is
// refused too. Roots without one (the source content folder, test data) are not checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/type_info.h"

namespace eng {

/// FNV-1a, 64 bits: fast enough for every start-up, and any cut or flipped byte changes it.
uint64_t contentHash(std::span<const uint8_t> bytes);
inline uint64_t contentHash(std::string_view bytes) {
    return contentHash({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}
/// The hash as data writes it: 16 lowercase hex digits.
std::string hashText(uint64_t hash);

class ContentManifest {
public:
    static constexpr const char* kFileName = "manifest.json";

    struct Entry {
        uint64_t size = 0;
        uint64_t hash = 0;
    };

    /// The manifest of `root`, or null when it has none. A manifest that cannot be read or
    /// parsed is kept as that error, raised for every file of the root: none can be trusted.
    static std::shared_ptr<const ContentManifest> loadFor(const std::filesystem::path& root);
    /// Parses manifest data; DataError naming `file` and the place in it.
    static ContentManifest parse(const Json& j, const std::string& file);
    /// The manifest data of `files` (content-relative paths, '/' separated).
    static Json toJson(const std::map<std::string, Entry>& files);

    const std::filesystem::path& root() const { return root_; }
    const std::map<std::string, Entry>& files() const { return files_; }

    /// Refuses `bytes`, read from `relativePath` of this root, unless they are what the build
    /// wrote: DataError naming `nameForErrors`.
    void check(std::span<const uint8_t> bytes, const std::string& relativePath,
               const std::string& nameForErrors) const;

    /// Registers a manifest for checkFile while the caller holds it (the asset store does).
    static void hold(const std::shared_ptr<const ContentManifest>& manifest);

private:
    std::filesystem::path root_;  // absolute, normalised
    std::string file_;            // the manifest's own name, for errors
    std::map<std::string, Entry> files_;
    std::optional<std::string> brokenPath_, brokenExpected_;  // a manifest that did not load
};

/// The one check of every binary content file read: when `full` lies under a content root
/// whose manifest is held, refuses bytes that are not what the build wrote. Files elsewhere
/// (tools, tests, roots without a manifest) pass unchecked.
void checkContentFile(const std::filesystem::path& full, std::span<const uint8_t> bytes,
                      const std::string& nameForErrors);
inline void checkContentFile(const std::filesystem::path& full, std::string_view bytes,
                             const std::string& nameForErrors) {
    checkContentFile(full, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                     nameForErrors);
}

}  // namespace eng
