/*
 * Prints the open scenes as an indented tree, going from each scene to its root objects and down
 * through their children. Each object gets one line of placement facts and one line per component,
 * whose values come from the type descriptions. Runs of idle look-alike children are shortened to
 * a count.
 */
#include "engine/headless/inspect.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace eng {

namespace {
std::string num(float v) {
    char b[32];
    // Three significant digits: 12.3456 prints as 12.3 and 1234.5 as 1.23e+03.
    std::snprintf(b, sizeof b, "%.3g", double(v));
    return b;
}

/// Two idle pooled copies: inactive, no children, the same component types.
bool looksAlike(const GameObject& a, const GameObject& b) {
    if (a.activeSelf() || b.activeSelf() || !a.children().empty() || !b.children().empty())
        return false;
    // Equal sizes are settled first, so the loop can index both lists. Types must match in the
    // same order; names, positions and field values are not compared.
    if (a.components().size() != b.components().size()) return false;
    for (size_t i = 0; i < a.components().size(); ++i)
        if (a.components()[i]->typeName() != b.components()[i]->typeName()) return false;
    return true;
}

void printObject(Engine& e, GameObject& o, int depth, std::ostream& out) {
    std::string indent(size_t(depth) * 2, ' ');
    Vec3 p = o.transform().position();
    out << indent << o.path()
        << (o.activeInHierarchy() ? ""
            : o.activeSelf()      ? "  (inactive parent)"
                                  : "  (inactive)")
        << "  at (" << num(p.x) << ", " << num(p.y) << ", " << num(p.z) << ")";
    if (auto r = e.screenRectOf(o))
        out << "  screen [" << num(r->x) << ", " << num(r->y) << ", " << num(r->w) << " x "
            << num(r->h) << "]";
    if (o.tag() != "Untagged") out << "  tag " << o.tag();
    if (o.layer() != 0) out << "  layer " << o.layer();
    out << "\n";
    for (auto& c : o.components()) {
        out << indent << "  - " << c->typeName() << (c->enabled() ? "" : " (disabled)");
        Json f = c->typeInfo().saveFields(c.get());
        if (!f.empty()) out << " " << f.dump();
        // Runtime state apart, so what a scene may set stays clear.
        Json st = c->typeInfo().saveState(c.get());
        if (!st.empty()) out << " state " << st.dump();
        out << "\n";
    }
    // Pools keep hundreds of idle copies: show the first of a run of look-alikes.
    const auto& kids = o.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        printObject(e, *kids[i], depth + 1, out);
        size_t j = i + 1;
        while (j < kids.size() && looksAlike(*kids[i], *kids[j])) ++j;
        // Children `i` to `j - 1` are alike and the first is already printed. For five alike from
        // 0, `j` is 5, the line says 4 more, and `i` becomes 4 so that the loop goes on at 5. A
        // run of two is printed in full, as a count line would save nothing.
        if (j - i > 2) {
            out << indent << "  ... " << (j - i - 1) << " more inactive objects like it\n";
            i = j - 1;
        }
    }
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
