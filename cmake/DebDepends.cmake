# CPack pre-build script (CPACK_PRE_BUILD_SCRIPTS, cmake/Install.cmake): the Debian package's
# Depends gets the libraries its programs link, as dpkg-shlibdeps finds them in the staged tree.
# CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS does the same but first runs `file` once for each of
# the package's thousand files (assets and voices) to find the programs, which takes most of
# packing's time; here a file is a program when it starts with the ELF magic number.
# Runs inside cpack: CPACK_TEMPORARY_DIRECTORY is the staged tree, and what it sets is seen by the
# DEB generator after it.
file(GLOB_RECURSE sls_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(sls_programs "")
foreach(path IN LISTS sls_staged)
  if(NOT IS_SYMLINK "${path}")
    file(READ "${path}" sls_magic LIMIT 4 HEX)
    if(sls_magic STREQUAL "7f454c46")
      list(APPEND sls_programs "${path}")
    endif()
  endif()
endforeach()
if(sls_programs)
  find_program(SLS_SHLIBDEPS dpkg-shlibdeps REQUIRED)
  # dpkg-shlibdeps wants a package's debian/control beside it; an empty one is enough.
  set(sls_work "${CPACK_TEMPORARY_DIRECTORY}/../sls-shlibdeps")
  file(MAKE_DIRECTORY "${sls_work}/debian")
  file(WRITE "${sls_work}/debian/control" "")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SLS_SHLIBDEPS} --ignore-missing-info -O ${sls_programs}
    WORKING_DIRECTORY "${sls_work}" RESULT_VARIABLE sls_result OUTPUT_VARIABLE sls_output ERROR_VARIABLE sls_error
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REMOVE_RECURSE "${sls_work}")
  if(NOT sls_result EQUAL 0 OR NOT sls_output MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "dpkg-shlibdeps failed (${sls_result}) on ${sls_programs}:\n${sls_error}")
  endif()
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
  endif()
endif()
