# One static library and one GoogleTest binary per folder; the folder's name is the ctest label.
#
#   quarr_folder(<name> SOURCES ... [DEPS ...] [TESTS ...] [TEST_DEPS ...])
#
# builds the library quarr_<name> and, when TESTS are given, the test binary <name>_tests.
function(quarr_folder name)
  cmake_parse_arguments(Q "" "" "SOURCES;DEPS;TESTS;TEST_DEPS" ${ARGN})
  add_library(quarr_${name} STATIC ${Q_SOURCES})
  target_include_directories(quarr_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quarr_${name} PUBLIC ${Q_DEPS})
  if(Q_TESTS)
    quarr_tests(${name} ${name} ${Q_TESTS} DEPS quarr_${name} ${Q_TEST_DEPS})
  endif()
endfunction()

#   quarr_tests(<label> <binary-stem> sources... [DEPS ...])
function(quarr_tests label stem)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  add_executable(${stem}_tests ${Q_UNPARSED_ARGUMENTS})
  target_link_libraries(${stem}_tests PRIVATE ${Q_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${stem}_tests PRIVATE QUARR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_precompile_headers(${stem}_tests PRIVATE <gtest/gtest.h>)
  gtest_discover_tests(${stem}_tests PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
