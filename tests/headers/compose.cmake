# Compiles one file that includes every header under include/ together, so that no two of
# them can define the same name; a header added later is picked up by the glob.
#   cmake -DINCLUDE_DIR=... -DOUTPUT=... -DCOMPILER=... -DFLAGS=... -P compose.cmake
file(GLOB_RECURSE headers RELATIVE ${INCLUDE_DIR} ${INCLUDE_DIR}/*.h ${INCLUDE_DIR}/*.hpp)
list(SORT headers)
set(text "")
foreach(header ${headers})
  string(APPEND text "#include \"${header}\"\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only -I${INCLUDE_DIR} ${OUTPUT}
                RESULT_VARIABLE status)
list(LENGTH headers count)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the ${count} headers under ${INCLUDE_DIR} do not compile together")
endif()
message(STATUS "${count} headers compile together")
