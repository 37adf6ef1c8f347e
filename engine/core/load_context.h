// What a data file's loader offers to field loaders: where we are (file and path for
// errors), the ids of the file's objects, deferred reference resolution and assets.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/type_info.h"

namespace eng {

class GameObject;
class AssetStore;

class LoadContext {
public:
    LoadContext(std::string file, AssetStore* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetStore* assets() const { return assets_; }

    [[noreturn]] void fail(const std::string& path, const std::string& expected) const {
        throw DataError(file_, path, expected);
    }

    /// Object ids of this file ("door") and of templates placed in it ("door/Handle" is
    /// reached through the object's children by name).
    void addId(const std::string& id, GameObject* obj, const std::string& path);
    GameObject* findId(const std::string& id) const;

    /// Reference fields are resolved after every object of the file exists.
    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void resolveDeferred();

    /// Resolves an object reference written in data: an id of this file, optionally
    /// followed by "/child/names", or a template file path ending in ".json".
    GameObject* resolveObject(const std::string& text, const std::string& path);

    /// Whether asset references may point at scene objects (false inside asset files).
    bool allowsObjects() const { return allowObjects_; }
    void setAllowsObjects(bool a) { allowObjects_ = a; }

private:
    std::string file_;
    AssetStore* assets_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<std::function<void()>> deferred_;
    bool allowObjects_ = true;
};

}  // namespace eng
