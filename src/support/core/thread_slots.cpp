#include "support/core/thread_slots.h"

#include <cassert>

namespace {

int g_slot_count = 0;
// The table is plain memory, not collected: what it points to (layers) is kept alive elsewhere.
thread_local void** t_slots = nullptr;

}  // namespace

int thread_slot_allocate() { return g_slot_count++; }

int thread_slot_count() { return g_slot_count; }

void thread_slots_attach() {
    if (t_slots) return;
    t_slots = new void*[g_slot_count > 0 ? g_slot_count : 1]();
}

void thread_slots_detach() {
    delete[] t_slots;
    t_slots = nullptr;
}

bool thread_slots_attached() { return t_slots != nullptr; }

void thread_slot_set(int slot, void* value) {
    if (!t_slots || slot < 0 || slot >= g_slot_count) return;
    t_slots[slot] = value;
}

void* thread_slot_get(int slot) {
    if (!t_slots || slot < 0 || slot >= g_slot_count) return nullptr;
    return t_slots[slot];
}
