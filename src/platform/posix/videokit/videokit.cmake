# The video kit: movie decoding and camera capture over FFmpeg (libavformat, libavcodec, libswscale)
# and the kernel's V4L2 interface. Its sources join the library through its pattern; this adds the
# libraries.
pkg_check_modules(VIDEOKIT_DEPS REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)

target_link_libraries(quorel PRIVATE PkgConfig::VIDEOKIT_DEPS)
