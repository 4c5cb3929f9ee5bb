// C libraries that libquorel opens on first use instead of at start-up (media decoding, sound output,
// printing, downloads): the link goes through generated stubs (tools/gen_lazy_stubs.py) whose
// address tables are filled here the first time each function is called, so that a program which
// never plays, prints or downloads never maps those libraries and their dependencies.
//
// Invariant: a table slot is either empty or holds the address of its function in the library of
// that SONAME; once filled it never changes. A library is opened at most once (and never closed).
#pragma once

struct LazyLibrary {
    const char* soname;        // opened by this name, through the system's search path
    const char* const* names;  // the functions, in slot order
    void** table;              // one slot per function, empty until resolved
    unsigned count;
};

// The generated tables, and one handle per library (null until a stub opened it; written only by
// the resolver, under its lock).
extern const LazyLibrary lazy_libraries[];
extern const unsigned lazy_library_count;
extern void* lazy_library_handles[];

// Whether the library of that SONAME has been opened by a stub yet (for tests and diagnostics).
bool lazy_library_is_open(const char* soname);
