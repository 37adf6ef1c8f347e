# The web (WebAssembly) build, configured with emcmake: the game for the browser (web/), and
# the engine core's unit tests, which run under node to keep the core portable. Included by
# the top level before the engine. The content tools are native programs, so the web build
# packs the content a native build made (KC_PREBUILT_CONTENT, by default <source>/build/content). Besides Debian's emscripten it needs only Debian packages; what it derives from them
# is made once under KC_WEB_DEPS and reused by later configures.
#
# Results for the rest of the build:
#   nlohmann_json::nlohmann_json   header-only JSON, same name as the native package's target
#   KC_WASM_GTEST_DIR              install prefix of GoogleTest compiled for wasm
#   box2d::box2d                   Box2D for wasm, only when its sources were fetched
#                                  (scripts/lib/web.sh, kc_web_box2d_fetch)

set(KC_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "Libraries prepared for the web build")
set(KC_WEB_JSON_INCLUDE /usr/include CACHE PATH "Folder holding nlohmann/json.hpp")
set(KC_WEB_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (package googletest)")
set(KC_WEB_NODE_MODULES "" CACHE PATH
    "Folder with the npm package acorn 8 for emscripten's JS optimiser; empty: look for it")

# The engine catches exceptions (callback guards, data errors); emscripten's default only lets
# them fly. Wasm's own exceptions cost nothing until one is thrown; JavaScript-based catching
# wraps every call that may throw in a round trip through JavaScript (several times slower,
# and a larger download). Every browser that runs WebGL games today has them.
set(KC_WEB_EXCEPTIONS wasm CACHE STRING "How the web build catches exceptions: wasm or js")
if(KC_WEB_EXCEPTIONS STREQUAL "js")
  set(KC_WEB_EH_FLAG -fexceptions)
else()
  set(KC_WEB_EH_FLAG -fwasm-exceptions)
endif()
add_compile_options(${KC_WEB_EH_FLAG})
add_link_options(${KC_WEB_EH_FLAG})

# -Oz keeps the whole download within its budget (web/). -O2 runs the same script at 2 to 2.8
# times native time per frame under node, against 5 to 6.5 at -Oz, for a sixth more code
# gzipped (846 KB against about 710 with the whole game). -msimd128 and link-time
# optimisation changed neither much.
set(KC_WEB_OPT -Oz CACHE STRING "Optimisation of the web build's MinSizeRel configuration")
set(CMAKE_C_FLAGS_MINSIZEREL "${KC_WEB_OPT} -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "${KC_WEB_OPT} -DNDEBUG")

if(NOT KC_PREBUILT_CONTENT)
  set(KC_PREBUILT_CONTENT ${PROJECT_SOURCE_DIR}/build/content CACHE PATH
      "Generated content of another build to use instead of making it" FORCE)
endif()

# clang 14 warns that <experimental/coroutine>, the only coroutine header of its libc++, will
# go away in LLVM 15; engine/core/sequence.h already takes <coroutine> where there is one.
list(APPEND KC_WARNINGS -Wno-deprecated-experimental-coroutine)

# --- nlohmann-json and stb --------------------------------------------------------------------
# Only their own folders go on the include path: all of /usr/include would put glibc's headers
# in front of emscripten's libc. Both are header-only; stb comes with every JSON user.
if(NOT EXISTS ${KC_WEB_JSON_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "web build: ${KC_WEB_JSON_INCLUDE}/nlohmann/json.hpp not found; "
                      "install nlohmann-json3-dev or set KC_WEB_JSON_INCLUDE")
endif()
if(NOT EXISTS ${KC_WEB_JSON_INCLUDE}/stb/stb_image.h)
  message(FATAL_ERROR "web build: ${KC_WEB_JSON_INCLUDE}/stb/stb_image.h not found; "
                      "install libstb-dev")
endif()
set(_kc_json_dir ${KC_WEB_DEPS}/include)
file(MAKE_DIRECTORY ${_kc_json_dir})
file(CREATE_LINK ${KC_WEB_JSON_INCLUDE}/nlohmann ${_kc_json_dir}/nlohmann SYMBOLIC)
file(CREATE_LINK ${KC_WEB_JSON_INCLUDE}/stb ${_kc_json_dir}/stb SYMBOLIC)
add_library(kc_web_nlohmann_json INTERFACE)
target_include_directories(kc_web_nlohmann_json SYSTEM INTERFACE ${_kc_json_dir})
add_library(nlohmann_json::nlohmann_json ALIAS kc_web_nlohmann_json)
# CLI11 (header-only) for the headless runner under node.
if(EXISTS ${KC_WEB_JSON_INCLUDE}/CLI/CLI.hpp)
  file(CREATE_LINK ${KC_WEB_JSON_INCLUDE}/CLI ${_kc_json_dir}/CLI SYMBOLIC)
  add_library(kc_web_cli11 INTERFACE)
  target_include_directories(kc_web_cli11 SYSTEM INTERFACE ${_kc_json_dir})
  add_library(CLI11::CLI11 ALIAS kc_web_cli11)
endif()

# --- GoogleTest ------------------------------------------------------------------------------
# Compiled from the packaged sources with the same toolchain, once per GoogleTest version.
if(KC_BUILD_TESTS)
  file(STRINGS ${KC_WEB_GTEST_SOURCE}/CMakeLists.txt _kc_gtest_line
       REGEX "set\\(GOOGLETEST_VERSION [0-9.]+\\)")
  if(NOT _kc_gtest_line)
    message(FATAL_ERROR "web build: no GoogleTest sources in ${KC_WEB_GTEST_SOURCE} "
                        "(expected its CMakeLists.txt with GOOGLETEST_VERSION); "
                        "install googletest or set KC_WEB_GTEST_SOURCE")
  endif()
  string(REGEX MATCH "[0-9.]+" _kc_gtest_version "${_kc_gtest_line}")
  # Compiled with the same kind of exceptions as the code it links with.
  set(KC_WASM_GTEST_DIR ${KC_WEB_DEPS}/googletest-${_kc_gtest_version}-${KC_WEB_EXCEPTIONS})
  if(NOT EXISTS ${KC_WASM_GTEST_DIR}/lib/cmake/GTest/GTestConfig.cmake)
    message(STATUS "Compiling GoogleTest ${_kc_gtest_version} for wasm (done once)")
    set(_kc_gtest_build ${KC_WEB_DEPS}/googletest-build)
    set(_kc_gtest_log ${KC_WEB_DEPS}/googletest-build.log)
    file(REMOVE_RECURSE ${_kc_gtest_build})
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${KC_WEB_GTEST_SOURCE} -B ${_kc_gtest_build}
              -G ${CMAKE_GENERATOR} -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
              -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX=${KC_WASM_GTEST_DIR} -Dgtest_disable_pthreads=ON
              -DCMAKE_CXX_FLAGS=${KC_WEB_EH_FLAG}
      COMMAND_ECHO NONE OUTPUT_FILE ${_kc_gtest_log} ERROR_FILE ${_kc_gtest_log}
      RESULT_VARIABLE _kc_rc)
    if(_kc_rc EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} --build ${_kc_gtest_build} --target install
                      OUTPUT_FILE ${_kc_gtest_log} ERROR_FILE ${_kc_gtest_log}
                      RESULT_VARIABLE _kc_rc)
    endif()
    if(NOT _kc_rc EQUAL 0)
      file(REMOVE_RECURSE ${KC_WASM_GTEST_DIR})
      message(FATAL_ERROR "web build: compiling GoogleTest for wasm failed; see ${_kc_gtest_log}")
    endif()
  endif()
  # A GoogleTest of another exception kind, found by an earlier configure, is not this one.
  if(GTest_DIR AND NOT GTest_DIR MATCHES "^${KC_WASM_GTEST_DIR}/")
    unset(GTest_DIR CACHE)
  endif()
  # The emscripten toolchain looks for packages only under its roots.
  list(APPEND CMAKE_FIND_ROOT_PATH ${KC_WASM_GTEST_DIR})
endif()

# --- JS optimiser ----------------------------------------------------------------------------
# emcc's optimiser (links at -O2 and above) is a node script that needs acorn 8. Debian's
# node-acorn, which emscripten depends on, sits where node from other sources does not look;
# an npm install in the build folder is the fallback. The linker launcher passes NODE_PATH, so
# the build works from any shell. Without acorn the wasm is still optimised and the tests are
# the same; only the JS glue stays unminified.
if(NOT KC_WEB_NODE_MODULES)
  foreach(_kc_dir /usr/share/nodejs ${CMAKE_BINARY_DIR}/npm/node_modules)
    if(EXISTS ${_kc_dir}/acorn/package.json)
      set(KC_WEB_NODE_MODULES ${_kc_dir})
      break()
    endif()
  endforeach()
endif()
if(KC_WEB_NODE_MODULES AND EXISTS ${KC_WEB_NODE_MODULES}/acorn/package.json)
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KC_WEB_NODE_MODULES})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
else()
  message(WARNING "web build: no npm package acorn found (Debian's node-acorn or "
                  "${CMAKE_BINARY_DIR}/npm/node_modules); linking without the JS optimiser")
  add_link_options(-O1)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/wasm_box2d.cmake)
if(NOT TARGET box2d::box2d)
  message(FATAL_ERROR "web build: the game needs Box2D for wasm; fetch its sources first "
                      "(scripts/lib/web.sh, kc_web_box2d_fetch) or set KC_WEB_BOX2D_SOURCE")
endif()
