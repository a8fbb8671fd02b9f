# Helpers that turn a source folder into a static library or a test executable.
# Every .cpp below the folder is a source; a folder with none yields no target.

function(skillet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(SKILLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12 at -O3 warns falsely of overlapping, out-of-bounds and oversized copies inside the
    # standard library (std::string's operator+ and insert, std::vector's resize).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=array-bounds
        -Wno-error=stringop-overflow)
    endif()
  endif()
endfunction()

# The standard and third-party headers nearly every source includes, parsed once per target.
set(SKILLET_PCH_HEADERS <algorithm> <chrono> <functional> <memory> <mutex> <optional> <string> <string_view>
  <unordered_map> <vector> <fmt/args.h> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(skillet_pch target)
  if(SKILLET_PCH)
    target_precompile_headers(${target} PRIVATE ${SKILLET_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# Sets OUT to the dependencies that exist: targets, or imported names with "::". Modules
# without sources yet have no target and are left out.
function(skillet_existing_deps out)
  set(deps)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# skillet_module(NAME DIR [DEPS...]): a static library from DIR/**.cpp.
function(skillet_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  skillet_existing_deps(deps ${ARGN})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${deps})
  skillet_warnings(${name})
  skillet_pch(${name})
endfunction()

# skillet_tests(NAME DIR [DEPS...] [ENV_MODIFICATION "VAR=op:value"]): one GoogleTest executable
# from DIR/**.cpp; ENV_MODIFICATION changes one variable of its tests' environment.
function(skillet_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ENV_MODIFICATION" "")
  skillet_existing_deps(deps ${arg_UNPARSED_ARGUMENTS})
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SKILLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  skillet_warnings(${name})
  skillet_pch(${name} <filesystem> <gmock/gmock.h> <gtest/gtest.h>)
  set(props ENVIRONMENT "SKILLET_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(arg_ENV_MODIFICATION)
    list(APPEND props ENVIRONMENT_MODIFICATION "${arg_ENV_MODIFICATION}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
