# cmake -DLIBRARY=... -DNM=... -DPACKAGE=... -DVERSION=... -DOUT=DIR -P debian-symbols.cmake
#
# The Debian symbols and shlibs files of the shared object, from its dynamic symbol table:
# every exported symbol, each present since VERSION. They are written as the control files
# of a package root, OUT/DEBIAN, beside a copy of the library in OUT/lib, so that
# dpkg-shlibdeps computes a dependency on the library's package for the programs built
# here (the tool) just as it would for the installed package.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} -D ${LIBRARY} failed")
endif()
get_filename_component(soname ${LIBRARY} NAME)
# Functions (T, W) and those chosen when the library loads (i, indirect functions).
string(REGEX MATCHALL "[0-9a-f]+ [TWi] [^\n]+" entries "${listing}")
set(symbols "${soname} ${PACKAGE} #MINVER#\n")
foreach(entry ${entries})
  string(REGEX REPLACE "^[0-9a-f]+ [TWi] " "" name "${entry}")
  string(APPEND symbols " ${name}@Base ${VERSION}\n")
endforeach()
if(NOT entries)
  message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()
string(REGEX REPLACE "\\.so\\.(.*)$" "" libname "${soname}")
string(REGEX REPLACE "^.*\\.so\\." "" soversion "${soname}")
file(WRITE ${OUT}/DEBIAN/symbols "${symbols}")
file(WRITE ${OUT}/DEBIAN/shlibs "${libname} ${soversion} ${PACKAGE} (= ${VERSION})\n")
file(COPY ${LIBRARY} DESTINATION ${OUT}/lib)
