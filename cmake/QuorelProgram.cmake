# quorel_add_program(NAME MAIN_SCRIPT [INCLUDE folder...] [STRICT] [ASSETS file-or-folder...]
#                    [DEPENDS file...] [INSTALL_ON_REQUEST] [OUTPUT path] [NO_INSTALL])
#
# Builds bin/NAME, the script program MAIN_SCRIPT compiled ahead of time by tools/quorelc (compile
# mode of quorel2, llc-19, a link with the launcher against libquorel). INCLUDE folders are the
# compiler's include folders (-I), searched in order after the including file's folder and the main
# script's; STRICT compiles in the compiler's strict mode (--strict).
#
# The compiler writes the files the program was read from (the main script and every module its
# includes reached) into a dependency file the build reads, so editing any of them rebuilds exactly
# the programs that include it; DEPENDS adds files the compiler does not read.
#
# The program sits beside libquorel and finds it there ($ORIGIN), so `cmake --install` puts both, the
# runtime's plugins and the program's ASSETS (files and folders, copied as they are) into one folder,
# QUOREL_INSTALL_DIR under the install prefix, which runs wherever it is moved. The program and its
# assets are the install component NAME, the runtime the component quorel_runtime; with
# INSTALL_ON_REQUEST (a test's program) the program is installed only when its component is named
# (cmake --install build --component NAME). OUTPUT writes the program elsewhere than bin/NAME and
# NO_INSTALL leaves it out of every install (a test program run from the build tree).
function(quorel_add_program name main_script)
  cmake_parse_arguments(ARG "STRICT;INSTALL_ON_REQUEST;NO_INSTALL" "OUTPUT" "DEPENDS;INCLUDE;ASSETS" ${ARGN})
  get_filename_component(script ${main_script} ABSOLUTE)
  set(program ${CMAKE_BINARY_DIR}/bin/${name})
  if(ARG_OUTPUT)
    set(program ${ARG_OUTPUT})
  endif()
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/quorel_programs/${name}.d)
  set(compiler_options)
  foreach(folder ${ARG_INCLUDE})
    get_filename_component(folder ${folder} ABSOLUTE)
    list(APPEND compiler_options -I ${folder})
  endforeach()
  if(ARG_STRICT)
    list(APPEND compiler_options --strict)
  endif()
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/quorel_programs
    COMMAND ${CMAKE_SOURCE_DIR}/tools/quorelc --bin $<TARGET_FILE_DIR:quorel2> --depfile ${depfile}
            -o ${program} ${compiler_options} ${script}
    DEPENDS ${script} ${ARG_DEPENDS} ${CMAKE_SOURCE_DIR}/tools/quorelc quorel2 quorel quorel_launcher
    DEPFILE ${depfile}
    COMMENT "Compiling the script program ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${program})
  # A program with a window opens the OpenGL plugin from its runtime's folder when it starts drawing.
  add_dependencies(${name} quorel_opengl)
  if(ARG_NO_INSTALL)
    return()
  endif()
  set(install_options COMPONENT ${name})
  if(ARG_INSTALL_ON_REQUEST)
    list(APPEND install_options EXCLUDE_FROM_ALL)
  endif()
  install(PROGRAMS ${program} DESTINATION ${QUOREL_INSTALL_DIR} ${install_options})
  foreach(asset ${ARG_ASSETS})
    get_filename_component(asset ${asset} ABSOLUTE)
    if(IS_DIRECTORY ${asset})
      install(DIRECTORY ${asset} DESTINATION ${QUOREL_INSTALL_DIR} ${install_options})
    else()
      install(FILES ${asset} DESTINATION ${QUOREL_INSTALL_DIR} ${install_options})
    endif()
  endforeach()
endfunction()

# The runtime every installed program loads from its own folder: the library and its plugins, and
# beside them the development host and the compiler with the launcher it links (an installed tree runs
# and compiles scripts as the build's bin/ does).
set(QUOREL_INSTALL_DIR bin CACHE STRING "Folder under the install prefix that holds the programs and the runtime")
install(TARGETS quorel quorel_webview quorel_opengl LIBRARY DESTINATION ${QUOREL_INSTALL_DIR} COMPONENT quorel_runtime)
install(TARGETS quorel2 RUNTIME DESTINATION ${QUOREL_INSTALL_DIR} COMPONENT quorel_runtime)
install(TARGETS quorel_launcher ARCHIVE DESTINATION ${QUOREL_INSTALL_DIR} COMPONENT quorel_runtime)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/quorelc DESTINATION ${QUOREL_INSTALL_DIR} COMPONENT quorel_runtime)
install(FILES ${CMAKE_BINARY_DIR}/bin/quorel_link_flags DESTINATION ${QUOREL_INSTALL_DIR} COMPONENT quorel_runtime
  OPTIONAL)
set_target_properties(quorel_webview quorel_opengl PROPERTIES INSTALL_RPATH "\$ORIGIN")
