# Runs the ANTLR 3 tool on one grammar (cmake -P). The tool's C templates print warnings that carry no
# meaning; its output is shown only when it fails, so real grammar errors are not lost in them.
execute_process(
  COMMAND ${TOOL} -fo ${OUT} -lib ${LIB} ${GRAMMAR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX REPLACE "warning\\(24\\):[^\n]*\n" "" remaining "${output}")
if(NOT result EQUAL 0 OR remaining MATCHES "error\\(")
  message(FATAL_ERROR "antlr3 failed on ${GRAMMAR}:\n${remaining}")
endif()
if(NOT remaining STREQUAL "")
  message(STATUS "antlr3: ${remaining}")
endif()
