// Assets: shared, read-mostly data (recipe steps, sound definitions, controllers, clips).
// An asset is written in its own JSON file or inline where a field refers to it; a file is
// loaded once per store and shared. Assets never refer to scene objects.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_manifest.h"
#include "engine/core/load_context.h"
#include "engine/core/type_info.h"

namespace eng {

class Asset {
public:
    virtual ~Asset() = default;
    /// File stem for file assets ("1.carotte_peel"), the "name" key for inline ones.
    std::string name;
    /// Content-relative path of the file, empty for inline assets.
    std::string path;
    virtual const TypeInfo& typeInfo() const = 0;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

/// Types that load from a non-JSON file (clips, pictures) provide loadFile below; those that
/// can stand in for a missing file also provide
///   static std::shared_ptr<T> loadMissingFile(const std::string& path);
/// Types that load from a non-JSON file (clips, pictures) provide
///   static std::shared_ptr<T> loadFile(const std::string& fullPath, const std::string& path,
///                                      LoadContext& ctx, const std::string& jsonPath);
template <class T>
concept FileAsset = requires(const std::string& s, LoadContext& c) {
    {T::loadFile(s, s, c, s)};
};

/// Finds content files and caches loaded assets by path.
class AssetStore {
public:
    /// Folders searched in order for a content-relative path (generated content first).
    /// The manifest of each root that has one is held: binary files read from it are checked.
    void setRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    /// The full path of a content-relative path, or empty if no root has it.
    std::filesystem::path resolve(const std::string& path) const;

    /// Reads and parses a JSON file (comments allowed); DataError naming the file on failure.
    Json readJson(const std::string& path) const;

    /// A reference written in data: a path string, or an inline object.
    template <class T>
    std::shared_ptr<T> loadRef(const Json& j, LoadContext& ctx, const std::string& jpath);
    /// Loads (or returns the cached) asset file.
    template <class T>
    std::shared_ptr<T> load(const std::string& path);

    void clear() { cache_.clear(); }

private:
    template <class T>
    std::shared_ptr<T> parseInline(const Json& j, LoadContext& ctx, const std::string& jpath);

    std::vector<std::filesystem::path> roots_;
    std::vector<std::shared_ptr<const ContentManifest>> manifests_;
    std::map<std::string, std::shared_ptr<void>> cache_;
};

std::string fileStem(const std::string& path);

template <class T>
std::shared_ptr<T> AssetStore::parseInline(const Json& j, LoadContext& ctx,
                                           const std::string& jpath) {
    if (!j.is_object()) ctx.fail(jpath, "an asset path or an inline asset object");
    auto a = std::make_shared<T>();
    bool objects = ctx.allowsObjects();
    ctx.setAllowsObjects(false);
    a->typeInfo().loadFields(j, a.get(), ctx, jpath, {"type", "name"});
    ctx.setAllowsObjects(objects);
    if (j.contains("name") && j["name"].is_string()) a->name = j["name"].get<std::string>();
    return a;
}

template <class T>
std::shared_ptr<T> AssetStore::load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    auto full = resolve(path);
    LoadContext ctx(path, this);
    std::shared_ptr<T> a;
    if (full.empty()) {
        // Types that can stand in for a missing file (a silent clip) log and go on.
        if constexpr (requires { T::loadMissingFile(path); })
            a = T::loadMissingFile(path);
        else
            throw DataError(path, "", "an existing content file");
    } else if constexpr (FileAsset<T>) {
        a = T::loadFile(full.string(), path, ctx, "");
    } else {
        a = parseInline<T>(readJson(path), ctx, "");
    }
    a->name = fileStem(path);
    a->path = path;
    cache_[path] = a;
    return a;
}

template <class T>
std::shared_ptr<T> AssetStore::loadRef(const Json& j, LoadContext& ctx, const std::string& jpath) {
    if (j.is_string()) {
        try {
            return load<T>(j.get<std::string>());
        } catch (const DataError& e) {
            if (e.file() == j.get<std::string>() && e.path().empty())
                ctx.fail(jpath,
                         "an existing asset file, not \"" + e.file() + "\" (" + e.expected() + ")");
            throw;
        }
    }
    return parseInline<T>(j, ctx, jpath);
}

}  // namespace eng

/// Declares the type description hooks of an asset class.
#define KC_ASSET(T)                                    \
public:                                                \
    static const char* staticTypeName() {              \
        return #T;                                     \
    }                                                  \
    const ::eng::TypeInfo& typeInfo() const override { \
        return ::eng::assetTypeInfo<T>();              \
    }                                                  \
                                                       \
private:

namespace eng {
template <class T>
void describeInto(TypeInfo& info);
template <class T>
TypeInfo& assetTypeInfo();

/// Makes asset types known by name (a library's register function).
template <class... T>
void registerAssets(TypeRegistry& registry) {
    (registry.add(&assetTypeInfo<T>()), ...);
}

template <class T>
TypeInfo& assetTypeInfo() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = T::staticTypeName();
        i.kind = TypeKind::Asset;
        i.create = []() -> void* { return new T(); };
        i.destroy = [](void* p) { delete static_cast<T*>(p); };
        describeInto<T>(i);
        return i;
    }();
    return info;
}
}  // namespace eng
