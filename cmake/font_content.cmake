# The game's font: Andika (made for beginning readers), copied from the system's fonts into
# the build and cut down to the characters of English and French text. Not committed.
if(KC_PREBUILT_CONTENT)
  set(KC_CONTENT_BUILD_DIR ${KC_PREBUILT_CONTENT} CACHE INTERNAL "built content")
  add_custom_target(kc_fonts)
  return()
endif()
set(KC_CONTENT_BUILD_DIR ${CMAKE_BINARY_DIR}/content CACHE INTERNAL "built content")
set(KC_ANDIKA_SOURCE /usr/share/fonts/truetype/andika/Andika-Regular.ttf
    CACHE FILEPATH "Andika's regular face (Debian package fonts-sil-andika)")
set(KC_FONT_OUTPUT ${KC_CONTENT_BUILD_DIR}/fonts/andika-game.ttf)

if(NOT EXISTS ${KC_ANDIKA_SOURCE})
  message(FATAL_ERROR "Font ${KC_ANDIKA_SOURCE} not found: install the package fonts-sil-andika "
                      "or set KC_ANDIKA_SOURCE")
endif()
find_program(KC_PYFTSUBSET pyftsubset)
file(MAKE_DIRECTORY ${KC_CONTENT_BUILD_DIR}/fonts)
if(KC_PYFTSUBSET)
  # Latin-1, the French ligatures, typographic quotes, dashes, the ellipsis, the euro and
  # the replacement character shown for anything else.
  add_custom_command(
    OUTPUT ${KC_FONT_OUTPUT}
    COMMAND ${KC_PYFTSUBSET} ${KC_ANDIKA_SOURCE}
            "--unicodes=U+0020-007E,U+00A0-00FF,U+0152-0153,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,U+FFFD"
            --output-file=${KC_FONT_OUTPUT} 2> ${KC_CONTENT_BUILD_DIR}/fonts/subset.log
    DEPENDS ${KC_ANDIKA_SOURCE}
    COMMENT "Subsetting the Andika font")
else()
  add_custom_command(
    OUTPUT ${KC_FONT_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E copy ${KC_ANDIKA_SOURCE} ${KC_FONT_OUTPUT}
    DEPENDS ${KC_ANDIKA_SOURCE}
    COMMENT "Copying the Andika font (pyftsubset not found: the whole face)")
endif()
add_custom_target(kc_fonts ALL DEPENDS ${KC_FONT_OUTPUT})
set_property(GLOBAL APPEND PROPERTY KC_BINARY_CONTENT ${KC_FONT_OUTPUT})  # for the manifest
