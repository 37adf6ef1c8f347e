#include "engine/headless/inspect.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace eng {

namespace {
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3g", double(v));
    return b;
}

void printObject(Engine& e, GameObject& o, int depth, std::ostream& out) {
    std::string indent(size_t(depth) * 2, ' ');
    Vec3 p = o.transform().position();
    out << indent << o.path() << (o.activeInHierarchy() ? "" : o.activeSelf() ? "  (inactive parent)" : "  (inactive)")
        << "  at (" << num(p.x) << ", " << num(p.y) << ", " << num(p.z) << ")";
    if (auto r = e.screenRectOf(o))
        out << "  screen [" << num(r->x) << ", " << num(r->y) << ", " << num(r->w) << " x " << num(r->h) << "]";
    if (o.tag() != "Untagged") out << "  tag " << o.tag();
    if (o.layer() != 0) out << "  layer " << o.layer();
    out << "\n";
    for (auto& c : o.components()) {
        out << indent << "  - " << c->typeName() << (c->enabled() ? "" : " (disabled)");
        Json f = c->typeInfo().saveFields(c.get());
        if (!f.empty()) out << " " << f.dump();
        out << "\n";
    }
    for (auto& ch : o.children()) printObject(e, *ch, depth + 1, out);
}
}  // namespace

void printInspect(Engine& e, std::ostream& out) {
    for (int i = 0; i < e.scenes.sceneCount(); ++i) {
        Scene* s = e.scenes.sceneAt(i);
        out << "scene " << s->name() << " (build index " << s->buildIndex() << ")"
            << (s == e.scenes.activeScene() ? ", active" : "") << "\n";
        for (auto& r : s->rootObjects()) printObject(e, *r, 1, out);
    }
}

}  // namespace eng
