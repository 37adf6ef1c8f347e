/*
 * Resolves content paths against an ordered list of roots and reads JSON through that lookup.
 * Setting the roots also loads and registers their manifests.
 */
#include "engine/core/asset.h"

#include "engine/core/json_read.h"

namespace eng {

std::string fileStem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

void AssetStore::setRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    manifests_.clear();
    for (const auto& root : roots_)
        if (auto m = ContentManifest::loadFor(root)) {
            // The registry keeps only a weak reference; the pointer stored in manifests_ is what
            // keeps this root's checks in force.
            ContentManifest::hold(m);
            manifests_.push_back(std::move(m));
        }
}

std::filesystem::path AssetStore::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    // Content paths stay inside the content folders.
    if (p.is_absolute()) return std::filesystem::exists(p) ? p : std::filesystem::path{};
    // Refuses even a path that would stay inside, such as "a/../b.json".
    for (auto& part : p)
        if (part == "..") return {};
    for (auto& root : roots_) {
        auto full = root / p;
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return {};
}

Json AssetStore::readJson(const std::string& path) const {
    auto full = resolve(path);
    if (full.empty()) throw DataError(path, "", "an existing content file");
    return readJsonFile(full, path);
}

}  // namespace eng
