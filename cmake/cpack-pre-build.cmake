# Runs on the staged files before cpack packs them. Under /usr the library sits in a
# directory the dynamic loader searches, so the tool's relative run path goes.
file(GLOB_RECURSE tools "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/quorin-math"
                        "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/quorin-math")
foreach(tool ${tools})
  file(RPATH_REMOVE FILE "${tool}")
endforeach()
