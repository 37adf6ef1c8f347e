/*
 * Joins the exception text, the callback name and the component's own description into one line
 * for logError.
 */
#include "engine/core/guarded.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace eng {

void logCallbackError(const Component& c, const char* callback, const char* what) {
    logError(std::string(what) + " (in " + callback + " of " + c.describeSelf() + ")");
}

}  // namespace eng
