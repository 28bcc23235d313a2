# Installing the game (`cmake --install`) and its Debian package (CPack's DEB generator, which
# scripts/package runs). Debian's layout for games, under the prefix: the program in games/, its
# assets in share/games/sunny-lagoon/ (where the program looks for them, host/asset_root.h), the
# desktop entry, icons and AppStream metainfo in their freedesktop folders, the manual page in
# share/man/man6/, the copyright and changelog in share/doc/sunny-lagoon/. Nothing but the program
# and these files is installed: tests, benchmarks and tools stay in the build tree.
# The packaging texts are in packaging/; those with a version or a name in them are configured
# here into ${PROJECT_BINARY_DIR}/packaging/.
set(SLS_PACKAGE_NAME sunny-lagoon)
# The application's id: the desktop entry's, the icon's and the metainfo's file name.
set(SLS_APP_ID com.quillbrook.SunnyLagoonStylings)
# The project has no web site or mail domain of its own yet: both are placeholders under the
# reserved .example domain until it has, set here (or with -D) in one place.
set(SLS_SCREENSHOT_URL "https://sunny-lagoon.example/screenshots" CACHE STRING
  "Where the screenshots that scripts/package leaves in build/package/screenshots/ are published (the metainfo names them there)")
set(SLS_MAINTAINER "Sunny Lagoon Dev <dev@sunny-lagoon.example>" CACHE STRING "The package's maintainer")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(sls_packaging ${PROJECT_BINARY_DIR}/packaging)
set(sls_doc share/doc/${SLS_PACKAGE_NAME})

install(TARGETS sunny-lagoon RUNTIME DESTINATION games)
# Every asset folder; the icons go to the icon theme instead, and the folder's README stays in the
# source tree. (tests/assets/strays.py keeps anything the generator did not make out of assets/.)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/games/${SLS_PACKAGE_NAME}
  PATTERN README.md EXCLUDE
  PATTERN icons EXCLUDE)

# The icons the generator draws (tools/assetgen/icons.py): icon-<size>.png and icon.svg.
file(GLOB sls_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/misc/icons/icon-*.png)
foreach(icon ${sls_icons})
  string(REGEX REPLACE ".*/icon-([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${SLS_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/misc/icons/icon.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${SLS_APP_ID}.svg)

configure_file(${PROJECT_SOURCE_DIR}/packaging/sunny-lagoon.desktop.in ${sls_packaging}/${SLS_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/sunny-lagoon.metainfo.xml.in
  ${sls_packaging}/${SLS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${sls_packaging}/${SLS_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${sls_packaging}/${SLS_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The copyright file carries the font's licence in full, as Debian wants it: taken from the copy
# beside the font, each line indented, blank lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/assets/misc/fonts/OFL.txt sls_ofl_lines)
set(SLS_OFL_TEXT "")
foreach(line IN LISTS sls_ofl_lines)
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "")
    string(APPEND SLS_OFL_TEXT " .\n")
  else()
    string(APPEND SLS_OFL_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" SLS_OFL_TEXT "${SLS_OFL_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${sls_packaging}/copyright @ONLY)
install(FILES ${sls_packaging}/copyright DESTINATION ${sls_doc})

# The manual page and the changelog, compressed as Debian wants them (no name, no time stamp).
find_program(SLS_GZIP gzip REQUIRED)
foreach(text sunny-lagoon.6 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${text}.in ${sls_packaging}/${text} @ONLY)
  execute_process(COMMAND ${SLS_GZIP} -9nf -k ${sls_packaging}/${text} RESULT_VARIABLE gz)
  if(NOT gz EQUAL 0)
    message(FATAL_ERROR "cannot compress ${sls_packaging}/${text}")
  endif()
endforeach()
install(FILES ${sls_packaging}/sunny-lagoon.6.gz DESTINATION share/man/man6)
install(FILES ${sls_packaging}/changelog.gz DESTINATION ${sls_doc})

# ---- the Debian package: build/<preset>/sunny-lagoon_<version>_<arch>.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SLS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${SLS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SLS_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as dpkg-shlibdeps finds them (not a list kept by hand), added
# to the Depends below by a script of our own that finds the programs faster than CPack's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebDepends.cmake)
# The sound library is loaded at run time (engine/services/audio/mixer_audio_engine.cpp), so
# dpkg-shlibdeps cannot see it: its package is the one that holds the library file here.
find_file(SLS_MIXER_LIBRARY libSDL2_mixer-2.0.so.0 HINTS ${SDL2_MIXER_LIBDIR} ${SDL2_MIXER_LIBRARY_DIRS} NO_DEFAULT_PATH)
set(sls_mixer_package "")
if(SLS_MIXER_LIBRARY)
  execute_process(COMMAND dpkg-query -S ${SLS_MIXER_LIBRARY} OUTPUT_VARIABLE sls_mixer_owner ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^([^:, ]+).*" "\\1" sls_mixer_package "${sls_mixer_owner}")
endif()
if(sls_mixer_package)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${sls_mixer_package})
else()
  message(STATUS "The package of libSDL2_mixer-2.0.so.0 is unknown: the Debian package will not depend on it")
endif()
# The desktop's opener hands the store and privacy links on (after the grown-up gate).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pool party game for young children")
# CPack writes the summary as the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A touch-screen game for children of three to six: two girls get ready for
a pool party through seven short activities (a meal, a spa, make-up,
dress-up, playing in the pool, repairing the pool toys and tidying up).
The child taps and drags food, tools, cosmetics and clothes onto the
girls, who blink, follow the finger with their eyes and talk.
.
The mouse is the finger. The window keeps the picture's shape at any size
and switches to full screen with F11. The screens have spaces for
advertisements (placeholders on the desktop) and buttons that open the
maker's store pages, behind a check for grown-ups.")
include(CPack)
