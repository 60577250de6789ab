# Installation in the GNU layout, and three Debian packages of the same files.
#
#   <libdir>/libquorin_math_c99f.so.1.57.0         runtime      the shared object, its own SONAME
#   <libdir>/libquorin_math_c99f.so                development  link for -lquorin_math_c99f
#   <libdir>/libquorin_math_c99f.a                 development  the static library
#   <includedir>/quorin_math_c99f.h                development  public header
#   <libdir>/cmake/QuorinMathC99f/                 development  find_package(QuorinMathC99f 1.57.0)
#   <libdir>/pkgconfig/quorin_math_c99f.pc         development  pkg-config [--static]
#   <mandir>/man3/                                 development  a page per family, a link per name
#   <bindir>/quorin-math, <mandir>/man1/           tool         the command-line tool
#   <datadir>/doc/<package>/                       each         copyright and changelog
#
# Every installed file locates the others relative to itself, so the tree works under any
# prefix given at install time (cmake --install --prefix, DESTDIR, the packages' /usr).

include(CMakePackageConfigHelpers)

set(QUORIN_MATH_SUMMARY "single-precision C99 special and rounding functions")
string(CONCAT QUORIN_MATH_DESCRIPTION
  "The single-precision members of the C99 special functions (erf, erfc, tgamma,\n"
  "lgamma, log1p, expm1, acosh, asinh, atanh, cbrt), the rounding functions\n"
  "(round, trunc, lround, llround), copysign, fmax, fmin, hypot, nextafter and\n"
  "nexttoward, exported as quorin_<name>f, and the float classification predicates\n"
  "for C++. Errors are reported through errno only, with a defined return value.")
set(QUORIN_MATH_MAINTAINER "quorin math maintainers <math@quorin.invalid>")
set(QUORIN_MATH_SOURCE_PACKAGE quorin-math-c99f)
set(QUORIN_MATH_RUNTIME_PACKAGE libquorin-math-c99f${PROJECT_VERSION})
set(QUORIN_MATH_DEV_PACKAGE libquorin-math-c99f-dev)
set(QUORIN_MATH_TOOL_PACKAGE quorin-math)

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
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorin_math_c99f.pc.in
  ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc
  DESTINATION ${QUORIN_MATH_PKGCONFIG_DIR} COMPONENT development)

# The Debian documentation of each package: the licence and the changelog.
set(QUORIN_MATH_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE QUORIN_MATH_LICENSE)
file(WRITE ${QUORIN_MATH_DEBIAN_DIR}/copyright
  "quorin math ${PROJECT_VERSION}, the single-precision C99 math library\n\n"
  "${QUORIN_MATH_LICENSE}")
if(QUORIN_MATH_HAVE_PYTHON)
  # The manual pages, from docs/functions.toml and the tool's help (scripts/reference-pages.py),
  # compressed, with a link page for every other name of a family.
  set(QUORIN_MATH_MAN_DIR ${PROJECT_BINARY_DIR}/man)
  set(QUORIN_MATH_REFERENCE ${PROJECT_SOURCE_DIR}/scripts/reference-pages.py)
  add_custom_command(OUTPUT ${QUORIN_MATH_MAN_DIR}/man3.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUORIN_MATH_MAN_DIR}/man3
    COMMAND ${Python3_EXECUTABLE} ${QUORIN_MATH_REFERENCE} man ${QUORIN_MATH_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${QUORIN_MATH_MAN_DIR}/man3.stamp
    DEPENDS ${QUORIN_MATH_REFERENCE} ${PROJECT_SOURCE_DIR}/docs/functions.toml
            ${PROJECT_SOURCE_DIR}/docs/ACCURACY.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    COMMENT "Manual pages, section 3")
  add_custom_target(quorin_math_man3 ALL DEPENDS ${QUORIN_MATH_MAN_DIR}/man3.stamp)
  install(DIRECTORY ${QUORIN_MATH_MAN_DIR}/man3 DESTINATION ${CMAKE_INSTALL_MANDIR}
    COMPONENT development FILES_MATCHING PATTERN "*.gz")
  add_custom_command(OUTPUT ${QUORIN_MATH_DEBIAN_DIR}/changelog.gz
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/debian-changelog.py
            ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${QUORIN_MATH_SOURCE_PACKAGE}
            ${QUORIN_MATH_MAINTAINER} ${QUORIN_MATH_DEBIAN_DIR}/changelog
    COMMAND gzip -9nf ${QUORIN_MATH_DEBIAN_DIR}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/scripts/debian-changelog.py
    COMMENT "Debian changelog" VERBATIM)
  add_custom_target(quorin_math_debian_changelog ALL
    DEPENDS ${QUORIN_MATH_DEBIAN_DIR}/changelog.gz)
  set(QUORIN_MATH_PACKAGE_DOCS ${QUORIN_MATH_DEBIAN_DIR}/copyright
                               ${QUORIN_MATH_DEBIAN_DIR}/changelog.gz)
else()
  set(QUORIN_MATH_PACKAGE_DOCS ${QUORIN_MATH_DEBIAN_DIR}/copyright)
endif()

# The symbols and shlibs files of the shared object, from the built library.
set(QUORIN_MATH_SHLIBS_ROOT ${QUORIN_MATH_DEBIAN_DIR}/shlibs-root)
add_custom_command(TARGET quorin_math_c99f POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:quorin_math_c99f> -DNM=${CMAKE_NM}
          -DPACKAGE=${QUORIN_MATH_RUNTIME_PACKAGE} -DVERSION=${PROJECT_VERSION}
          -DOUT=${QUORIN_MATH_SHLIBS_ROOT} -P ${CMAKE_CURRENT_LIST_DIR}/debian-symbols.cmake
  VERBATIM)

macro(quorin_math_package_docs component package)
  install(FILES ${QUORIN_MATH_PACKAGE_DOCS}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endmacro()
quorin_math_package_docs(runtime ${QUORIN_MATH_RUNTIME_PACKAGE})
quorin_math_package_docs(development ${QUORIN_MATH_DEV_PACKAGE})

if(TARGET quorin-math)
  # The installed tool finds the installed library next to it, wherever the prefix is.
  file(RELATIVE_PATH QUORIN_MATH_BIN_TO_LIB
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(quorin-math PROPERTIES INSTALL_RPATH "$ORIGIN/${QUORIN_MATH_BIN_TO_LIB}")
  install(TARGETS quorin-math RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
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
  quorin_math_package_docs(tool ${QUORIN_MATH_TOOL_PACKAGE})
endif()

# cpack -G DEB: the three packages, under /usr, of the tree as built. cpack (and make
# install) does not build the tree again first: the install test runs cpack while the
# other tests run the tree's programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
if(TARGET quorin-math)
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()
set(CPACK_PACKAGE_NAME ${QUORIN_MATH_SOURCE_PACKAGE})
set(CPACK_PACKAGE_VENDOR "quorin")
set(CPACK_PACKAGE_CONTACT ${QUORIN_MATH_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-pre-build.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${QUORIN_MATH_SOURCE_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QUORIN_MATH_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${QUORIN_MATH_SHLIBS_ROOT}/DEBIAN/shlibs ${QUORIN_MATH_SHLIBS_ROOT}/DEBIAN/symbols
  ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "${QUORIN_MATH_SUMMARY} (shared object)\n${QUORIN_MATH_DESCRIPTION}\n"
  "This package holds the shared object.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${QUORIN_MATH_DEV_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "${QUORIN_MATH_SUMMARY} (development files)\n${QUORIN_MATH_DESCRIPTION}\n"
  "This package holds the header, the static library, the pkg-config file, the\n"
  "CMake package and the manual pages.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${QUORIN_MATH_TOOL_PACKAGE})
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION math)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QUORIN_MATH_SHLIBS_ROOT}/lib)
string(CONCAT CPACK_COMPONENT_TOOL_DESCRIPTION
  "command-line tool of the quorin single-precision math library\n"
  "Evaluates any function of the quorin math library on any float and shows its\n"
  "result bits, errno and floating-point flags; sweeps the functions over every\n"
  "float input; measures their accuracy against GNU MPFR; and verifies the\n"
  "installed library against models of its algorithms.")
include(CPack)
