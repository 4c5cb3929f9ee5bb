# C libraries that libquorel opens on first use instead of linking them (see
# src/platform/posix/system/lazy_libraries.h): a subsystem passes the library files to
# quorel_link_lazily instead of target_link_libraries, and adds their include folders itself;
# quorel_generate_lazy_stubs, called once after every subsystem, writes the stubs for all of them into
# the library. Only C libraries whose functions (never data) the runtime uses qualify.
set_property(GLOBAL PROPERTY QUOREL_LAZY_LIBRARY_FILES "")

function(quorel_link_lazily)
  set_property(GLOBAL APPEND PROPERTY QUOREL_LAZY_LIBRARY_FILES ${ARGN})
endfunction()

function(quorel_generate_lazy_stubs)
  get_property(files GLOBAL PROPERTY QUOREL_LAZY_LIBRARY_FILES)
  list(REMOVE_DUPLICATES files)
  set(generator ${CMAKE_SOURCE_DIR}/tools/gen_lazy_stubs.py)
  set(output ${CMAKE_BINARY_DIR}/generated/lazy_stubs.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${Python3_EXECUTABLE} ${generator} ${output} ${files}
    DEPENDS ${generator} ${files}
    COMMENT "Generating the lazy library stubs" VERBATIM)
  target_sources(quorel PRIVATE ${output})
endfunction()
