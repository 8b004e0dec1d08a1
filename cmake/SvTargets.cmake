# Helpers that keep each folder group one library and each test folder one test program.
#
# sv_library(<name> ROOT <include root> DIRS <dir>... [DEPS <target>...])
#   One static library from every .cpp/.c in the listed folders. The include root is the folder the
#   sources are included from ("Tools/CTString.h"), so a lower layer cannot see a higher one.
function(sv_library name)
  cmake_parse_arguments(A "" "ROOT" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c ${d}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "\\.h$")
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
endfunction()

# sv_test(<name> LABEL <label> DIRS <dir>... DEPS <target>... [SERIAL])
#   One GoogleTest program from the folders; every case becomes its own CTest test. SERIAL runs
#   its cases alone, for tests that check real-time rates and would miss them on a loaded machine.
function(sv_test name)
  cmake_parse_arguments(A "SERIAL" "LABEL" "DIRS;DEPS" ${ARGN})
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
  if(SV_TESTS_UNOPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${A_LABEL}" TIMEOUT 600 RUN_SERIAL ${serial}
    DISCOVERY_TIMEOUT 60)
endfunction()
