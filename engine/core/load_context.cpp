/*
 * Keeps the id table of one data file and settles its references in a second pass. Loaders
 * register objects with addId and queue work with defer; resolveDeferred then runs the queue, so
 * resolveObject can find ids that stand later in the file than their use.
 */
#include "engine/core/load_context.h"

#include "engine/core/object.h"
#include "engine/core/template_asset.h"

namespace eng {

void LoadContext::addId(const std::string& id, GameObject* obj, const std::string& path) {
    if (!ids_.emplace(id, obj).second)
        fail(path, "an id not used before in this file (\"" + id + "\" is)");
}

GameObject* LoadContext::findId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void LoadContext::resolveDeferred() {
    // Resolving may load templates that defer more work; run until none is left.
    while (!deferred_.empty()) {
        // Moved out first because a callback may call defer, and growing the vector being walked
        // would invalidate the loop.
        auto list = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : list) fn();
    }
}

GameObject* LoadContext::resolveObject(const std::string& text, const std::string& path) {
    if (text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0) {
        if (!assets_)
            fail(path, "an object id of this file (template files cannot be reached from here)");
        return &assets_->load<TemplateAsset>(text)->root();
    }
    // "door/Handle" splits into id "door" and child path "Handle"; without a slash, substr up to
    // npos takes the whole text as the id.
    size_t slash = text.find('/');
    std::string id = text.substr(0, slash);
    GameObject* o = findId(id);
    if (!o) fail(path, "an object id of this file; none is \"" + id + "\"");
    if (slash != std::string::npos) {
        GameObject* child = o->find(std::string_view(text).substr(slash + 1));
        if (!child)
            fail(path, "a child path under \"" + id + "\"; \"" + text.substr(slash + 1) +
                           "\" is not there");
        o = child;
    }
    return o;
}

}  // namespace eng
