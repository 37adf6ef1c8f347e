#include "engine/web/content_parts.h"

#include <emscripten.h>

#include <string>

#include "engine/core/engine.h"

namespace eng {

namespace {

// clang-format off
EM_JS(int, eng_web_content_part, (const char* name), {
    return Module['kcContentPart'] ? Module['kcContentPart'](UTF8ToString(name)) : 1;
});
// clang-format on

}  // namespace

void installContentParts(Engine& e) {
    e.app.contentPartLoader = [&e](const std::string& name) {
        // A preference changed in this frame (the language that asks for the part) would
        // reach the store only at its end: the page may be gone by then.
        e.prefs.save();
        return eng_web_content_part(name.c_str()) != 0;
    };
}

}  // namespace eng
