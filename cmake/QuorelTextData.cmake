# The text and data natives' libraries: jsoncpp for the JSON reader, zlib for CRC-32 and zlib buffers,
# bzip2 for bzip2 buffers (Debian ships no .pc file for bzip2, so CMake's own module finds it).
# Included from src/CMakeLists.txt once the quorel target exists. bzip2 is opened on first use
# (cmake/QuorelLazyLibraries.cmake); jsoncpp is linked (the system object reads the country names
# at start-up) and zlib is loaded with the toolkit anyway.
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
target_link_libraries(quorel PRIVATE PkgConfig::JSONCPP ZLIB::ZLIB)
target_include_directories(quorel SYSTEM PRIVATE ${BZIP2_INCLUDE_DIRS})
quorel_link_lazily(${BZIP2_LIBRARIES})
