# The script front end: the grammar Quorel1.g is compiled by the ANTLR 3 tool into a C lexer and
# parser in the build tree (never in the source tree) and linked into libquorel with the ANTLR 3 C
# runtime. Both come from Debian (antlr3, libantlr3c-dev), installed by tools/bootstrap.

find_program(ANTLR3_TOOL NAMES antlr3 REQUIRED)
find_path(ANTLR3C_INCLUDE_DIR NAMES antlr3.h REQUIRED)
find_library(ANTLR3C_LIBRARY NAMES antlr3c REQUIRED)

set(QUOREL_GRAMMAR_DIR ${CMAKE_CURRENT_SOURCE_DIR}/compiler/front)
set(QUOREL_GRAMMAR_OUT ${CMAKE_CURRENT_BINARY_DIR}/compiler/generated)
set(QUOREL_GRAMMAR_SOURCES
  ${QUOREL_GRAMMAR_OUT}/Quorel1Lexer.c
  ${QUOREL_GRAMMAR_OUT}/Quorel1Parser.c)
set(QUOREL_GRAMMAR_HEADERS
  ${QUOREL_GRAMMAR_OUT}/Quorel1Lexer.h
  ${QUOREL_GRAMMAR_OUT}/Quorel1Parser.h)

# The tool prints template warnings for the C target that mean nothing; its output is kept quiet
# unless it fails.
add_custom_command(
  OUTPUT ${QUOREL_GRAMMAR_SOURCES} ${QUOREL_GRAMMAR_HEADERS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOREL_GRAMMAR_OUT}
  COMMAND ${CMAKE_COMMAND}
          -DTOOL=${ANTLR3_TOOL} -DOUT=${QUOREL_GRAMMAR_OUT} -DLIB=${QUOREL_GRAMMAR_DIR}
          -DGRAMMAR=${QUOREL_GRAMMAR_DIR}/Quorel1.g
          -P ${QUOREL_GRAMMAR_DIR}/run_antlr3.cmake
  DEPENDS ${QUOREL_GRAMMAR_DIR}/Quorel1.g ${QUOREL_GRAMMAR_DIR}/Quorel1Vocabulary.tokens
          ${QUOREL_GRAMMAR_DIR}/run_antlr3.cmake
  COMMENT "Generating the script lexer and parser from Quorel1.g"
  VERBATIM)

target_sources(quorel PRIVATE ${QUOREL_GRAMMAR_SOURCES} ${QUOREL_GRAMMAR_HEADERS})
# Generated code is C and is not held to the project's warning flags.
set_source_files_properties(${QUOREL_GRAMMAR_SOURCES} PROPERTIES LANGUAGE C COMPILE_OPTIONS "-w")
target_include_directories(quorel PUBLIC ${QUOREL_GRAMMAR_OUT} ${ANTLR3C_INCLUDE_DIR})
target_link_libraries(quorel PRIVATE ${ANTLR3C_LIBRARY})
# Where the generated sources are, for builds outside this folder (the fuzz targets).
set_property(TARGET quorel PROPERTY QUOREL_GRAMMAR_OUT ${QUOREL_GRAMMAR_OUT})
