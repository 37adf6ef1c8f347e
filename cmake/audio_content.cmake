# The sound and voice pipeline, run at build time.
#
#   content/sounds/<name>.sound  --soundgen render-->  <build>/content/sounds/<name>.ogg
#   content/voice/<id>.txt       --festival (or espeak-ng), soundgen normalize-->  <build>/content/voice/<id>.ogg
#   all voice texts              --soundgen voice-index-->  <build>/content/voice/voice_lines.json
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

# The voice of each language's lines is chosen by tools/voice/speak (festival's natural HTS
# voice for English, espeak-ng where festival is missing); it says which.
set(KC_SPEAK ${PROJECT_SOURCE_DIR}/tools/voice/speak)
execute_process(COMMAND ${KC_SPEAK} --which en OUTPUT_VARIABLE KC_VOICE_ENGINE
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "Voice lines (en): ${KC_VOICE_ENGINE}")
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

file(GLOB KC_VOICE_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/voice/*.txt)
foreach(text ${KC_VOICE_TEXTS})
  get_filename_component(id ${text} NAME_WE)
  set(raw ${KC_AUDIO_WORK_DIR}/voice/${id}.raw.wav)
  set(wav ${KC_AUDIO_WORK_DIR}/voice/${id}.wav)
  set(ogg ${KC_AUDIO_CONTENT_DIR}/voice/${id}.ogg)
  add_custom_command(
    OUTPUT ${ogg}
    COMMAND ${KC_SPEAK} en ${text} ${raw}
    COMMAND soundgen normalize ${raw} ${wav} --trim --loudness ${KC_VOICE_LOUDNESS} --peak ${KC_AUDIO_PEAK_CEILING}
    COMMAND ${KC_OGGENC} -Q -q 2 -s 1 -o ${ogg} ${wav}
    DEPENDS ${text} soundgen ${KC_SPEAK} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Voice line ${id} (${KC_VOICE_ENGINE})"
    VERBATIM)
  list(APPEND KC_AUDIO_OUTPUTS ${ogg})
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

set(KC_VOICE_INDEX ${KC_AUDIO_CONTENT_DIR}/voice/voice_lines.json)
add_custom_command(
  OUTPUT ${KC_VOICE_INDEX}
  COMMAND soundgen voice-index ${KC_VOICE_INDEX} ${KC_VOICE_TEXTS}
  DEPENDS ${KC_VOICE_TEXTS} soundgen
  COMMENT "Voice line index"
  VERBATIM)
list(APPEND KC_AUDIO_OUTPUTS ${KC_VOICE_INDEX})

add_custom_target(kc_audio_content ALL DEPENDS ${KC_AUDIO_OUTPUTS})
set_property(GLOBAL APPEND PROPERTY KC_BINARY_CONTENT ${KC_AUDIO_OUTPUTS})  # for the manifest
