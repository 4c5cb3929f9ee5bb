// The test process's resident memory, for tests that check a long run of work leaves memory flat.
// Such tests compare two readings taken after a warm-up, with a generous margin: the allocators keep
// what they once took, so only growth that goes on with the work shows.
#pragma once

#include <unistd.h>

#include <cstdio>

// Whether resident memory follows what the program keeps. Under AddressSanitizer it does not: freed
// blocks wait in its quarantine (256 MB by default) before they are reused, so a flat program's
// resident memory still grows by what it freed; such tests skip themselves there.
inline bool resident_memory_follows_the_program() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// Resident memory in KiB (the second field of /proc/self/statm, in pages); 0 when unreadable.
inline long resident_kib() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
