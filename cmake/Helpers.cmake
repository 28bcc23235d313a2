# sls_add_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
# Sources are globbed so that adding a module needs no edit here; CONFIGURE_DEPENDS re-globs on build.
function(sls_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sls_add_test_dir(NAME DIR [SERIAL] [RUNS_GAME] [FIXTURE F] [DEPS ...]): one GoogleTest program of
# every *_test.cpp under DIR. SERIAL: ctest runs each of its tests with nothing else beside it.
# RUNS_GAME: its tests start the program sunny-lagoon, which is then built first and named by
# SLS_PROGRAM (defined for these programs alone, so a test that starts the game elsewhere does not
# compile). FIXTURE: its tests need ctest's fixture F (set up before the first of them).
function(sls_add_test_dir name dir)
  cmake_parse_arguments(ARG "SERIAL;RUNS_GAME" "FIXTURE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${dir} holds no *_test.cpp for ${name}")
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  add_executable(${name} ${srcs} ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # SLS_TEST_CXX_FLAGS: the same in every test program, as the shared precompiled header needs.
  target_compile_options(${name} PRIVATE ${sls_test_cxx_flags})
  sls_use_test_pch(${name})
  # A unity build like the libraries (test names are unique within a program anyway); a program
  # whose sources share file-local names turns it off for itself.
  if(SLS_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SLS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SLS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_RUNS_GAME)
    add_dependencies(${name} sunny-lagoon)
    target_compile_definitions(${name} PRIVATE SLS_PROGRAM="$<TARGET_FILE:sunny-lagoon>")
  endif()
  include(GoogleTest)
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  set(fixture)
  if(ARG_FIXTURE)
    set(fixture FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  # One value per property: the discovered tests' properties travel as one flat list of names and
  # values, so a value holding a ';' (two variables in ENVIRONMENT) is cut there, its second half
  # read as a property name, and every property after it lost (RUN_SERIAL among them).
  # NO_PRETTY_VALUES: a case is named by its suite's name generator, never by its parameter's
  # printed bytes (which differ between builds).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
               ${serial} ${fixture})
endfunction()

# sls_use_test_pch(TARGET): the test programs share one precompiled header of what nearly every test
# source includes (GoogleTest and GoogleMock, the JSON library the scenario tests read traces
# with, the standard library's common headers), made once by the first test program and reused by
# the others: parsing those headers was most of the time of compiling a test source.
set(sls_test_pch_headers <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <algorithm> <filesystem>
  <functional> <map> <memory> <optional> <string> <vector>)
function(sls_use_test_pch target)
  get_property(owner GLOBAL PROPERTY sls_test_pch_owner)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${sls_test_pch_headers})
    set_property(GLOBAL PROPERTY sls_test_pch_owner ${target})
  endif()
endfunction()
