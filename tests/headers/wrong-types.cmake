# A classification predicate called on anything but a float is refused by the compiler,
# naming the predicate and the type, where it would otherwise compile and then fail to
# link for want of a specialisation the library does not have. The float calls beside
# them compile, so that a failure is the wrong type's alone.
#   cmake -DINCLUDE_DIR=... -DOUTPUT_DIR=... -DCOMPILER=... -DFLAGS=... -P wrong-types.cmake
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(cases  # predicate, argument, the type the compiler must name
  "isnan|1.0|double" "isinf|1|int" "fpclassify|1.0L|long double" "isfinite|'a'|char"
  "isnormal|1.0|double" "signbit|1u|unsigned int" "isnan<double>|1.0f|double")
set(failures 0)
set(index 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 call)
  list(GET entry 1 argument)
  list(GET entry 2 type)
  string(REGEX REPLACE "<.*" "" name "${call}")
  set(source ${OUTPUT_DIR}/wrong_type_${index}.cpp)
  math(EXPR index "${index} + 1")
  file(WRITE ${source} "#include <quorin_math_c99f.h>\n"
    "int main() {\n"
    "  return quorin::math::tr1::${name}(1.0f) +\n"
    "         quorin::math::tr1::${call}(${argument});\n}\n")
  execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only -I${INCLUDE_DIR} ${source}
                  RESULT_VARIABLE status ERROR_VARIABLE diagnostics)
  string(REGEX REPLACE "[‘’']" "" plain "${diagnostics}")
  if(status EQUAL 0)
    message(SEND_ERROR "quorin::math::tr1::${call}(${argument}) compiles")
    math(EXPR failures "${failures} + 1")
  elseif(NOT plain MATCHES "deleted function [^\n]*${name}[^\n]*T = ${type}[],]")
    message(SEND_ERROR "quorin::math::tr1::${call}(${argument}) fails otherwise than as a "
                       "deleted ${name} for ${type}:\n${diagnostics}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} wrong-type calls not refused as they should be")
endif()
message(STATUS "${index} calls with a wrong type refused at compile time")
