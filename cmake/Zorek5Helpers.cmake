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
  target_link_libraries(${name} PUBLIC ${Z_LIBS} PRIVATE ${Z_PRIVATE_LIBS})
endfunction()

# zorek5_test(<target> DIR <tests/subdir> LIBS <lib>... [GUI])
# One GoogleTest program per tests folder; each test case is its own ctest entry.
function(zorek5_test name)
  cmake_parse_arguments(Z "GUI" "DIR" "LIBS" ${ARGN})
  # A declared test folder must exist and hold tests: a misspelt or missing
  # folder would otherwise drop its tests without a word.
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${Z_DIR})
    message(FATAL_ERROR "${name}: test folder ${Z_DIR} does not exist")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${Z_DIR}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: test folder ${Z_DIR} holds no test sources")
  endif()
  # Every test program makes its Qt application itself before the first test
  # (a QApplication for GUI tests); no library makes one behind its back.
  list(APPEND srcs ${CMAKE_SOURCE_DIR}/tests/common/leak_suppressions.cpp)
  if(Z_GUI)
    list(APPEND srcs ${CMAKE_SOURCE_DIR}/tests/common/widget_environment.cpp)
  else()
    list(APPEND srcs ${CMAKE_SOURCE_DIR}/tests/common/gui_environment.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(Z_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${Z_DIR})
  target_compile_definitions(${name} PRIVATE
    ZOREK5_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZOREK5_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/${Z_DIR}/data"
    ZOREK5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
