# The OpenGL renderer (its sources join the library through its pattern) links GLEW and GL; GLU is
# opened on first use (cmake/QuorelLazyLibraries.cmake). Only the renderer's own translation units
# include GL headers.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
target_link_libraries(quorel PRIVATE GLEW::GLEW OpenGL::GL)
quorel_link_lazily(${OPENGL_glu_LIBRARY})
