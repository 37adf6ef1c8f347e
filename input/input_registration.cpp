/*
 * Passes the library's four component classes to the registry in a single call; plain helper
 * classes stay out.
 */
#include "input/input_registration.h"

#include "input/input_handle.h"
#include "input/touch_input_manager.h"

namespace kc {

void registerInputTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<TouchInputManager, InputHandle, InputRedirect, InputManagerEventTest>(
        registry);
}

}  // namespace kc
