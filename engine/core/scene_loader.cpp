/*
 * Turns JSON into detached GameObject trees and clones existing trees. Scene and template files
 * both go through buildObject, which recurses into children and, when an object places a template,
 * asks the asset store for it and starts from a copy. applyObject and applyComponents then write
 * the keys onto the new object or the copy. Ids are collected in ctx_ during the build, and its
 * deferred work is resolved once the file's whole tree exists. The nesting depth and the chain of
 * open template files are kept per thread, since a placed template is built by a SceneLoader of
 * its own.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/json_read.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"

namespace eng {

namespace {
// How deep objects nest while one file is built, counted through the templates it places:
// deeper children or a template that places itself would otherwise end in a stack overflow.
constexpr int kMaxObjectDepth = 64;
thread_local int objectDepth = 0;

// Counts one level for as long as a buildObject call lasts; the destructor also gives it back when
// a data error unwinds the call. The level is counted before tooDeep is asked, so an object at
// depth 64 passes and one at 65 is refused. A template placed by an object at depth 10 has its
// root at 11.
struct ObjectDepth {
    ObjectDepth() { ++objectDepth; }
    ~ObjectDepth() { --objectDepth; }
    ObjectDepth(const ObjectDepth&) = delete;
    ObjectDepth& operator=(const ObjectDepth&) = delete;
    bool tooDeep() const { return objectDepth > kMaxObjectDepth; }
    static std::string expected() {
        return "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep";
    }
};

// The template files being built, outermost first: one that places itself (directly or
// through others) is refused instead of building forever.
thread_local std::vector<std::string> templateChain;

// Keeps a file on the chain while it is built. Instances are nested by scope, so pop_back removes
// the entry this one pushed, also when an error unwinds.
struct TemplateChain {
    explicit TemplateChain(const std::string& file) { templateChain.push_back(file); }
    ~TemplateChain() { templateChain.pop_back(); }
    TemplateChain(const TemplateChain&) = delete;
    TemplateChain& operator=(const TemplateChain&) = delete;
    static bool contains(const std::string& file) {
        return std::find(templateChain.begin(), templateChain.end(), file) != templateChain.end();
    }
    // Joins the chain for an error message: a.json and b.json give "a.json places b.json".
    static std::string text() {
        std::string out;
        for (const std::string& f : templateChain) out += (out.empty() ? "" : " places ") + f;
        return out;
    }
};
}  // namespace

// The loader holds a reference to the store and ctx_ a pointer, so the store must outlive the
// loader. The file name is moved into ctx_, which is why later code reads it from ctx_.file().
SceneLoader::SceneLoader(AssetStore& assets, std::string file)
    : assets_(assets), ctx_(std::move(file), &assets) {}

SceneLoader::SceneLoader(Engine& engine, std::string file)
    : SceneLoader(engine.assets, std::move(file)) {}

std::vector<std::unique_ptr<GameObject>> SceneLoader::loadSceneFile() {
    return loadScene(assets_.readJson(ctx_.file()));
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::loadScene(const Json& root) {
    if (!root.is_object()) ctx_.fail("", "a scene object { \"objects\": [...] }");
    // Unknown keys are errors, so a misspelt "objects" is reported instead of giving an empty
    // scene. A scene without the key is valid and has no roots.
    for (auto& [k, v] : root.items())
        if (k != "objects") ctx_.fail("/" + k, "no such scene key (a scene has \"objects\")");
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!root.contains("objects")) return roots;
    const Json& list = root["objects"];
    if (!list.is_array()) ctx_.fail("/objects", "a list of objects");
    for (size_t i = 0; i < list.size(); ++i)
        roots.push_back(buildObject(list[i], "/objects/" + std::to_string(i)));
    // Has to follow the loop, because an object may refer to one further down the list. The
    // pointers recorded with the ids stay good while roots grows, since it moves unique_ptrs and
    // not the objects.
    ctx_.resolveDeferred();
    return roots;
}

// The file goes on the chain before anything is built, so a placement of it anywhere below is
// caught. Its object has the empty path, which makes error paths start at the key, as in "/name".
std::unique_ptr<GameObject> SceneLoader::loadTemplateFile() {
    TemplateChain building(ctx_.file());
    Json root = assets_.readJson(ctx_.file());
    auto obj = buildObject(root, "");
    ctx_.resolveDeferred();
    return obj;
}

std::unique_ptr<GameObject> SceneLoader::buildObject(const Json& j, const std::string& path) {
    ObjectDepth depth;
    if (depth.tooDeep()) ctx_.fail(path, depth.expected());
    if (!j.is_object()) ctx_.fail(path, "an object { \"name\": ..., \"components\": [...] }");
    std::unique_ptr<GameObject> obj;
    bool patch = false;
    if (j.contains("template")) {
        const Json& t = j["template"];
        if (!t.is_string()) ctx_.fail(path + "/template", "a template file path");
        GameObject* tmpl = nullptr;
        // Tested before the store is asked, because a file on the chain is still being built. If
        // a.json places b.json and b.json places a.json, the chain holds both when the second
        // placement is reached, and that one is refused.
        if (TemplateChain::contains(t.get<std::string>()))
            ctx_.fail(path + "/template",
                      "a template that does not place itself (" + TemplateChain::text() + ")");
        try {
            // A raw pointer into the shared template: it is good only while the store keeps the
            // asset, and is used just for the copy below.
            tmpl = &assets_.load<TemplateAsset>(t.get<std::string>())->root();
        } catch (const DataError& e) {
            // An error about the named file as a whole (no path inside it) is reported at the
            // place that asked for it. Errors inside that file, or from a template deeper down,
            // keep their own location and pass through unchanged.
            if (e.path().empty() && e.file() == t.get<std::string>())
                ctx_.fail(path + "/template",
                          "an existing template file (" + e.file() + ": " + e.expected() + ")");
            throw;
        }
        // The changes go to a copy; applying them to the template itself would alter every later
        // placement.
        obj = copyDetached(*tmpl);
        patch = true;
    } else {
        obj = std::make_unique<GameObject>();
    }
    applyObject(*obj, j, path, patch);
    return obj;
}

// Writes just the keys that are present, so a patched object keeps the template's values for the
// rest. With patch set, "components" changes existing components and "override" is allowed, while
// "children" still adds to the children already copied.
void SceneLoader::applyObject(GameObject& obj, const Json& j, const std::string& path, bool patch) {
    for (auto& [k, v] : j.items()) {
        std::string p = path + "/" + k;
        if (k == "name") {
            if (!v.is_string()) ctx_.fail(p, "a string");
            obj.setName(v.get<std::string>());
        } else if (k == "id") {
            // A slash separates the steps of a reference such as "door/Handle", so an id holding
            // one would be ambiguous.
            if (!v.is_string() || v.get<std::string>().empty() ||
                v.get<std::string>().find('/') != std::string::npos)
                ctx_.fail(p, "an id string without \"/\"");
            ctx_.addId(v.get<std::string>(), &obj, p);
        } else if (k == "tag") {
            if (!v.is_string()) ctx_.fail(p, "a string");
            obj.setTag(v.get<std::string>());
        } else if (k == "layer") {
            int layer = -1;
            if (!integerIn(v, layer) || layer < 0 || layer > 31)
                ctx_.fail(p, "a layer number 0 to 31");
            obj.setLayer(layer);
        } else if (k == "active") {
            if (!v.is_boolean()) ctx_.fail(p, "true or false");
            // Written straight to the field: the object is still detached, and only its own flag
            // is to change.
            obj.activeSelf_ = v.get<bool>();
        } else if (k == "position") {
            Vec3 pos;
            FieldTraits<Vec3>::load(v, pos, ctx_, p);
            obj.transform().setLocalPosition(pos);
        } else if (k == "rotation") {
            Quat q;
            FieldTraits<Quat>::load(v, q, ctx_, p);
            obj.transform().setLocalRotation(q);
        } else if (k == "scale") {
            // A single number scales all three axes, so 2 gives (2, 2, 2). A list needs two or
            // three numbers; the ones preset in f keep z at 1 for [2, 3].
            Vec3 s{1, 1, 1};
            if (v.is_number()) {
                float f = v.get<float>();
                s = {f, f, f};
            } else {
                s.z = 1;
                float f[3] = {1, 1, 1};
                loadFloats(v, f, 2, 3, ctx_, p, "a number or [x, y(, z)]");
                s = {f[0], f[1], f[2]};
            }
            obj.transform().setLocalScale(s);
        } else if (k == "components") {
            applyComponents(obj, v, p, patch);
        } else if (k == "children") {
            if (!v.is_array()) ctx_.fail(p, "a list of objects");
            for (size_t i = 0; i < v.size(); ++i) {
                auto child = buildObject(v[i], p + "/" + std::to_string(i));
                // The parent link is a plain back pointer; ownership lies in children_. It is set
                // once the child is fully built, so a child that fails never gets attached.
                child->parent_ = &obj;
                obj.children_.push_back(std::move(child));
            }
        } else if (k == "override") {
            if (!patch) ctx_.fail(p, "\"override\" only on a placed template");
            if (!v.is_object()) ctx_.fail(p, "an object mapping child paths to their changes");
            for (auto& [childPath, change] : v.items()) {
                // Paths start at the placed copy: "Handle/Knob" with { "active": false } turns off
                // that Knob alone. The change is applied as a patch too, so it may hold an
                // "override" of its own, relative to the target.
                GameObject* target = obj.find(childPath);
                if (!target)
                    ctx_.fail(p + "/" + childPath,
                              "a child path of the template; none is named so");
                if (!change.is_object() || change.contains("template") ||
                    change.contains("children"))
                    ctx_.fail(p + "/" + childPath,
                              "an object of changes (no template or children)");
                applyObject(*target, change, p + "/" + childPath, true);
            }
        } else if (k == "template") {
            // handled by buildObject
        } else {
            ctx_.fail(
                p,
                "no such object key (name, id, tag, layer, active, position, rotation, scale, "
                "components, children, template, override)");
        }
    }
}

// Without patch each entry makes a new component, so two of one type give two. With patch an entry
// changes the first component of its type and adds one if there is none; a second entry of that
// type then finds and changes the same one.
void SceneLoader::applyComponents(GameObject& obj, const Json& list, const std::string& path,
                                  bool patch) {
    if (!list.is_array()) ctx_.fail(path, "a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx_.fail(p, "a component { \"type\": \"Name\", ...fields }");
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::get().find(type);
        if (!info || info->kind != TypeKind::Component)
            ctx_.fail(p + "/type", "a known component type, not \"" + type + "\"");
        Component* c = nullptr;
        if (patch)
            for (auto& existing : obj.components_)
                if (existing->typeName() == type) {
                    c = existing.get();
                    break;
                }
        if (!c) {
            // The cast relies on the kind check above. The object owns the component before its
            // fields are loaded, so a bad field frees it along with the object.
            c = static_cast<Component*>(info->create());
            info->bindNames(c);
            c->gameObject_ = &obj;
            obj.components_.emplace_back(c);
        }
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) ctx_.fail(p + "/enabled", "true or false");
            c->enabled_ = cj["enabled"].get<bool>();
        }
        info->loadFields(cj, c, ctx_, p, {"type", "enabled"});
    }
}

// --- copies --------------------------------------------------------------------------------

namespace {
std::unique_ptr<GameObject> cloneShape(const GameObject& src, Remap& remap,
                                       std::vector<std::pair<const Component*, Component*>>& pairs,
                                       GameObject* parent);
}  // namespace

// Works in two passes: cloneShape makes every object and component and maps originals to copies,
// then the fields are copied. In one pass, a root component that refers to a child would be copied
// before that child had an entry in remap.
std::unique_ptr<GameObject> SceneLoader::copyDetached(const GameObject& original) {
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = cloneShape(original, remap, pairs, nullptr);
    for (auto& [src, dst] : pairs) src->typeInfo().copyFields(src, dst, remap);
    return copy;
}

namespace {
// Clones src and its descendants without component fields, adding each object and component to
// remap and each component pair to pairs.
std::unique_ptr<GameObject> cloneShape(const GameObject& src, Remap& remap,
                                       std::vector<std::pair<const Component*, Component*>>& pairs,
                                       GameObject* parent) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    remap[&src] = dst.get();
    SceneLoader::CopyAccess::setup(*dst, src, parent);
    for (auto& c : src.components()) {
        const TypeInfo& info = c->typeInfo();
        auto* nc = static_cast<Component*>(info.create());
        info.bindNames(nc);
        SceneLoader::CopyAccess::addComponent(*dst, nc, c->enabled());
        remap[c.get()] = nc;
        pairs.emplace_back(c.get(), nc);
    }
    // The address given as parent stays valid after dst is returned, since moving the unique_ptr
    // does not move the object.
    for (auto& ch : src.children())
        SceneLoader::CopyAccess::addChild(*dst, cloneShape(*ch, remap, pairs, dst.get()));
    return dst;
}
}  // namespace

void SceneLoader::CopyAccess::setup(GameObject& dst, const GameObject& src, GameObject* parent) {
    dst.activeSelf_ = src.activeSelf_;
    dst.parent_ = parent;
}
// Takes ownership of c, which must come fresh from its type's create.
void SceneLoader::CopyAccess::addComponent(GameObject& dst, Component* c, bool enabled) {
    c->gameObject_ = &dst;
    c->enabled_ = enabled;
    dst.components_.emplace_back(c);
}
void SceneLoader::CopyAccess::addChild(GameObject& dst, std::unique_ptr<GameObject> child) {
    dst.children_.push_back(std::move(child));
}

}  // namespace eng
