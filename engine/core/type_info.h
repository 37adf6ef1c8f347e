// Type descriptions: each component, asset or data struct lists its fields once, in a
// static `describe(eng::Fields<T>&)`. Configuration fields load from data; state fields are
// what the code sets while running, refused in data. Both are copied from a template
// (remapping references into the copy) and printed for --inspect.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;
class Object;
class Component;
class LoadContext;

/// Old object -> its copy, for the references inside a copied hierarchy.
using Remap = std::unordered_map<const Object*, Object*>;

struct FieldInfo {
    std::string name;
    std::function<void(const Json&, void* obj, LoadContext&, const std::string& path)> load;
    std::function<Json(const void* obj)> save;
    std::function<void(const void* src, void* dst, const Remap&)> copy;
    std::function<bool(const void* a, const void* b)> equal;
    std::function<void(void* obj)> bindName;  // lets a Ref field name itself in errors
    /// Set by the code while running (a current angle, a held handle): printed and copied,
    /// but a data file that sets it is an error.
    bool isState = false;
};

enum class TypeKind { Component, Asset, Struct };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Struct;
    int executionOrder = 0;
    std::vector<FieldInfo> fields;
    /// Methods callable by name (animation events, messages).
    std::map<std::string, std::function<void(void*)>, std::less<>> methods;
    /// Rules a loaded value must follow beyond its type ("seconds above 0").
    struct Check {
        std::string field;
        std::function<bool(const void*)> holds;
        std::string expected;
    };
    std::vector<Check> checks;
    std::function<void*()> create;  // new instance with defaults (caller owns)
    std::function<void(void*)> destroy;
    // Which callbacks the type overrides, so the frame only visits components that have work.
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    /// Loads every configuration field present in `j` (an object); unknown keys and state
    /// fields are errors, except keys listed in `reserved` (e.g. "type", "id").
    void loadFields(const Json& j, void* obj, LoadContext& ctx, const std::string& path,
                    std::initializer_list<std::string_view> reserved = {}) const;
    /// Configuration fields that differ from a default-made instance.
    Json saveFields(const void* obj, bool includeDefaults = false) const;
    /// State fields that differ from a default-made instance (for --inspect).
    Json saveState(const void* obj) const;
    void copyFields(const void* src, void* dst, const Remap& remap) const;
    void bindNames(void* obj) const {
        for (auto& f : fields)
            if (f.bindName) f.bindName(obj);
    }
};

/// Registry of described types by name, filled by each library's register function
/// (registerRenderTypes and the like) before anything loads. Adding a type again is harmless.
class TypeRegistry {
public:
    static TypeRegistry& get();
    void add(TypeInfo* info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all(TypeKind kind) const;

private:
    std::map<std::string, TypeInfo*, std::less<>> types_;
};

}  // namespace eng
