// Critical sections as recursive POSIX mutexes on the runtime's tracked heap.
#include "platform/system/critical_section.h"

#include <pthread.h>

#include "support/core/gc.h"

// Returns 0 on success and -1 on failure; when the allocation fails, *where is set to null, which
// the other functions here reject.
int critical_section_create(void** where) {
    if (!where) return -1;
    auto* mutex = static_cast<pthread_mutex_t*>(tracked_malloc(sizeof(pthread_mutex_t), __FILE__, __LINE__));
    *where = mutex;
    if (!mutex) return -1;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Recursive, so the owning thread may enter again without deadlock; it must leave as many
    // times as it entered.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return 0;
}

// No thread may hold or be waiting for the section, since its memory is freed here.
int critical_section_destroy(void* section) {
    if (!section) return -1;
    pthread_mutex_destroy(static_cast<pthread_mutex_t*>(section));
    tracked_free(section, __FILE__);
    return 0;
}

int critical_section_enter(void* section) {
    if (!section) return -1;
    pthread_mutex_lock(static_cast<pthread_mutex_t*>(section));
    return 0;
}

int critical_section_leave(void* section) {
    if (!section) return -1;
    pthread_mutex_unlock(static_cast<pthread_mutex_t*>(section));
    return 0;
}
