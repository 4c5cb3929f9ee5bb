# The video kit: movie decoding and camera capture over FFmpeg (libavformat, libavcodec, libswscale)
# and the kernel's V4L2 interface. Its sources join the library through its pattern; FFmpeg is opened
# on first use (cmake/QuorelLazyLibraries.cmake).
pkg_check_modules(VIDEOKIT_LAZY REQUIRED libavformat libavcodec libavutil libswscale)
target_include_directories(quorel SYSTEM PRIVATE ${VIDEOKIT_LAZY_INCLUDE_DIRS})
quorel_link_lazily(${VIDEOKIT_LAZY_LINK_LIBRARIES})
