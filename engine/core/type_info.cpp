/*
 * Walks a type's field list to load an object from JSON, to save it back and to copy it, and holds
 * the table that finds types by name. Loading reports a bad key with its path, then runs the
 * type's checks. Both save calls share one helper and differ in which fields they pick and whether
 * defaults may be kept.
 */
#include "engine/core/type_info.h"

#include <algorithm>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/load_context.h"

namespace eng {

void TypeInfo::loadFields(const Json& j, void* obj, LoadContext& ctx, const std::string& path,
                          std::initializer_list<std::string_view> reserved) const {
    if (!j.is_object()) ctx.fail(path, "an object of fields");
    for (auto& [key, value] : j.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* f = field(key);
        std::string typeName = name.empty() ? std::string("this type") : name;
        // Relies on `fail` not returning, since `f` is dereferenced just below. The names offered
        // leave out state fields, which data may not set.
        if (!f) {
            std::string known;
            for (auto& fi : fields)
                if (!fi.isState) known += (known.empty() ? "" : ", ") + fi.name;
            ctx.fail(path + "/" + key, "a field of " + typeName +
                                           (known.empty() ? " (it has none)" : " (" + known + ")"));
        }
        if (f->isState)
            ctx.fail(path + "/" + key,
                     "a configuration field of " + typeName + " (" + key + " is runtime state)");
        f->load(value, obj, ctx, path + "/" + key);
    }
    // Checks run after the whole object is filled, so they also cover defaults that the data left
    // alone.
    for (auto& c : checks)
        if (!c.holds(obj)) ctx.fail(path + "/" + c.field, c.expected);
}

namespace {
Json saveWhere(const TypeInfo& t, const void* obj, bool includeDefaults, bool state) {
    Json out = Json::object();
    // A void pointer has no destructor to call, so the deleter goes through the type's own
    // `destroy`.
    std::unique_ptr<void, std::function<void(void*)>> defaults(nullptr, [&t](void* p) {
        if (p && t.destroy) t.destroy(p);
    });
    if (!includeDefaults && t.create) defaults.reset(t.create());
    for (auto& f : t.fields) {
        // With no default instance to compare against, each field of the wanted kind is written.
        if (f.isState != state || (defaults && f.equal(obj, defaults.get()))) continue;
        out[f.name] = f.save(obj);
    }
    return out;
}
}  // namespace

Json TypeInfo::saveFields(const void* obj, bool includeDefaults) const {
    return saveWhere(*this, obj, includeDefaults, false);
}

Json TypeInfo::saveState(const void* obj) const {
    return saveWhere(*this, obj, false, true);
}

void TypeInfo::copyFields(const void* src, void* dst, const Remap& remap) const {
    for (auto& f : fields) f.copy(src, dst, remap);
}

TypeRegistry& TypeRegistry::get() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(TypeInfo* info) {
    // Only the pointer is kept, so the description must outlive its use here. A second add under
    // the same name replaces the first.
    types_[info->name] = info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all(TypeKind kind) const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_)
        if (t->kind == kind) out.push_back(t);
    return out;
}

}  // namespace eng
