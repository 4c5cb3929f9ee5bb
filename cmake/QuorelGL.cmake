# The OpenGL renderer (src/renderers/opengl/, kept out of the library in src/CMakeLists.txt) is a
# plugin of its own, libquorel_opengl.so beside libquorel, that links GLEW and GL and is opened when
# the first window's renderer is made: a program without a window maps neither. It is a shared
# library rather than a module so that the GL tests and benchmarks can link its classes directly.
# GLU, which the tessellator in the library uses, is opened on first use
# (cmake/QuorelLazyLibraries.cmake). Only the renderer's own translation units include GL headers.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
add_library(quorel_opengl SHARED ${QUOREL_OPENGL_PLUGIN_SOURCES})
target_link_libraries(quorel_opengl PUBLIC quorel PRIVATE GLEW::GLEW OpenGL::GL)
target_compile_options(quorel_opengl PRIVATE ${QUOREL_WARNING_FLAGS})
set_target_properties(quorel_opengl PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
quorel_link_lazily(${OPENGL_glu_LIBRARY})
