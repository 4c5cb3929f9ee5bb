// Per-thread slot tables.
//
// Every thread that runs runtime code has a table of pointer-sized slots; slot numbers are handed out
// once, at library load, from a process-wide counter (thread_slot_allocate). A thread's table is made
// by thread_slots_attach, with one zeroed entry for every number handed out; a thread that never
// attached reads null from every slot and cannot store into one.
#pragma once

#include <cstddef>

// Takes the next slot number. Only called while the library's globals are built.
int thread_slot_allocate();
// Number of slot numbers handed out so far: the size of every table attached afterwards.
int thread_slot_count();

void thread_slots_attach();
void thread_slots_detach();
bool thread_slots_attached();

// Store or read one slot of the calling thread. Out-of-range numbers and unattached threads do
// nothing (store) or read null.
void thread_slot_set(int slot, void* value);
void* thread_slot_get(int slot);
