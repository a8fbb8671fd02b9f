# The web build (emscripten): the dependencies the desktop finds as Debian packages.
#   - header-only libraries (glm, nlohmann-json, fmt, spdlog, CLI11, stb) from the host's
#     /usr/include, seen through links in the build tree so no other host header is in reach;
#     fmt and spdlog as header-only, stb's implementations compiled here;
#   - SDL2, SDL2_ttf (with FreeType) and SDL2_mixer as static libraries built from Debian's
#     sources by scripts/web/build-libs.sh into SKILLET_WEB_PREFIX. Emscripten's own SDL ports
#     download their sources at link time: a link line asking for one (USE_SDL) fails the build.
#   - GoogleTest compiled from Debian's sources (/usr/src/googletest) for the suites run under node.
# No threads: the task queue runs each task where it is queued (see ThreadTaskQueue.h).
# The C library is musl: its sin, pow and exp give the simulation the same results as glibc's
# (tests/web/same-dumps.sh and the determinism test under node check it); its iconv has no CP932,
# the one gap (framework/StringEncoder.h).

set(SKILLET_WEB_PREFIX "" CACHE PATH "Where scripts/web/build-libs.sh installed SDL2, SDL2_ttf and SDL2_mixer")
if(NOT EXISTS "${SKILLET_WEB_PREFIX}/lib/cmake/SDL2/SDL2Config.cmake")
  message(FATAL_ERROR "SKILLET_WEB_PREFIX (${SKILLET_WEB_PREFIX}) holds no SDL2 build; run ./scripts/web.sh")
endif()
# Ours before emscripten's sysroot, whose SDL2 configuration names the downloading port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${SKILLET_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${SKILLET_WEB_PREFIX}")
set(SDL2_DIR "${SKILLET_WEB_PREFIX}/lib/cmake/SDL2")
set(SDL2_ttf_DIR "${SKILLET_WEB_PREFIX}/lib/cmake/SDL2_ttf")
set(SDL2_mixer_DIR "${SKILLET_WEB_PREFIX}/lib/cmake/SDL2_mixer")
set(freetype_DIR "${SKILLET_WEB_PREFIX}/lib/cmake/freetype")

# C++ exceptions as wasm instructions: emcc's default drops every catch.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 13 has only the Coroutines TS header (engine/core/internal/CoroutineHeader.h); clang 14 warns on
# every coroutine that it finds the traits there.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(skillet_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${skillet_web_include}")
foreach(dir glm nlohmann fmt spdlog CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run ./scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${skillet_web_include}/${dir}" SYMBOLIC)
endforeach()

function(skillet_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${skillet_web_include}")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
skillet_web_headers(glm::glm)
skillet_web_headers(nlohmann_json::nlohmann_json)
skillet_web_headers(fmt::fmt FMT_HEADER_ONLY)
skillet_web_headers(spdlog::spdlog FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
skillet_web_headers(CLI11::CLI11)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_library(skillet_stb STATIC "${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.cpp")
target_include_directories(skillet_stb SYSTEM PUBLIC "${skillet_web_include}")
add_library(PkgConfig::STB ALIAS skillet_stb)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static"
             "SDL2_mixer::SDL2_mixer;SDL2_mixer::SDL2_mixer-static")
  list(GET pair 0 name)
  list(GET pair 1 static)
  if(TARGET ${name})  # SDL2's own configuration names its static library so when it is the only one
    continue()
  endif()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
endforeach()

if(SKILLET_TESTS)
  set(gtest_src /usr/src/googletest)
  if(NOT EXISTS "${gtest_src}/googletest/src/gtest-all.cc")
    message(FATAL_ERROR "${gtest_src} is missing: run ./scripts/install-deps.sh (libgtest-dev)")
  endif()
  add_library(skillet_gtest STATIC "${gtest_src}/googletest/src/gtest-all.cc" "${gtest_src}/googlemock/src/gmock-all.cc"
                                   "${gtest_src}/googletest/src/gtest_main.cc")
  target_include_directories(skillet_gtest SYSTEM PUBLIC "${gtest_src}/googletest/include" "${gtest_src}/googlemock/include")
  target_include_directories(skillet_gtest PRIVATE "${gtest_src}/googletest" "${gtest_src}/googlemock")
  foreach(name GTest::gtest GTest::gtest_main GTest::gmock)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES skillet_gtest)
  endforeach()
  # Suites run under node, on the real file system.
  set(SKILLET_WEB_NODE_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
