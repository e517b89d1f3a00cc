# rr_module(NAME DIRS dir... [DEPS target...])
# A static library made of every .cpp in the given folders. A folder with no
# sources yet gives an interface library, so later work only adds files.
function(rr_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# rr_test(NAME DIR [DEPS target...]): one GoogleTest program per test folder.
function(rr_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} rr_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test finds the shipped resources, renders offscreen and plays through OpenAL's null
  # device. ctest's ENVIRONMENT property holds one variable through test discovery, so the test
  # programs run under env instead.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "RIMRIVALS_RESOURCES=${PROJECT_SOURCE_DIR}/content/resources" ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
