# The build identity: a build-date text and a repository keyword in the form the version code
# reads. git expands no keywords, so both are made here from the checkout: a build from a tag
# named like QUENMARK-Ver-3_05 is a tagged build, anything else a development build.
set(SV_BUILD_DATE "1901-01-01 00:00:00")
set(SV_REPO_PATH "branches/unknown")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _ct
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND _ct)
    # The commit time, not the configure time, keeps rebuilds (and ccache) stable.
    execute_process(COMMAND date -u -d @${_ct} "+%Y-%m-%d %H:%M:%S"
      OUTPUT_VARIABLE SV_BUILD_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match --match "*-Ver-*"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _tag
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND _tag)
    set(SV_REPO_PATH "tags/${_tag}")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _br
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
    if(_rc EQUAL 0 AND _br)
      string(REPLACE "/" "_" _br "${_br}")
      set(SV_REPO_PATH "branches/${_br}")
    endif()
  endif()
endif()
set(SV_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/VoRev/BuildIdentity.h)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildIdentity.h.in ${SV_VERSION_HEADER} @ONLY)
set(SV_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)
message(STATUS "Build identity: ${SV_BUILD_DATE} UTC, ${SV_REPO_PATH}")
