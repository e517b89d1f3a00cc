# Each layer of the tree (engine, game, content, app, examples, tests) gets its own include root: a
# folder in the build tree that holds one link to that layer's sources. A target sees only the layers
# it links, so an engine file that includes a game header fails to compile.
function(rr_layer_include_dir layer out)
  set(root "${PROJECT_BINARY_DIR}/layers/${layer}")
  if(NOT EXISTS "${root}/${layer}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${root}/${layer}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# rr_module(NAME LAYER layer DIRS dir... [DEPS target...] [PRIVATE_DEPS target...])
# A static library made of every .cpp in the given folders (relative to the source root). DEPS are
# seen by its users; PRIVATE_DEPS (system libraries hidden behind the module's headers) are not.
function(rr_module name)
  cmake_parse_arguments(M "" "LAYER" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "rr_module(${name}): no sources in ${M_DIRS}")
  endif()
  rr_layer_include_dir(${M_LAYER} include_root)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# rr_test(NAME DIR [DEPS target...] [SOURCES extra.cpp...]): one GoogleTest program per test folder.
function(rr_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "rr_test(${name}): no tests in tests/${T_DIR}")
  endif()
  rr_layer_include_dir(tests tests_root)
  add_executable(${name} ${sources} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${tests_root})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test finds the shipped resources, renders offscreen and plays through OpenAL's null
  # device. ctest's ENVIRONMENT property holds one variable through test discovery, so the test
  # programs run under env instead.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "RIMRIVALS_RESOURCES=${PROJECT_SOURCE_DIR}/content/resources" ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen)
  # Test names come from the suites' own name generators, never from a dump of the parameter's bytes.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
