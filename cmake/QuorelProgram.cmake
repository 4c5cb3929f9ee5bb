# quorel_add_program(NAME MAIN_SCRIPT [DEPENDS file...])
#
# Builds bin/NAME, the script program MAIN_SCRIPT compiled ahead of time by tools/quorelc (compile
# mode of quorel2, llc-19, a link with the launcher against libquorel). The program is rebuilt when
# a script file (*.u) in the main script's folder or below, a DEPENDS file or the runtime changes.
function(quorel_add_program name main_script)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(script ${main_script} ABSOLUTE)
  get_filename_component(folder ${script} DIRECTORY)
  file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${folder}/*.u)
  set(program ${CMAKE_BINARY_DIR}/bin/${name})
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/quorelc --bin $<TARGET_FILE_DIR:quorel2> -o ${program} ${script}
    DEPENDS ${script} ${scripts} ${ARG_DEPENDS} ${CMAKE_SOURCE_DIR}/tools/quorelc quorel2 quorel quorel_launcher
    COMMENT "Compiling the script program ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${program})
endfunction()
