# Art: the manifest content/art/sprites.json names every picture. Each picture's SVG is
# rasterised by rsvg-convert at its raster scale (one command per picture, so only changed
# pictures are drawn again), then the atlas tool packs the pictures into atlas pages with
# their indexes under <build>/content/atlases/, and the pages are quantised to a palette and
# recompressed (cmake/compress_atlases.cmake).
# Needs the kc_atlas tool target (tools/atlas) to exist before this file is included.
if(KC_PREBUILT_CONTENT)
  add_custom_target(kc_art)  # the atlases are in KC_PREBUILT_CONTENT already
  return()
endif()
set(KC_ART_DIR ${PROJECT_SOURCE_DIR}/content/art)
set(KC_ART_MANIFEST ${KC_ART_DIR}/sprites.json)
set(KC_ART_PNG_DIR ${KC_CONTENT_BUILD_DIR}/art)
set(KC_ATLAS_DIR ${KC_CONTENT_BUILD_DIR}/atlases)

find_program(KC_PNGQUANT pngquant)
find_program(KC_OPTIPNG optipng)
if(NOT KC_PNGQUANT OR NOT KC_OPTIPNG)
  message(FATAL_ERROR "pngquant or optipng not found: install the packages pngquant and optipng")
endif()
# pngquant's quality range for atlas pages: below its minimum a page keeps its colours.
set(KC_ATLAS_QUALITY 70-95 CACHE STRING "pngquant quality range of the atlas pages")
find_program(KC_RSVG_CONVERT rsvg-convert)
if(NOT KC_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the package librsvg2-bin")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KC_ART_MANIFEST})
file(READ ${KC_ART_MANIFEST} KC_ART_JSON)
string(JSON KC_ART_SCALE ERROR_VARIABLE err GET ${KC_ART_JSON} rasterScale)
if(err)
  set(KC_ART_SCALE 2)
endif()
string(JSON KC_ART_COUNT ERROR_VARIABLE err LENGTH ${KC_ART_JSON} sprites)
if(err)
  message(FATAL_ERROR "${KC_ART_MANIFEST}: /sprites: expected an object of sprites by name")
endif()

file(MAKE_DIRECTORY ${KC_ART_PNG_DIR} ${KC_ATLAS_DIR})
set(KC_ART_PNGS)
set(KC_ART_DONE)
if(KC_ART_COUNT GREATER 0)
  math(EXPR last "${KC_ART_COUNT} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER ${KC_ART_JSON} sprites ${i})
    string(JSON source ERROR_VARIABLE err GET ${KC_ART_JSON} sprites ${name} source)
    if(err)
      message(FATAL_ERROR "${KC_ART_MANIFEST}: /sprites/${name}/source: expected a file name")
    endif()
    string(JSON scale ERROR_VARIABLE err GET ${KC_ART_JSON} sprites ${name} rasterScale)
    if(err)
      set(scale ${KC_ART_SCALE})
    endif()
    get_filename_component(stem ${source} NAME_WE)
    if(stem IN_LIST KC_ART_DONE)
      continue()  # two sprites of one picture
    endif()
    list(APPEND KC_ART_DONE ${stem})
    set(svg ${KC_ART_DIR}/${source})
    if(NOT EXISTS ${svg})
      message(FATAL_ERROR "${KC_ART_MANIFEST}: /sprites/${name}/source: expected a file under "
                          "content/art/ (${source} is missing)")
    endif()
    set(png ${KC_ART_PNG_DIR}/${stem}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${KC_RSVG_CONVERT} --zoom=${scale} --output=${png} ${svg}
      DEPENDS ${svg} ${KC_ART_MANIFEST}
      COMMENT "Rasterising art ${source}")
    list(APPEND KC_ART_PNGS ${png})
  endforeach()
endif()

set(KC_ATLAS_LIST ${KC_ATLAS_DIR}/atlases.json)
set(KC_ATLAS_STAMP ${KC_CONTENT_BUILD_DIR}/atlases.compressed)
add_custom_command(
  OUTPUT ${KC_ATLAS_LIST} ${KC_ATLAS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E remove ${KC_ATLAS_STAMP}
  COMMAND kc_atlas --manifest ${KC_ART_MANIFEST} --pictures ${KC_ART_PNG_DIR} --out ${KC_ATLAS_DIR}
  COMMAND ${CMAKE_COMMAND} -DATLAS_DIR=${KC_ATLAS_DIR} -DPNGQUANT=${KC_PNGQUANT}
          -DOPTIPNG=${KC_OPTIPNG} -DQUALITY=${KC_ATLAS_QUALITY} -DSTAMP=${KC_ATLAS_STAMP}
          -P ${PROJECT_SOURCE_DIR}/cmake/compress_atlases.cmake
  DEPENDS kc_atlas ${KC_ART_MANIFEST} ${KC_ART_PNGS} ${PROJECT_SOURCE_DIR}/cmake/compress_atlases.cmake
  COMMENT "Packing and compressing art atlases")
add_custom_target(kc_art ALL DEPENDS ${KC_ATLAS_LIST} ${KC_ATLAS_STAMP})
# The pages are named by the atlas tool and compressed after it; the stamp is remade with
# them. For the manifest.
set_property(GLOBAL APPEND PROPERTY KC_BINARY_CONTENT ${KC_ATLAS_LIST} ${KC_ATLAS_STAMP})
