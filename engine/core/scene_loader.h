// Builds objects from scene and template files, and copies object hierarchies.
//
// A scene file:                        An object:
//   { "objects": [ object, ... ] }       { "name": "Door", "id": "door", "tag": "t", "layer": 2,
//                                          "active": false, "position": [x, y, z],
// A template file is one object.           "rotation": 30 (degrees about z) or [x, y, z] (Euler),
//                                          "scale": [x, y, z] or 2,
// A placed template:                       "components": [ { "type": "Door", "enabled": false,
//   { "template": "templates/x.json",                         ...fields } ],
//     ...object keys that override it,     "children": [ object, ... ] }
//     "components": [ {"type": "T", ...} ]   patch the root's first T (added if it has none)
//     "override": { "Child/Path": { object keys, components } } }
//
// References are ids of objects of the same file ("door", "door/Handle/Knob" reaches into
// children by name) or template file paths ("templates/bubble.json"). The whole file is
// built before any object enters a scene: a data error rejects all of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/load_context.h"
#include "engine/core/object.h"

namespace eng {

class AssetStore;
class Engine;
class Component;

class SceneLoader {
public:
    /// Files, assets and templates come from `assets`.
    SceneLoader(AssetStore& assets, std::string file);
    /// The engine's asset store.
    SceneLoader(Engine& engine, std::string file);

    /// Builds a scene file's root objects, detached (in no scene, not awake).
    std::vector<std::unique_ptr<GameObject>> loadSceneFile();
    std::vector<std::unique_ptr<GameObject>> loadScene(const Json& root);
    /// Builds a template file's object, detached.
    std::unique_ptr<GameObject> loadTemplateFile();

    /// Deep copy of a hierarchy, detached; references inside it point at the copies.
    static std::unique_ptr<GameObject> copyDetached(const GameObject& original);

    /// Internal: lets the copy helpers set private object state.
    struct CopyAccess {
        static void setup(GameObject& dst, const GameObject& src, GameObject* parent);
        static void addComponent(GameObject& dst, Component* c, bool enabled);
        static void addChild(GameObject& dst, std::unique_ptr<GameObject> child);
    };

private:
    std::unique_ptr<GameObject> buildObject(const Json& j, const std::string& path);
    void applyObject(GameObject& obj, const Json& j, const std::string& path, bool patch);
    void applyComponents(GameObject& obj, const Json& list, const std::string& path, bool patch);

    AssetStore& assets_;
    LoadContext ctx_;
};

}  // namespace eng
