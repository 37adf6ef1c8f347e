# The sound and voice pipeline, run at build time.
#
#   content/sounds/<name>.sound  --soundgen render-->  <build>/content/sounds/<name>.ogg
#   content/text/<lang>.json "lines"  --tools/voice/speak, soundgen normalize-->
#                                        <build>/content/voice/<lang>/<id>.ogg
#   each table (English to fill gaps)  --soundgen voice-index-->
#                                        <build>/content/voice/<lang>/voice_lines.json
#
# Every clip is levelled (gated RMS loudness, peak ceiling; see tools/soundgen/levels.h) and
# encoded with oggenc. Each output depends only on its own recipe or text (and the tool), so
# it is made once and remade only when that file changes. Target: kc_audio_content.
include_guard(GLOBAL)

option(KC_BUILD_AUDIO_CONTENT "Generate the sound effects and voice lines" ON)

# Levels, dB. Voices sit above effects: children who cannot read follow the voice lines.
set(KC_EFFECT_LOUDNESS -27 CACHE STRING "Loudness of generated sound effects (gated RMS, dB)")
set(KC_VOICE_LOUDNESS -21 CACHE STRING "Loudness of voice lines (gated RMS, dB)")
set(KC_AUDIO_PEAK_CEILING -3 CACHE STRING "Highest sample peak of a generated clip (dBFS)")
# Cached so that tests and the app, in other folders of the build, see them.
set(KC_AUDIO_CONTENT_DIR ${CMAKE_BINARY_DIR}/content CACHE INTERNAL "Generated content")
set(KC_AUDIO_WORK_DIR ${CMAKE_BINARY_DIR}/content-work CACHE INTERNAL "Content build scratch")

if(KC_PREBUILT_CONTENT AND NOT EMSCRIPTEN)
  # The clips are made already; the tool stays, its tests link its library.
  set(KC_AUDIO_CONTENT_DIR ${KC_PREBUILT_CONTENT} CACHE INTERNAL "Generated content")
  if(NOT TARGET soundgen)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/soundgen ${CMAKE_BINARY_DIR}/tools/soundgen)
  endif()
  add_custom_target(kc_audio_content)
  return()
endif()

if(NOT KC_BUILD_AUDIO_CONTENT OR EMSCRIPTEN)
  return()
endif()

set(KC_SPEAK ${PROJECT_SOURCE_DIR}/tools/voice/speak)
find_program(KC_ESPEAK espeak-ng)
find_program(KC_SOX sox)
find_program(KC_OGGENC oggenc)
if(NOT KC_ESPEAK OR NOT KC_OGGENC)
  message(FATAL_ERROR "The sound pipeline needs espeak-ng and oggenc (Debian packages espeak-ng, "
                      "vorbis-tools), or configure with -DKC_BUILD_AUDIO_CONTENT=OFF.")
endif()

if(NOT TARGET soundgen)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/soundgen ${CMAKE_BINARY_DIR}/tools/soundgen)
endif()

file(MAKE_DIRECTORY ${KC_AUDIO_CONTENT_DIR}/sounds ${KC_AUDIO_CONTENT_DIR}/voice
     ${KC_AUDIO_WORK_DIR}/sounds ${KC_AUDIO_WORK_DIR}/voice)

set(KC_AUDIO_OUTPUTS)

# Recipes may sit in a folder per scene family: content/sounds/beasts/squish.sound becomes
# sounds/beasts/squish.ogg.
file(GLOB_RECURSE KC_SOUND_RECIPES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/sounds/*.sound)
foreach(recipe ${KC_SOUND_RECIPES})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/content/sounds ${recipe})
  string(REGEX REPLACE "\\.sound$" "" name ${rel})
  get_filename_component(sub ${name} DIRECTORY)
  file(MAKE_DIRECTORY ${KC_AUDIO_WORK_DIR}/sounds/${sub} ${KC_AUDIO_CONTENT_DIR}/sounds/${sub})
  set(wav ${KC_AUDIO_WORK_DIR}/sounds/${name}.wav)
  set(ogg ${KC_AUDIO_CONTENT_DIR}/sounds/${name}.ogg)
  add_custom_command(
    OUTPUT ${ogg}
    COMMAND soundgen render ${recipe} ${wav} --loudness ${KC_EFFECT_LOUDNESS} --peak ${KC_AUDIO_PEAK_CEILING}
    COMMAND ${KC_OGGENC} -Q -q 2 -s 1 -o ${ogg} ${wav}
    DEPENDS ${recipe} soundgen
    COMMENT "Sound effect ${name}"
    VERBATIM)
  list(APPEND KC_AUDIO_OUTPUTS ${ogg})
endforeach()

# Voice lines: one table per language (content/text/<lang>.json, see game/ui/text_table.h).
# Each line's text goes to a work file that is rewritten only when the text changed, so only
# a changed line is spoken again. English is complete; a line another table leaves out is
# listed here and its index points at the English text and clip.
set(KC_TEXT_DIR ${PROJECT_SOURCE_DIR}/content/text)
file(GLOB KC_TEXT_TABLES CONFIGURE_DEPENDS ${KC_TEXT_DIR}/*.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KC_TEXT_TABLES})
if(NOT EXISTS ${KC_TEXT_DIR}/en.json)
  message(FATAL_ERROR "content/text/en.json is missing: the English texts and voice lines")
endif()

# The ids of a table's section, into `out`; a table CMake cannot read stops the build here,
# naming the file (soundgen checks the rest when it writes the index).
function(kc_text_ids table section out)
  file(READ ${table} json)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${table})
  set(ids)
  string(JSON kind ERROR_VARIABLE err TYPE "${json}" ${section})
  if(err AND section STREQUAL "shown")
    set(${out} "" PARENT_SCOPE)  # "shown" may be left out
    return()
  endif()
  if(err OR NOT kind STREQUAL "OBJECT")
    message(FATAL_ERROR "${rel}: /${section}: an object of text ids and texts (${err})")
  endif()
  string(JSON n LENGTH "${json}" ${section})
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON id MEMBER "${json}" ${section} ${i})
      list(APPEND ids ${id})
    endforeach()
  endif()
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()

kc_text_ids(${KC_TEXT_DIR}/en.json lines KC_EN_LINES)
kc_text_ids(${KC_TEXT_DIR}/en.json shown KC_EN_SHOWN)
foreach(table ${KC_TEXT_TABLES})
  get_filename_component(lang ${table} NAME_WE)
  execute_process(COMMAND ${KC_SPEAK} --which ${lang} OUTPUT_VARIABLE engine
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  message(STATUS "Voice lines (${lang}): ${engine}")
  kc_text_ids(${table} lines ids)
  kc_text_ids(${table} shown shown)
  if(NOT lang STREQUAL "en")
    set(gaps)
    foreach(id ${KC_EN_LINES} ${KC_EN_SHOWN})
      if(NOT id IN_LIST ids AND NOT id IN_LIST shown)
        list(APPEND gaps ${id})
      endif()
    endforeach()
    if(gaps)
      list(LENGTH gaps count)
      list(JOIN gaps ", " gap_text)
      message(WARNING "content/text/${lang}.json: ${count} text(s) not translated, shown and "
                      "spoken in English: ${gap_text}")
    endif()
  endif()

  file(READ ${table} json)
  set(work ${KC_AUDIO_WORK_DIR}/voice/${lang})
  set(out ${KC_AUDIO_CONTENT_DIR}/voice/${lang})
  file(MAKE_DIRECTORY ${work} ${out})
  foreach(id ${ids})
    string(JSON text GET "${json}" lines ${id})
    set(txt ${work}/${id}.txt)
    set(old "")
    if(EXISTS ${txt})
      file(READ ${txt} old)
    endif()
    if(NOT old STREQUAL "${text}\n")
      file(WRITE ${txt} "${text}\n")
    endif()
    set(raw ${work}/${id}.raw.wav)
    set(wav ${work}/${id}.wav)
    set(ogg ${out}/${id}.ogg)
    add_custom_command(
      OUTPUT ${ogg}
      COMMAND ${KC_SPEAK} ${lang} ${txt} ${raw}
      COMMAND soundgen normalize ${raw} ${wav} --trim --loudness ${KC_VOICE_LOUDNESS} --peak ${KC_AUDIO_PEAK_CEILING}
      COMMAND ${KC_OGGENC} -Q -q 2 -s 1 -o ${ogg} ${wav}
      DEPENDS ${txt} soundgen ${KC_SPEAK}
      COMMENT "Voice line ${lang}/${id} (${engine})"
      VERBATIM)
    list(APPEND KC_AUDIO_OUTPUTS ${ogg})
  endforeach()

  set(index ${out}/voice_lines.json)
  set(fallback)
  set(fallback_table)
  if(NOT lang STREQUAL "en")
    set(fallback --fallback ${KC_TEXT_DIR}/en.json)
    set(fallback_table ${KC_TEXT_DIR}/en.json)
  endif()
  add_custom_command(
    OUTPUT ${index}
    COMMAND soundgen voice-index ${index} ${table} ${fallback}
    DEPENDS ${table} ${fallback_table} soundgen
    COMMENT "Voice line index (${lang})"
    VERBATIM)
  list(APPEND KC_AUDIO_OUTPUTS ${index})
endforeach()

# Music: each scene family's loop, written as a tune in ABC and played by a General MIDI
# synthesiser at build time (tools/music/render_loop.sh), levelled below the effects so voice
# lines stay on top.
set(KC_MUSIC_LOUDNESS -31 CACHE STRING "Loudness of the music loops (gated RMS, dB)")
find_program(KC_ABC2MIDI abc2midi)
find_program(KC_FLUIDSYNTH fluidsynth)
find_file(KC_SOUNDFONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
file(GLOB KC_MUSIC_TUNES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/music/*.abc)
if(KC_ABC2MIDI AND KC_FLUIDSYNTH AND KC_SOX AND KC_SOUNDFONT)
  file(MAKE_DIRECTORY ${KC_AUDIO_CONTENT_DIR}/music ${KC_AUDIO_WORK_DIR}/music)
  foreach(tune ${KC_MUSIC_TUNES})
    get_filename_component(name ${tune} NAME_WE)
    set(loop ${KC_AUDIO_WORK_DIR}/music/${name}.loop.wav)
    set(wav ${KC_AUDIO_WORK_DIR}/music/${name}.wav)
    set(ogg ${KC_AUDIO_CONTENT_DIR}/music/${name}.ogg)
    add_custom_command(
      OUTPUT ${ogg}
      COMMAND ${PROJECT_SOURCE_DIR}/tools/music/render_loop.sh ${tune} ${KC_SOUNDFONT} ${loop}
              ${KC_AUDIO_WORK_DIR}/music
      COMMAND soundgen normalize ${loop} ${wav} --loudness ${KC_MUSIC_LOUDNESS} --peak ${KC_AUDIO_PEAK_CEILING}
      COMMAND ${KC_OGGENC} -Q -q 1 -o ${ogg} ${wav}
      DEPENDS ${tune} soundgen ${PROJECT_SOURCE_DIR}/tools/music/render_loop.sh
      COMMENT "Music loop ${name}"
      VERBATIM)
    list(APPEND KC_AUDIO_OUTPUTS ${ogg})
  endforeach()
else()
  message(WARNING "No music loops: abcmidi, fluidsynth, sox or the timgm6mb-soundfont is missing; "
                  "the game plays without music")
endif()

add_custom_target(kc_audio_content ALL DEPENDS ${KC_AUDIO_OUTPUTS})
set_property(GLOBAL APPEND PROPERTY KC_BINARY_CONTENT ${KC_AUDIO_OUTPUTS})  # for the manifest
