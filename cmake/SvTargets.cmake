# Helpers that keep each folder group one library and each test folder one test program.
#
# sv_library(<name> ROOT <include root> DIRS <dir>... [ONLY <file>...] [EXCLUDE <file>...] [DEPS <target>...])
#   One static library from every .cpp/.c in the listed folders. The include root is the folder the
#   sources are included from ("Tools/CTString.h"), so a lower layer cannot see a higher one.
function(sv_library name)
  cmake_parse_arguments(A "" "ROOT" "DIRS;DEPS;ONLY;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c ${d}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "\\.h$")
  # ONLY and EXCLUDE name sources under ROOT: a folder can give two libraries while its files wait
  # to be moved apart.
  if(A_ONLY)
    set(kept)
    foreach(f ${A_ONLY})
      if(${A_ROOT}/${f} IN_LIST srcs)
        list(APPEND kept ${A_ROOT}/${f})
      else()
        message(FATAL_ERROR "sv_library(${name}): ${f} is not a source of its folders")
      endif()
    endforeach()
    set(srcs ${kept})
  endif()
  foreach(f ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${A_ROOT}/${f})
  endforeach()
  if(NOT srcs)
    # A folder group with no code yet still gives a library, so dependants link from day one.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// empty library\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${A_ROOT})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  sv_unity(${name})
endfunction()

# sv_unity(<target>...)
#   With SV_UNITY, the targets' sources compile in batches of SV_UNITY_BATCH files, one compiler run
#   each: the headers most files share (Qt's, the standard library's) are parsed, and their inline
#   and template code optimised and instrumented, once per batch rather than once per file. A source
#   with options of its own compiles alone, as does one marked SKIP_UNITY_BUILD_INCLUSION.
function(sv_unity)
  if(NOT SV_UNITY)
    return()
  endif()
  foreach(t ${ARGN})
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SV_UNITY_BATCH})
  endforeach()
endfunction()

# sv_test(<name> LABEL <label> DIRS <dir>... DEPS <target>... [SERIAL] [COST <seconds>])
#   One GoogleTest program from the folders; every case becomes its own CTest test. SERIAL runs
#   its cases alone, for tests that check real-time rates and would miss them on a loaded machine.
#   COST is about what its slowest cases take: a parallel run starts the costly ones first, so that
#   a minute-long case does not begin as the last few cores go idle. Cases without one are ordered
#   by CTest's record of the last run's times (Testing/Temporary/CTestCostData.txt), if there is one.
function(sv_test name)
  cmake_parse_arguments(A "SERIAL" "LABEL;COST" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE sv_testmain ${A_DEPS} GTest::gtest GTest::gmock)
  sv_test_flags(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Every case is a process of its own: a position-independent program first rewrites its
    # hundreds of thousands of pointers (and faults in their pages), a sixth of a short case's time
    # under the sanitizers. Code compiled position-independent links into a fixed-address program
    # as it is.
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  if(SV_TEST_UNITY)
    # A file's own helpers live in its own namespace, so that files compiled together do not
    # see each other's names.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SV_TEST_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Fixtures in a file's anonymous namespace are meant; g++ takes the batch's included files
      # for headers and warns about them.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(SV_TEST_PCH)
    # A precompiled header must be made with the macros its users compile with: the Qt set for
    # the programs under tests/ that see Qt's widgets and test library (which names the program's
    # build folder in a macro), the plain set for the others.
    sv_test_pch_donors()
    sv_target_closure("${A_DEPS}" _closure)
    if(Qt6::Widgets IN_LIST _closure AND Qt6::Test IN_LIST _closure
       AND CMAKE_CURRENT_BINARY_DIR STREQUAL "${CMAKE_BINARY_DIR}/tests")
      target_precompile_headers(${name} REUSE_FROM sv_testpch_qt)
    elseif(Qt6::Core IN_LIST _closure)
      # Qt's libraries make their users position-independent: so must the header be.
      target_precompile_headers(${name} REUSE_FROM sv_testpch_pic)
    else()
      target_precompile_headers(${name} REUSE_FROM sv_testpch_core)
    endif()
  endif()
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  set(cost 0)
  if(A_COST)
    set(cost ${A_COST})
  endif()
  if(SV_SANITIZE)
    # CTest starts the sanitized programs through a wrapper that runs one again when the leak
    # checker itself crashed after every case had passed.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/run_sanitized.sh)
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${A_LABEL}" TIMEOUT 600 RUN_SERIAL ${serial} COST ${cost}
    DISCOVERY_TIMEOUT 60)
endfunction()

# sv_test_flags(<target>)
#   The compile options every test program and the precompiled headers they share have in common.
#   g++ spends a tenth of a test file's time collecting garbage in a heap of a few hundred MB: let
#   the heap grow further between collections.
function(sv_test_flags name)
  if(SV_TESTS_UNOPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE --param=ggc-min-expand=100 --param=ggc-min-heapsize=131072)
  endif()
endfunction()

# sv_target_closure(<targets> <out> [LINKS])
#   The targets that <targets> bring along through what they link PUBLIC or INTERFACE, followed to
#   the end. Without LINKS, link-only entries are left out: what reaches a program's compile (include
#   folders, macros). With LINKS they count too: what ends up in its link.
function(sv_target_closure targets out)
  cmake_parse_arguments(A "LINKS" "" "" ${ARGN})
  set(seen)
  set(todo ${targets})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    if(deps)
      foreach(d ${deps})
        if(A_LINKS)
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
          list(APPEND todo ${d})
        elseif(NOT d MATCHES "^\\$<")
          list(APPEND todo ${d})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# sv_test_pch_donors()
#   The headers most test files parse, precompiled once for all test programs: gtest and the
#   standard library, and with them, for the programs under tests/, Qt's core, widgets and test
#   helpers.
function(sv_test_pch_donors)
  set(stub ${CMAKE_BINARY_DIR}/sv_testpch.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// the precompiled headers' own object\n")
  endif()
  set(std <gtest/gtest.h> <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
          <cstring> <filesystem> <fstream> <functional> <map> <memory> <numbers> <optional>
          <random> <set> <sstream> <string> <utility> <vector>)
  if(NOT TARGET sv_testpch_core)
    add_library(sv_testpch_core STATIC ${stub})
    target_link_libraries(sv_testpch_core PRIVATE GTest::gtest GTest::gmock)
    sv_test_flags(sv_testpch_core)
    target_precompile_headers(sv_testpch_core PRIVATE ${std})
    add_library(sv_testpch_pic STATIC ${stub})
    target_link_libraries(sv_testpch_pic PRIVATE GTest::gtest GTest::gmock)
    set_target_properties(sv_testpch_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
    sv_test_flags(sv_testpch_pic)
    target_precompile_headers(sv_testpch_pic PRIVATE ${std})
  endif()
  if(NOT TARGET sv_testpch_qt AND CMAKE_CURRENT_BINARY_DIR STREQUAL "${CMAKE_BINARY_DIR}/tests")
    add_library(sv_testpch_qt STATIC ${stub})
    target_link_libraries(sv_testpch_qt PRIVATE GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
    sv_test_flags(sv_testpch_qt)
    target_precompile_headers(sv_testpch_qt PRIVATE ${std}
      <QAbstractButton> <QApplication> <QComboBox> <QCoreApplication> <QDir> <QFile> <QImage>
      <QLabel> <QLineEdit> <QLocale> <QObject> <QPainter> <QSignalSpy> <QString> <QTest> <QTimer>
      <QWidget>)
  endif()
endfunction()
