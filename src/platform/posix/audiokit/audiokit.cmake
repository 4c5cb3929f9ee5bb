# The audio kit: the runtime's own audio library over FFmpeg (decoding), SDL2 (output), TagLib (tags)
# and FFTW (spectrum). Its sources live in this folder, which the library's pattern does not cover.
pkg_check_modules(AUDIOKIT_DEPS REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswresample sdl2 taglib fftw3)

file(GLOB AUDIOKIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
target_sources(quorel PRIVATE ${AUDIOKIT_SOURCES})
target_link_libraries(quorel PRIVATE PkgConfig::AUDIOKIT_DEPS)
