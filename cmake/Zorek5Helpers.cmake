# The standard headers precompiled for every library of zorek5_library.
set(ZOREK5_LIBRARY_PCH
  <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional>
  <map> <memory> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <utility> <vector>)

# zorek5_library(<target> SHARED|STATIC DIRS <dir>... [LIBS <lib>...] [EXCLUDE <regex>])
# Every *.cpp under the given folders (recursively) is a source of the target;
# adding a file needs no edit here.
function(zorek5_library name kind)
  cmake_parse_arguments(Z "" "EXCLUDE" "DIRS;LIBS;PRIVATE_LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS Z_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(Z_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${Z_EXCLUDE}")
  endif()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// library without sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # The standard library's headers make most of what every source of ours
  # reads before its own code: compiled once per library, they halve the
  # compile time of a typical command source where parsing is most of it,
  # the unoptimised (sanitizer) build.  Optimised builds go without: there
  # GCC 12 reports false -Warray-bounds warnings inside std::string when its
  # headers come precompiled.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_precompile_headers(${name} PRIVATE ${ZOREK5_LIBRARY_PCH})
  endif()
  target_link_libraries(${name} PUBLIC ${Z_LIBS} PRIVATE ${Z_PRIVATE_LIBS})
endfunction()

# zorek5_test(<target> DIR <tests/subdir> LIBS <lib>... [GUI] [SHARDS <n>])
# One GoogleTest program per tests folder, run by ctest as one process (or n
# shards) and once more shuffled and repeated (see zorek5_add_gtest).
function(zorek5_test name)
  cmake_parse_arguments(Z "GUI" "DIR;SHARDS" "LIBS" ${ARGN})
  if(NOT Z_SHARDS)
    set(Z_SHARDS 1)
  endif()
  # A declared test folder must exist and hold tests: a misspelt or missing
  # folder would otherwise drop its tests without a word.
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${Z_DIR})
    message(FATAL_ERROR "${name}: test folder ${Z_DIR} does not exist")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${Z_DIR}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: test folder ${Z_DIR} holds no test sources")
  endif()
  add_executable(${name} ${srcs})
  # Every test program makes its Qt application itself before the first test
  # (a QApplication for GUI tests); no library makes one behind its back.
  # The shared pieces of tests/common are compiled once (object libraries of
  # tests/CMakeLists.txt).
  target_link_libraries(${name} PRIVATE zorek5_test_common zorek5_test_leftover_guard ${Z_LIBS} GTest::gtest
                        GTest::gtest_main GTest::gmock)
  # GoogleTest's headers (and Qt's for the GUI programs) are precompiled once
  # for all programs without a window and once for those with one, by a host
  # target that compiles nothing else (_zorek5_test_pch_host).  GCC takes a
  # precompiled header only where the code model matches and every macro
  # defined when it was made is defined alike, so the host defines nothing
  # of its own, and every test program compiles with -fPIC as Qt asks where
  # it is linked.
  target_compile_options(${name} PRIVATE -fPIC)
  if(Z_GUI)
    target_link_libraries(${name} PRIVATE zorek5_test_widget_environment Qt6::Widgets)
    _zorek5_test_pch_host(gui Qt6::Widgets <gtest/gtest.h> <gmock/gmock.h> <QApplication> <QWidget>)
  else()
    target_link_libraries(${name} PRIVATE zorek5_test_gui_environment)
    _zorek5_test_pch_host(plain "" <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM zorek5_test_pch_${pch_kind})
  # The test code itself only calls into the libraries: -O1 compiles it a
  # good deal faster than -O2 and runs it as fast for what it does.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${Z_DIR})
  target_compile_definitions(${name} PRIVATE
    ZOREK5_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZOREK5_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/${Z_DIR}/data"
    ZOREK5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  zorek5_add_gtest(${name} PREFIX ${name} SHARDS ${Z_SHARDS} SHUFFLED
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# The target whose precompiled header the test programs of one kind share
# (plain or gui): made on first use; sets pch_kind in the caller.
function(_zorek5_test_pch_host kind qtlib)
  set(pch_kind ${kind} PARENT_SCOPE)
  set(host zorek5_test_pch_${kind})
  if(TARGET ${host})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/${host}.cpp)
  file(WRITE ${src} "// compiled only to make the shared precompiled header\n")
  add_library(${host} OBJECT ${src})
  target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock ${qtlib})
  target_compile_options(${host} PRIVATE -fPIC)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${host} PRIVATE -O1)
  endif()
  target_precompile_headers(${host} PRIVATE ${ARGN})
endfunction()

# zorek5_add_gtest(<target> PREFIX <name> [SHARDS <n>] [SHUFFLED] [ENVIRONMENT <list>])
# Registers a GoogleTest program with ctest.  Starting a process per test
# case (Qt, the sanitizer runtime, the fixtures) cost most of the test time,
# so ctest runs the whole program as one entry, or as n shards of it
# (gtest's own sharding) where one program would hold back a parallel run.
# A failing case is named in the output (ctest --output-on-failure), and a
# hanging case is named by the watchdog of tests/common/case_watchdog.cpp
# before ctest's own time limit ends the entry.  Every entry gets a settings
# folder of its own in the build tree, never the user's.
function(zorek5_add_gtest target)
  cmake_parse_arguments(Z "SHUFFLED" "PREFIX;SHARDS" "ENVIRONMENT" ${ARGN})
  if(NOT Z_SHARDS)
    set(Z_SHARDS 1)
  endif()
  if(ZOREK5_SANITIZE)
    set(case_limit 900)
    set(entry_limit 2400)
  else()
    set(case_limit 300)
    set(entry_limit 1200)
  endif()
  # Every entry runs the cases in a shuffled order, so that a test that
  # depends on what another left behind (or on being first) fails here and
  # not only on a developer's machine.  The seeds are fixed: the same build
  # runs the same order every time, and a failure is run again with the
  # program's --gtest_random_seed (its output names the seed);
  # scripts/shuffle_check.sh tries many seeds.
  math(EXPR last "${Z_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(Z_SHARDS EQUAL 1)
      set(entry ${Z_PREFIX})
    else()
      set(entry ${Z_PREFIX}.shard${i})
    endif()
    _zorek5_gtest_entry(${entry} ${target} "${Z_ENVIRONMENT}" ${case_limit} ${entry_limit}
      ENV GTEST_TOTAL_SHARDS=${Z_SHARDS} GTEST_SHARD_INDEX=${i}
      ARGS --gtest_shuffle --gtest_random_seed=61218)
  endforeach()
  # SHUFFLED: once more in another order, three times over in one process,
  # which a test that leaves state behind for its own next run does not
  # survive.  Not under the sanitizers, where the plain entries already take
  # the longest.
  if(Z_SHUFFLED AND NOT ZOREK5_SANITIZE)
    _zorek5_gtest_entry(${Z_PREFIX}.shuffled ${target} "${Z_ENVIRONMENT}" ${case_limit} ${entry_limit}
      ARGS --gtest_brief=1 --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=20261217)
  endif()
endfunction()

# One ctest entry of a test program: its own settings folders under
# <build>/testhome/<entry>, emptied before every run so that no run reads
# what an earlier one wrote there, the case watchdog's limit, extra variables
# (ENV) and arguments (ARGS).
function(_zorek5_gtest_entry entry target environment case_limit entry_limit)
  cmake_parse_arguments(Z "" "" "ENV;ARGS" ${ARGN})
  set(home ${CMAKE_BINARY_DIR}/testhome/${entry})
  add_test(NAME ${entry} COMMAND /bin/sh -c "rm -rf \"$0\" && exec \"$@\"" ${home}
           ${CMAKE_COMMAND} -E env
           ZOREK5_CONFIG_DIR=${home}/config XDG_CONFIG_HOME=${home}/xdg-config
           XDG_DATA_HOME=${home}/xdg-data XDG_CACHE_HOME=${home}/xdg-cache
           ZOREK5_CASE_TIMEOUT=${case_limit} ${Z_ENV}
           $<TARGET_FILE:${target}> --gtest_color=no ${Z_ARGS})
  set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${entry_limit})
endfunction()
