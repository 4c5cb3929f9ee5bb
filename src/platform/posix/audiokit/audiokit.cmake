# The audio kit: the runtime's own audio library over FFmpeg (decoding), SDL2 (output), TagLib (tags)
# and FFTW (spectrum). Its sources join the library through its pattern; this adds the libraries.
# FFmpeg, SDL2 and FFTW are opened on first use (cmake/QuorelLazyLibraries.cmake): a program that
# plays nothing never maps them. TagLib is linked: the kit uses its classes' type information.
pkg_check_modules(AUDIOKIT_DEPS REQUIRED IMPORTED_TARGET taglib)
pkg_check_modules(AUDIOKIT_LAZY REQUIRED libavformat libavcodec libavutil libswresample sdl2 fftw3)
target_link_libraries(quorel PRIVATE PkgConfig::AUDIOKIT_DEPS)
target_include_directories(quorel SYSTEM PRIVATE ${AUDIOKIT_LAZY_INCLUDE_DIRS})
target_compile_options(quorel PRIVATE ${AUDIOKIT_LAZY_CFLAGS_OTHER})
quorel_link_lazily(${AUDIOKIT_LAZY_LINK_LIBRARIES})
