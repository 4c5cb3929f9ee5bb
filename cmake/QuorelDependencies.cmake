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

# LLVM 19: IR building, the ORC JIT and x86-64 code generation. Definitions and include folders are
# taken from its CMake package (llvm-config's flags force C++17 and no exceptions); quorel_llvm
# carries them. The library links QUOREL_LLVM_LINK: by default the static archives of only the
# components it uses (x86-64 alone of the targets, no Polly), which a program maps and relocates far
# faster than the whole shared LLVM; the library re-exports them, so code that builds IR beside it
# (the registry's tests) uses that one copy and must not link LLVM again.
find_package(LLVM 19.1 CONFIG REQUIRED)
add_library(quorel_llvm INTERFACE)
target_include_directories(quorel_llvm SYSTEM INTERFACE ${LLVM_INCLUDE_DIRS})
separate_arguments(QUOREL_LLVM_DEFINITIONS NATIVE_COMMAND ${LLVM_DEFINITIONS})
target_compile_definitions(quorel_llvm INTERFACE ${QUOREL_LLVM_DEFINITIONS})
option(QUOREL_LLVM_STATIC "Link only the LLVM components the runtime uses, statically" ON)
if(QUOREL_LLVM_STATIC)
  llvm_map_components_to_libnames(QUOREL_LLVM_LINK core orcjit x86codegen x86asmparser x86desc x86info
    instcombine scalaropts transformutils analysis bitwriter support executionengine
    debuginfodwarf object)
else()
  set(QUOREL_LLVM_LINK LLVM)
  target_link_libraries(quorel_llvm INTERFACE LLVM)
endif()

# libffi: calls of script functions by their signature at run time.
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
