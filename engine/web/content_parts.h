// Content the page loads in parts (web/index.html, engine/web/web_pre.js): the page fetches
// the common pack and one of the parts that only some visits need (one language's voice
// lines), before main. Application::ensureContentPart asks for another: when the page has
// not loaded it, the saves are written and the page reloads itself to fetch it.
#pragma once

namespace eng {

class Engine;

/// Sets `e.app.contentPartLoader` to the page's.
void installContentParts(Engine& e);

}  // namespace eng
