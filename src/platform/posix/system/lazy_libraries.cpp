// The first call through a lazy library's stub: open the library, fill the slot, go on.
#include "platform/posix/system/lazy_libraries.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "support/core/gc.h"

namespace {

std::mutex g_lock;  // guards lazy_library_handles

// Stops the process: a library that the program was built against is missing or lacks a function,
// which a normal link would have refused at start-up. Nothing else can be done at this point (the
// caller is inside a call it cannot return from).
[[noreturn]] void fail(const char* what, const char* name, const char* reason) {
    std::fprintf(stderr, "Cannot %s %s: %s\n", what, name, reason ? reason : "unknown error");
    std::abort();
}

}  // namespace

// Called by quorel_lazy_enter with the stub's code (library index << 20 | slot); returns the
// function's address after storing it in the slot. Any thread.
extern "C" __attribute__((visibility("hidden"))) void* quorel_lazy_resolve(uint32_t code) {
    unsigned index = code >> 20, slot = code & 0xFFFFF;
    if (index >= lazy_library_count) fail("resolve", "stub", "bad code");
    const LazyLibrary& library = lazy_libraries[index];
    if (slot >= library.count) fail("resolve", library.soname, "bad slot");
    std::lock_guard<std::mutex> hold(g_lock);
    if (void* known = __atomic_load_n(&library.table[slot], __ATOMIC_ACQUIRE)) return known;
    void*& handle = lazy_library_handles[index];
    if (!handle) {
        // RTLD_GLOBAL as a normal link would have it: the library's symbols are visible to
        // libraries opened later.
        handle = gc_dlopen(library.soname, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) fail("load", library.soname, dlerror());
    }
    void* address = dlsym(handle, library.names[slot]);
    if (!address) fail("find", library.names[slot], dlerror());
    __atomic_store_n(&library.table[slot], address, __ATOMIC_RELEASE);
    return address;
}

bool lazy_library_is_open(const char* soname) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (unsigned i = 0; i < lazy_library_count; ++i)
        if (std::strcmp(lazy_libraries[i].soname, soname) == 0) return lazy_library_handles[i] != nullptr;
    return false;
}

// The stubs' slow path, entered by a jump with the code in r11 and the caller's arguments still in
// their registers (and on the stack, which is left as it is): saves every argument register (rax
// holds the vector count of a variadic call), resolves, restores them and jumps to the function as
// if it had been called directly. The stack is 16-byte aligned at the inner call: 8 (return address)
// + 8 (rbp) + 192.
asm(R"(
    .text
    .p2align 4
    .globl quorel_lazy_enter
    .hidden quorel_lazy_enter
    .type quorel_lazy_enter, @function
quorel_lazy_enter:
    pushq %rbp
    movq %rsp, %rbp
    subq $192, %rsp
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movq %rax, 48(%rsp)
    movq %r10, 56(%rsp)
    movdqu %xmm0, 64(%rsp)
    movdqu %xmm1, 80(%rsp)
    movdqu %xmm2, 96(%rsp)
    movdqu %xmm3, 112(%rsp)
    movdqu %xmm4, 128(%rsp)
    movdqu %xmm5, 144(%rsp)
    movdqu %xmm6, 160(%rsp)
    movdqu %xmm7, 176(%rsp)
    movl %r11d, %edi
    call quorel_lazy_resolve
    movq %rax, %r11
    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movq 48(%rsp), %rax
    movq 56(%rsp), %r10
    movdqu 64(%rsp), %xmm0
    movdqu 80(%rsp), %xmm1
    movdqu 96(%rsp), %xmm2
    movdqu 112(%rsp), %xmm3
    movdqu 128(%rsp), %xmm4
    movdqu 144(%rsp), %xmm5
    movdqu 160(%rsp), %xmm6
    movdqu 176(%rsp), %xmm7
    leave
    jmpq *%r11
    .size quorel_lazy_enter, .-quorel_lazy_enter
)");
