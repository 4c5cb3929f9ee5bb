# The audio kit: the runtime's own audio library over FFmpeg (decoding), SDL2 (output), TagLib (tags)
# and FFTW (spectrum). Its sources join the library through its pattern; this adds the libraries.
pkg_check_modules(AUDIOKIT_DEPS REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswresample sdl2 taglib fftw3)

target_link_libraries(quorel PRIVATE PkgConfig::AUDIOKIT_DEPS)
