// Runs a component's callback the way the engine runs its own: an exception that leaves it
// is logged with the component and its object, and the caller goes on. For every place that
// calls into components (the frame, contacts, animation events, pointer events).
#pragma once

#include <exception>

namespace eng {

class Component;

/// Logs "<what> (in <callback> of <Type> on '<path>')" as an error.
void logCallbackError(const Component& c, const char* callback, const char* what);

template <class F>
void guarded(Component& c, const char* callback, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logCallbackError(c, callback, e.what());
    } catch (...) {
        logCallbackError(c, callback, "unknown exception");
    }
}

}  // namespace eng
