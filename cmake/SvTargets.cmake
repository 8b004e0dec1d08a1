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
  if(SV_TESTS_UNOPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  set(cost 0)
  if(A_COST)
    set(cost ${A_COST})
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${A_LABEL}" TIMEOUT 600 RUN_SERIAL ${serial} COST ${cost}
    DISCOVERY_TIMEOUT 60)
endfunction()
