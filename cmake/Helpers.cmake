# sls_add_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
# Sources are globbed so that adding a module needs no edit here; CONFIGURE_DEPENDS re-globs on build.
function(sls_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sls_add_test_dir(NAME DIR [SERIAL] [FIXTURE F] [DEPS ...]): one GoogleTest program of every
# *_test.cpp under DIR. SERIAL: ctest runs each of its tests with nothing else beside it. FIXTURE:
# its tests need ctest's fixture F (set up before the first of them).
function(sls_add_test_dir name dir)
  cmake_parse_arguments(ARG "SERIAL" "FIXTURE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${dir} holds no *_test.cpp for ${name}")
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  add_executable(${name} ${srcs} ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SLS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SLS_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
               ${serial} ${fixture})
endfunction()
