# Imported targets for the Debian packages the runtime calls.
# Each dependency is added here once, when the first code that needs it arrives.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Python3 COMPONENTS Interpreter)

# Boehm-Demers-Weiser collector with thread support. libgccpp is deliberately not linked:
# it would turn every global operator new into collected memory.
pkg_check_modules(BDWGC REQUIRED IMPORTED_TARGET bdw-gc)
add_library(quorel_gc INTERFACE)
target_link_libraries(quorel_gc INTERFACE PkgConfig::BDWGC Threads::Threads)
target_compile_definitions(quorel_gc INTERFACE GC_THREADS GC_NEW_ABORTS_ON_OOM)
