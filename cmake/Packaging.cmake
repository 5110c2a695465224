# The manual pages, the shell completion, the AppStream metainfo and the
# Debian package (cpack -G DEB in the build folder; scripts/build-package.sh).
#
# Everything here that names the version takes it from project() in the top
# CMakeLists.txt: the same version quenfar-cli --version and the About box
# give.

set(QUENFAR_HOMEPAGE "https://github.com/quenfar/quenfar" CACHE STRING "The project's home page (AppStream, Debian copyright)")
set(QUENFAR_SCREENSHOT_BASE "https://raw.githubusercontent.com/quenfar/quenfar/main/docs"
  CACHE STRING "Where the screenshots of docs/ are published (AppStream)")
set(QUENFAR_PACKAGE_MAINTAINER "The Quenfar developers <quenfar@users.noreply.github.com>"
  CACHE STRING "Maintainer of the Debian package")
set(QUENFAR_METAINFO_ID io.github.quenfar.quenfar)
set(QUENFAR_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The date of the release (QUENFAR_RELEASE_DATE, beside project()) as the
# Debian changelog writes it.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _date "${QUENFAR_RELEASE_DATE}")
if(NOT _date)
  message(FATAL_ERROR "QUENFAR_RELEASE_DATE must be YYYY-MM-DD: ${QUENFAR_RELEASE_DATE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${QUENFAR_RELEASE_DATE} 12:00:00"
  "+%a, %d %b %Y %H:%M:%S +0000" OUTPUT_VARIABLE QUENFAR_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND date -u -d "${QUENFAR_RELEASE_DATE} 12:00:00" "+%s"
  OUTPUT_VARIABLE QUENFAR_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)

# --- AppStream metainfo --------------------------------------------------------
configure_file(${CMAKE_SOURCE_DIR}/packaging/${QUENFAR_METAINFO_ID}.metainfo.xml.in
  ${QUENFAR_PACKAGING_DIR}/${QUENFAR_METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${QUENFAR_PACKAGING_DIR}/${QUENFAR_METAINFO_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(GZIP gzip REQUIRED)

# --- Debian copyright (with the whole licence) and changelog ---------------------
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _licence)
string(REPLACE "\r" "" _licence "${_licence}")
string(REGEX REPLACE "\n+$" "" _licence "${_licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" _licence "${_licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" _licence "${_licence}")  # runs of empty lines
string(REPLACE "\n" "\n " _licence " ${_licence}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${QUENFAR_PACKAGING_DIR}/copyright.head @ONLY)
file(READ ${QUENFAR_PACKAGING_DIR}/copyright.head _head)
file(WRITE ${QUENFAR_PACKAGING_DIR}/copyright "${_head}${_licence}\n")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${QUENFAR_PACKAGING_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${QUENFAR_PACKAGING_DIR}/changelog.gz
  COMMAND ${GZIP} -9nkf ${QUENFAR_PACKAGING_DIR}/changelog
  DEPENDS ${QUENFAR_PACKAGING_DIR}/changelog VERBATIM)
add_custom_target(quenfar_changelog ALL DEPENDS ${QUENFAR_PACKAGING_DIR}/changelog.gz)
install(FILES ${QUENFAR_PACKAGING_DIR}/copyright ${QUENFAR_PACKAGING_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- manual pages, made from the programs' own --help and --version --------------
# Not under the sanitizers (the build runs the programs).
find_program(HELP2MAN help2man)  # Debian package help2man
set(QUENFAR_MAN_PAGES)
if(HELP2MAN AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(_man ${CMAKE_BINARY_DIR}/man)
  set(_window_help ${_man}/quenfar_help.h2m)
  add_custom_command(OUTPUT ${_man}/quenfar-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C SOURCE_DATE_EPOCH=${QUENFAR_RELEASE_EPOCH}
      ${HELP2MAN} --no-info --section=1 --name "find astrological cycle events to the second, from the shell"
      --include ${CMAKE_SOURCE_DIR}/packaging/quenfar-cli.h2m --output ${_man}/quenfar-cli.1 $<TARGET_FILE:quenfar-cli>
    COMMAND ${GZIP} -9nf ${_man}/quenfar-cli.1
    DEPENDS quenfar-cli ${CMAKE_SOURCE_DIR}/packaging/quenfar-cli.h2m VERBATIM)
  list(APPEND QUENFAR_MAN_PAGES ${_man}/quenfar-cli.1.gz)
  if(QUENFAR_BUILD_GUI)
    add_custom_command(OUTPUT ${_man}/quenfar.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
      COMMAND awk -v "section=USING THE WINDOW" -f ${CMAKE_SOURCE_DIR}/packaging/help_to_man.awk
        ${CMAKE_SOURCE_DIR}/data/help.txt > ${_window_help}
      COMMAND ${CMAKE_COMMAND} -E cat ${CMAKE_SOURCE_DIR}/packaging/quenfar.h2m >> ${_window_help}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C SOURCE_DATE_EPOCH=${QUENFAR_RELEASE_EPOCH}
        ${HELP2MAN} --no-info --section=1 --name "find astrological cycle events to the second, in a window"
        --include ${_window_help} --output ${_man}/quenfar.1 $<TARGET_FILE:quenfar>
      COMMAND ${GZIP} -9nf ${_man}/quenfar.1
      DEPENDS quenfar ${CMAKE_SOURCE_DIR}/data/help.txt ${CMAKE_SOURCE_DIR}/packaging/help_to_man.awk
        ${CMAKE_SOURCE_DIR}/packaging/quenfar.h2m)
    list(APPEND QUENFAR_MAN_PAGES ${_man}/quenfar.1.gz)
  endif()
  add_custom_target(quenfar_man_pages ALL DEPENDS ${QUENFAR_MAN_PAGES})
  install(FILES ${QUENFAR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "No manual pages in this build (help2man missing, or a sanitizer build)")
endif()

# --- shell completion --------------------------------------------------------------
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quenfar-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quenfar-cli)

# --- the Debian package --------------------------------------------------------------
# The package needs the programs and their files, not the tests: cpack (and
# the install target) do not build everything first; scripts/build-package.sh
# builds what goes into the package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(QUENFAR_PACKAGE_TARGETS quenfar-cli quenfar_data quenfar_changelog)
if(TARGET quenfar_man_pages)
  list(APPEND QUENFAR_PACKAGE_TARGETS quenfar_man_pages)
endif()
if(QUENFAR_BUILD_GUI)
  list(APPEND QUENFAR_PACKAGE_TARGETS quenfar quenfar_icons quenfar_plot_module)
endif()
add_custom_target(quenfar_package_files DEPENDS ${QUENFAR_PACKAGE_TARGETS})

set(CPACK_GENERATOR DEB)
# Two binary packages where the build has the Python module: quenfar (the
# programs and their files) and python3-quenfar (the module, which reads the
# files of quenfar).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quenfar)
set(CPACK_DEBIAN_QUENFAR_PACKAGE_NAME quenfar)
set(CPACK_DEBIAN_QUENFAR_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_NAME quenfar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUENFAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find astrological cycle events to the second")
# The long description; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quenfar finds the exact moments, to the second, of astrological events in a
range of dates: longitude aspects between moving bodies, aspects to a natal
chart or a zodiac degree, sign ingresses, stations, parallels of
declination, declination zero crossings and extremes, lunations, eclipses,
void-of-course periods and midpoints, with positions from the Swiss
Ephemeris.

The package holds the Qt window quenfar and the shell program quenfar-cli,
which runs every command of the window without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUENFAR_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries, from the built programs by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_DEPENDS "swe-standard-data, tzdata, fonts-liberation")  # the ephemeris files the library reads; the time zones; the font the window is drawn in
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(TARGET quenfar_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-quenfar)
  set(CPACK_DEBIAN_PYTHON_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for one version of Python 3 (its file name says
  # which); pandas and numpy make its tables; quenfar has the files it reads.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "quenfar (= ${PROJECT_VERSION}), ${QUENFAR_PYTHON_DEPENDS}, python3-pandas, python3-numpy")
  # CPack puts the summary line above it, the same for both packages.
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Quenfar finds the exact moments, to the second, of astrological events in a
range of dates, with positions from the Swiss Ephemeris.

This package holds the Python 3 module quenfar: quenfar.search runs any
command of quenfar-cli and returns its events as a pandas DataFrame;
quenfar.study tests them against a price or measurement series, as
quenfar-cli --series does.")
  install(FILES ${QUENFAR_PACKAGING_DIR}/copyright ${QUENFAR_PACKAGING_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-quenfar COMPONENT python)
  list(APPEND QUENFAR_PACKAGE_TARGETS quenfar_python)
  add_dependencies(quenfar_package_files quenfar_python)
endif()
include(CPack)
