# The OpenGL renderer: its sources join the library, which then links GLEW, GL and GLU.
# Only the renderer's own translation units include GL headers.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
file(GLOB QUOREL_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/renderers/opengl/*.cpp)
target_sources(quorel PRIVATE ${QUOREL_GL_SOURCES})
target_link_libraries(quorel PRIVATE GLEW::GLEW OpenGL::GL OpenGL::GLU)
