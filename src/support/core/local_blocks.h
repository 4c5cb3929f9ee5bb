// Blocks of the collected heap that hold a method's large locals (fixed arrays and records too big
// for its stack frame). Generated code makes one at each entry of the method; the frame keeps only
// the block's address, so the block is collected once the method has returned.
#pragma once

#include <cstdint>

extern "C" {
// A zeroed block of size bytes that the collector scans (its values hold references); null only
// when the memory cannot be had outside any guarded call (inside one, the call fails as a fault).
void* local_block__Pv__x(int64_t size);
// The same for values without references (numbers): the collector does not scan it.
void* local_data_block__Pv__x(int64_t size);
}
