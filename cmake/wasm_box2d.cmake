# Box2D 2.4 for the web build, compiled from Debian's box2d source package (the same version as
# the desktop's libbox2d-dev). scripts/lib/web.sh (kc_web_box2d_fetch) unpacks it once into
# KC_WEB_BOX2D_SOURCE; without it the target is absent and nothing else changes.
#
# Result: the static library target box2d::box2d (libbox2d.a), named as the desktop package's
# target, so code links it the same way on both.

set(KC_WEB_BOX2D_SOURCE ${KC_WEB_DEPS}/box2d CACHE PATH "Unpacked Box2D 2.4 sources for wasm")

if(EXISTS ${KC_WEB_BOX2D_SOURCE}/include/box2d/box2d.h)
  file(GLOB_RECURSE _kc_box2d_sources CONFIGURE_DEPENDS ${KC_WEB_BOX2D_SOURCE}/src/*.cpp)
  add_library(box2d STATIC ${_kc_box2d_sources})
  set_target_properties(box2d PROPERTIES CXX_STANDARD 17)
  # Its own sources, not ours: no project warnings, and its headers count as system headers.
  target_include_directories(box2d SYSTEM PUBLIC ${KC_WEB_BOX2D_SOURCE}/include
                             PRIVATE ${KC_WEB_BOX2D_SOURCE}/src)
  add_library(box2d::box2d ALIAS box2d)
  message(STATUS "Box2D for wasm: ${KC_WEB_BOX2D_SOURCE}")
else()
  message(STATUS "Box2D for wasm: no sources in ${KC_WEB_BOX2D_SOURCE}, leaving it out")
endif()
