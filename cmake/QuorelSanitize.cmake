# -DQUOREL_SANITIZE=ON compiles and links every target of the project (the library, the hosts, the
# launcher, the tests and the benchmarks) with AddressSanitizer and UndefinedBehaviorSanitizer.
# tools/test_sanitized builds such a tree in build-asan and runs the tests there with the run-time
# options the collector and the JIT need. Included before any target is made.
option(QUOREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(QUOREL_SANITIZE_LINK_FLAGS "")
if(QUOREL_SANITIZE)
  set(QUOREL_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)
  # -Og and line tables only (-g1, enough for the reports' file:line) instead of -O2 -g, and no
  # vptr check (the dynamic-type check on every member call and cast through a base class): these
  # take about half off the compile time, which dominates CI on two cores (-Og compiles a quarter
  # faster than -O1 with the sanitizers and runs the tests about as fast). A full run with the
  # vptr check on reported nothing.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -Og -g1)
  add_link_options(${QUOREL_SANITIZE_LINK_FLAGS})
endif()

# Programs compiled ahead of time (tools/quorelc) are linked with the launcher, which is built like
# everything else here: quorelc reads from this file, beside the launcher, what their link needs.
list(JOIN QUOREL_SANITIZE_LINK_FLAGS " " quorel_program_link_flags)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/bin/quorel_link_flags CONTENT "${quorel_program_link_flags}\n")
