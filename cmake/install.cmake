# Installation in the GNU layout; debian/ makes the three Debian packages of these files.
#
#   <libdir>/libquorin_math_c99f.so.1.57.0         runtime      the shared object, its own SONAME
#   <libdir>/libquorin_math_c99f.so                development  link for -lquorin_math_c99f
#   <libdir>/libquorin_math_c99f.a                 development  the static library
#   <includedir>/quorin_math_c99f.h                development  public header
#   <libdir>/cmake/QuorinMathC99f/                 development  find_package(QuorinMathC99f 1.57.0)
#   <libdir>/pkgconfig/quorin_math_c99f.pc         development  pkg-config [--static]
#   <mandir>/man3/                                 development  a page per family, a link per name
#   <mandir>/man7/quorin-math-porting.7            development  the porting guide from the C library
#   <bindir>/quorin-math, <mandir>/man1/           tool         the command-line tool
#   <docdir>/                                      development  ACCURACY.md, PERFORMANCE.md, CHANGELOG.md
#
# Every installed file locates the others relative to itself, so the tree works under any
# prefix given at install time (cmake --install --prefix, DESTDIR, the packages' /usr);
# only the manual pages name the documentation directory of the configured prefix.

include(CMakePackageConfigHelpers)

set(QUORIN_MATH_SUMMARY "single-precision C99 special and rounding functions")

set(QUORIN_MATH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorinMathC99f)
set(QUORIN_MATH_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS quorin_math_c99f quorin_math_c99f_static EXPORT QuorinMathC99fTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
          NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/quorin_math_c99f.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

install(EXPORT QuorinMathC99fTargets
  NAMESPACE quorin::
  DESTINATION ${QUORIN_MATH_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorinMathC99fConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorinMathC99fConfig.cmake
  INSTALL_DESTINATION ${QUORIN_MATH_CMAKE_DIR})
# The SONAME carries the whole version, so no other version is compatible: a request must
# name this one (find_package(QuorinMathC99f 1.57.0)) or none.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorinMathC99fConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY ExactVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorinMathC99fConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorinMathC99fConfigVersion.cmake
  DESTINATION ${QUORIN_MATH_CMAKE_DIR} COMPONENT development)

# pkg-config finds the prefix from the file's own directory. --static adds what the static
# library needs besides: the C++ runtime, libm, and the objects of the load-time warm-up.
file(RELATIVE_PATH QUORIN_MATH_PC_TO_PREFIX
  /prefix/${QUORIN_MATH_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" QUORIN_MATH_PC_TO_PREFIX "${QUORIN_MATH_PC_TO_PREFIX}")
list(JOIN QUORIN_MATH_STATIC_LINK_FLAGS " " QUORIN_MATH_PC_STATIC_FLAGS)
set(QUORIN_MATH_PC_RUNTIME ${QUORIN_MATH_CXX_RUNTIME} m)
list(REMOVE_DUPLICATES QUORIN_MATH_PC_RUNTIME)
list(TRANSFORM QUORIN_MATH_PC_RUNTIME PREPEND " -l")
list(JOIN QUORIN_MATH_PC_RUNTIME "" QUORIN_MATH_PC_RUNTIME)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorin_math_c99f.pc.in
  ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc
  DESTINATION ${QUORIN_MATH_PKGCONFIG_DIR} COMPONENT development)

# The reports the manual pages cite, installed beside the changelog.
install(FILES ${PROJECT_SOURCE_DIR}/docs/ACCURACY.md ${PROJECT_SOURCE_DIR}/docs/PERFORMANCE.md
              ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT development)

if(QUORIN_MATH_HAVE_PYTHON)
  # The manual pages, from docs/functions.toml and the tool's help (scripts/reference-pages.py),
  # compressed, with a link page for every other name of a family. They cite the reports
  # where this configuration installs them.
  set(QUORIN_MATH_MAN_DIR ${PROJECT_BINARY_DIR}/man)
  set(QUORIN_MATH_REFERENCE ${PROJECT_SOURCE_DIR}/scripts/reference-pages.py)
  add_custom_command(OUTPUT ${QUORIN_MATH_MAN_DIR}/man3.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUORIN_MATH_MAN_DIR}/man3 ${QUORIN_MATH_MAN_DIR}/man7
    COMMAND ${Python3_EXECUTABLE} ${QUORIN_MATH_REFERENCE} man ${QUORIN_MATH_MAN_DIR}
            --docdir ${CMAKE_INSTALL_FULL_DOCDIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${QUORIN_MATH_MAN_DIR}/man3.stamp
    DEPENDS ${QUORIN_MATH_REFERENCE} ${PROJECT_SOURCE_DIR}/docs/functions.toml
            ${PROJECT_SOURCE_DIR}/docs/ACCURACY.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    COMMENT "Manual pages, sections 3 and 7")
  add_custom_target(quorin_math_man3 ALL DEPENDS ${QUORIN_MATH_MAN_DIR}/man3.stamp)
  install(DIRECTORY ${QUORIN_MATH_MAN_DIR}/man3 ${QUORIN_MATH_MAN_DIR}/man7
    DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT development FILES_MATCHING PATTERN "*.gz")
endif()

if(TARGET quorin-math)
  # The installed tool finds the installed library next to it, wherever the prefix is. It
  # carries that one run path in the build tree too, where a link to the library sits at the
  # same place relative to it: a run path CMake rewrote at install time would need room
  # made for it in the build tree's, and CMake makes it with empty elements, each of which
  # means the current directory.
  file(RELATIVE_PATH QUORIN_MATH_BIN_TO_LIB
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(quorin-math PROPERTIES
    INSTALL_RPATH "$ORIGIN/${QUORIN_MATH_BIN_TO_LIB}" BUILD_WITH_INSTALL_RPATH ON)
  get_target_property(QUORIN_MATH_TOOL_DIR quorin-math BINARY_DIR)
  get_filename_component(QUORIN_MATH_TOOL_LIB_DIR
    ${QUORIN_MATH_TOOL_DIR}/${QUORIN_MATH_BIN_TO_LIB} ABSOLUTE)
  set(QUORIN_MATH_SONAME_FILE
    ${CMAKE_SHARED_LIBRARY_PREFIX}quorin_math_c99f${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION})
  file(RELATIVE_PATH QUORIN_MATH_LINK_TARGET
    ${QUORIN_MATH_TOOL_LIB_DIR} ${PROJECT_BINARY_DIR}/${QUORIN_MATH_SONAME_FILE})
  file(MAKE_DIRECTORY ${QUORIN_MATH_TOOL_LIB_DIR})
  file(CREATE_LINK ${QUORIN_MATH_LINK_TARGET} ${QUORIN_MATH_TOOL_LIB_DIR}/${QUORIN_MATH_SONAME_FILE}
    SYMBOLIC)
  # Under a prefix the dynamic loader searches anyway (the Debian packages' /usr),
  # QUORIN_MATH_INSTALL_RPATH=OFF takes the run path out of the installed copy.
  option(QUORIN_MATH_INSTALL_RPATH "Keep the installed tool's run path relative to itself" ON)
  install(TARGETS quorin-math RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  if(NOT QUORIN_MATH_INSTALL_RPATH)
    install(CODE "file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorin-math\")"
      COMPONENT tool)
  endif()
  if(QUORIN_MATH_HAVE_PYTHON)
  add_custom_command(OUTPUT ${QUORIN_MATH_MAN_DIR}/man1/quorin-math.1.gz
    COMMAND ${Python3_EXECUTABLE} ${QUORIN_MATH_REFERENCE} tool-page
            $<TARGET_FILE:quorin-math> ${QUORIN_MATH_MAN_DIR}
    DEPENDS quorin-math ${QUORIN_MATH_REFERENCE} ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    COMMENT "Manual page of quorin-math")
  add_custom_target(quorin_math_man1 ALL DEPENDS ${QUORIN_MATH_MAN_DIR}/man1/quorin-math.1.gz)
  install(FILES ${QUORIN_MATH_MAN_DIR}/man1/quorin-math.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
  endif()
endif()
