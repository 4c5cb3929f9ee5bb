// C-style critical sections: the runtime's plain mutual exclusion for data shared with worker threads.
//
// A critical section is an opaque pointer made by critical_section_create and freed by
// critical_section_destroy. It is recursive: the owning thread may enter it again, and must leave it
// as often as it entered. Every function answers 0 on success and -1 for a null argument.
#pragma once

// Makes a critical section and stores its pointer in *where (null when it cannot be made, then -1).
int critical_section_create(void** where);
// Frees a critical section that no thread holds.
int critical_section_destroy(void* section);
// Waits for and takes the critical section.
int critical_section_enter(void* section);
// Gives back one entry of the calling thread.
int critical_section_leave(void* section);
