# Installation in the GNU layout, and a Debian package of the same files.
#
#   <libdir>/libquorin_math_c99f.so.1.57.0         the shared object, its own SONAME
#   <libdir>/libquorin_math_c99f.so                link for -lquorin_math_c99f
#   <includedir>/quorin_math_c99f.h                public header
#   <libdir>/cmake/QuorinMathC99f/                 find_package(QuorinMathC99f) -> quorin::math_c99f
#   <libdir>/pkgconfig/quorin_math_c99f.pc         pkg-config
#   <bindir>/quorin-math                           command-line tool
#
# Every installed file locates the others relative to itself, so the tree works under any
# prefix given at install time (cmake --install --prefix, DESTDIR, the package's /usr).

include(CMakePackageConfigHelpers)

set(QUORIN_MATH_SUMMARY
  "single-precision C99 special, rounding, magnitude, stepping and classification functions")

set(QUORIN_MATH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorinMathC99f)
set(QUORIN_MATH_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS quorin_math_c99f EXPORT QuorinMathC99fTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/quorin_math_c99f.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT runtime)

install(EXPORT QuorinMathC99fTargets
  NAMESPACE quorin::
  DESTINATION ${QUORIN_MATH_CMAKE_DIR} COMPONENT runtime)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorinMathC99fConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorinMathC99fConfig.cmake
  INSTALL_DESTINATION ${QUORIN_MATH_CMAKE_DIR})
# The SONAME carries the whole version, so only the same major version is offered as
# compatible at build time; the dynamic loader still asks for the exact file.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorinMathC99fConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorinMathC99fConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorinMathC99fConfigVersion.cmake
  DESTINATION ${QUORIN_MATH_CMAKE_DIR} COMPONENT runtime)

# pkg-config finds the prefix from the file's own directory.
file(RELATIVE_PATH QUORIN_MATH_PC_TO_PREFIX
  /prefix/${QUORIN_MATH_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" QUORIN_MATH_PC_TO_PREFIX "${QUORIN_MATH_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorin_math_c99f.pc.in
  ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorin_math_c99f.pc
  DESTINATION ${QUORIN_MATH_PKGCONFIG_DIR} COMPONENT runtime)

if(TARGET quorin-math)
  # The installed tool finds the installed library next to it, wherever the prefix is.
  file(RELATIVE_PATH QUORIN_MATH_BIN_TO_LIB
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(quorin-math PROPERTIES INSTALL_RPATH "$ORIGIN/${QUORIN_MATH_BIN_TO_LIB}")
  install(TARGETS quorin-math RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()

# cpack -G DEB: one package holding every file above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorin-math-c99f)
set(CPACK_PACKAGE_VENDOR "quorin")
set(CPACK_PACKAGE_CONTACT "quorin math maintainers <math@quorin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${QUORIN_MATH_SUMMARY})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_STRIP_FILES OFF)
include(CPack)
