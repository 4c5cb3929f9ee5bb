#include "support/text/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "support/core/error_log.h"

void random_bytes(size_t count, void* destination) {
    if (!destination) return;
    auto* out = static_cast<unsigned char*>(destination);
    while (count > 0) {
        ssize_t got = getrandom(out, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // The kernel's source does not fail once it is seeded; without it nothing random is left.
            log_printf(LOG_FATAL, "getrandom failed with error %d.", errno);
            abort();
        }
        out += got;
        count -= static_cast<size_t>(got);
    }
}

uint8_t random_byte() {
    uint8_t byte;
    random_bytes(1, &byte);
    return byte;
}
