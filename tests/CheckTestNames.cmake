# Every test has a readable name that stays the same from build to build: no dump of a parameter's
# bytes, and no bare case number where a parameterised suite lacks a name generator.
# Usage: cmake -DBUILD_DIR=<build tree> -P CheckTestNames.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" tests "${listing}")
list(LENGTH tests count)
if(count EQUAL 0)
  message(FATAL_ERROR "no tests listed in ${BUILD_DIR}")
endif()
set(bad "")
foreach(line IN LISTS tests)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  if(name MATCHES "byte object|GetParam\\(\\)|/[0-9]+$")
    string(APPEND bad "\n  ${name}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "tests without a readable name (give the suite a name generator):${bad}")
endif()
message(STATUS "${count} tests, every one named")
