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

# LLVM 19: IR building, the ORC JIT and x86-64 code generation. Only the shared library is linked,
# and its definitions and include folders are taken from its CMake package (llvm-config's flags force
# C++17 and no exceptions).
find_package(LLVM 19.1 CONFIG REQUIRED)
add_library(quorel_llvm INTERFACE)
target_include_directories(quorel_llvm SYSTEM INTERFACE ${LLVM_INCLUDE_DIRS})
separate_arguments(QUOREL_LLVM_DEFINITIONS NATIVE_COMMAND ${LLVM_DEFINITIONS})
target_compile_definitions(quorel_llvm INTERFACE ${QUOREL_LLVM_DEFINITIONS})
target_link_libraries(quorel_llvm INTERFACE LLVM)

# libffi: calls of script functions by their signature at run time.
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
