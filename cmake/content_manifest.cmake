# The manifest of the built binary content: <build>/content/manifest.json lists every atlas
# page, the font and every sound and voice clip with its size and hash, and the engine
# refuses a file that does not match it (engine/core/content_manifest.h). Made by the
# kc_manifest tool after the content rules (cmake/art_content.cmake, font_content.cmake,
# audio_content.cmake), which put their outputs in the global property KC_BINARY_CONTENT;
# it runs again whenever one of them is remade. Target: kc_content_manifest.
include_guard(GLOBAL)

if(NOT TARGET kc_manifest)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/manifest ${CMAKE_BINARY_DIR}/tools/manifest)
endif()

get_property(KC_MANIFEST_INPUTS GLOBAL PROPERTY KC_BINARY_CONTENT)
set(KC_CONTENT_MANIFEST ${KC_CONTENT_BUILD_DIR}/manifest.json)
add_custom_command(
  OUTPUT ${KC_CONTENT_MANIFEST}
  COMMAND kc_manifest --root ${KC_CONTENT_BUILD_DIR} atlases fonts sounds voice music
  DEPENDS kc_manifest ${KC_MANIFEST_INPUTS}
  COMMENT "Content manifest"
  VERBATIM)
add_custom_target(kc_content_manifest ALL DEPENDS ${KC_CONTENT_MANIFEST})
foreach(content kc_art kc_fonts kc_audio_content)
  if(TARGET ${content})
    add_dependencies(kc_content_manifest ${content})
  endif()
endforeach()
