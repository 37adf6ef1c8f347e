// The step scenes carry the application's editor key; the scene benchmarks run without the
// application, so an inert one stands in. Call before making a SceneBench of a step scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace bench {

class EditorWinKey : public eng::Component {
    KC_COMPONENT(EditorWinKey)
public:
    std::string key = "w";
    static void describe(eng::Fields<EditorWinKey>& f) { KC_FIELDS(f, key); }
};

inline void standInForTheEditorKey() {
    if (!eng::TypeRegistry::get().find("EditorWinKey"))
        eng::registerComponents<EditorWinKey>(eng::TypeRegistry::get());
}

}  // namespace bench
