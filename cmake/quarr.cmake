# One static library and one GoogleTest binary per folder; the folder's name is the ctest label.
#
#   quarr_folder(<name> [DEPS ...] [TEST_DEPS ...] [EXCLUDE <regex>...] [TEST_PROPERTIES <ctest props>...])
#
# builds the library quarr_<name> from every .cpp below the current folder except those in tests/
# folders, and the test binary <name>_tests from every .cpp in those tests/ folders. Test binaries that
# open windows pass TEST_PROPERTIES RESOURCE_LOCK display, so that no two of them share the display
# (a covered window would spoil a screenshot or take another test's pointer events).
function(quarr_folder name)
  cmake_parse_arguments(Q "" "" "DEPS;TEST_DEPS;EXCLUDE;TEST_PROPERTIES" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources)
  set(tests)
  foreach(file IN LISTS all_sources)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    set(skip FALSE)
    foreach(pattern IN LISTS Q_EXCLUDE)
      if(rel MATCHES "${pattern}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
    elseif(rel MATCHES "(^|/)tests/")
      list(APPEND tests ${file})
    else()
      list(APPEND sources ${file})
    endif()
  endforeach()
  add_library(quarr_${name} STATIC ${sources})
  target_include_directories(quarr_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quarr_${name} PUBLIC ${Q_DEPS})
  if(tests)
    quarr_tests(${name} ${name} ${tests} DEPS quarr_${name} ${Q_TEST_DEPS} PROPERTIES ${Q_TEST_PROPERTIES})
  endif()
endfunction()

#   quarr_tests(<label> <binary-stem> sources... [DEPS ...] [PROPERTIES <ctest props>...])
function(quarr_tests label stem)
  cmake_parse_arguments(Q "" "" "DEPS;PROPERTIES" ${ARGN})
  add_executable(${stem}_tests ${Q_UNPARSED_ARGUMENTS})
  target_link_libraries(${stem}_tests PRIVATE ${Q_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${stem}_tests PRIVATE QUARR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  quarr_toolkit_macros(${stem}_tests)
  target_precompile_headers(${stem}_tests REUSE_FROM quarr_test_pch)
  set(environment)
  if(QUARR_TEST_ENVIRONMENT)
    set(environment ENVIRONMENT ${QUARR_TEST_ENVIRONMENT})
  endif()
  # Parameterised tests are named by their name generators; the raw bytes of a parameter record are
  # left out of the ctest name.
  gtest_discover_tests(${stem}_tests PROPERTIES LABELS ${label} ${environment} ${Q_PROPERTIES}
                       DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# A precompiled header takes 100 MB (250 MB with the toolkit's), so the test binaries share two of them:
# quarr_test_pch holds GoogleTest's, quarr_window_test_pch GoogleTest's and the toolkit's. A holder is a
# tiny executable so that its code generation flags are those of the test binaries; a header compiled
# with other flags would be refused (-Winvalid-pch says so) and read as plain text.
#
#   quarr_pch_holder(<name> [DEPS ...])
function(quarr_pch_holder name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  add_executable(${name} ${PROJECT_SOURCE_DIR}/cmake/pch_holder.cpp)
  target_link_libraries(${name} PRIVATE ${Q_DEPS} GTest::gtest GTest::gmock)
  quarr_toolkit_macros(${name})
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
endfunction()

# The toolkit's flags define _FILE_OFFSET_BITS and (through -pthread) _REENTRANT, which the C library's
# headers read; every test binary and holder defines them too, so that one header serves binaries with and
# without the toolkit (neither changes anything on a 64-bit system that links the tests with -pthread).
function(quarr_toolkit_macros target)
  target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

#   quarr_window_tests(<test target>)
# lets a test binary that uses the toolkit read the shared header that holds it as well.
function(quarr_window_tests target)
  set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM quarr_window_test_pch)
  add_dependencies(${target} quarr_window_test_pch)
endfunction()

#   quarr_plugin_module(<target>)
# makes a MODULE library the plug-in file plugins/<target>.tcm_f_64 that exports nothing but the
# protocol's entry point.
function(quarr_plugin_module target)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".tcm_f_64"
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map")
  quarr_start_order(${target})
endfunction()

#   quarr_start_order(<target>)
# links the program or plug-in with the linker's own script, in whose .text the functions that
# cmake/start_order/<target>.ld names (scripts/order-start-code writes it: those its start runs) come
# before the rest: the system maps a file's pages in blocks of 64 KB, so start-up code spread over the
# text would make most of it resident. A linker that prints no script of its own keeps its order.
function(quarr_start_order target)
  set(list ${PROJECT_SOURCE_DIR}/cmake/start_order/${target}.ld)
  get_target_property(type ${target} TYPE)
  set(kind -shared)
  if(type STREQUAL "EXECUTABLE")
    set(kind -pie)
  endif()
  quarr_default_link_script(default ${kind})
  string(REPLACE "*(.text.hot .text.hot.*)" "*(.text.hot .text.hot.*)\n    INCLUDE ${list}" script "${default}")
  if(NOT EXISTS ${list} OR default STREQUAL "")
    return()
  elseif(script STREQUAL default)
    message(WARNING "The linker's script has no .text.hot line: ${target} keeps the linker's order")
    return()
  endif()
  set(script_file ${CMAKE_BINARY_DIR}/start_order/${target}.ld)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  target_link_options(${target} PRIVATE "LINKER:-T,${script_file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script_file} ${list})
endfunction()

# The script the linker uses by default for a -pie or a -shared link, asked once per build tree.
function(quarr_default_link_script out kind)
  set(file ${CMAKE_BINARY_DIR}/start_order/default${kind}.ld)
  if(NOT EXISTS ${file})
    set(probe ${CMAKE_BINARY_DIR}/start_order/probe${kind})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/start_order)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -nostdlib ${kind} -fPIC -Wl,--verbose -x c++ /dev/null -o ${probe}
                    OUTPUT_VARIABLE verbose ERROR_QUIET)
    file(REMOVE ${probe})
    string(REGEX MATCH "\n=+\n(.*)\n=+\n" found "${verbose}")
    file(WRITE ${file} "${CMAKE_MATCH_1}")
  endif()
  file(READ ${file} script)
  set(${out} "${script}" PARENT_SCOPE)
endfunction()
