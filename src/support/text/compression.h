// Whole-buffer compression and decompression with bzip2 and zlib.
//
// A buffer is a block from tracked_malloc held by the caller with its length in bytes. On success a
// function releases the old block and stores a new one (tracked_malloc) whose data is followed by one
// zero byte that the length does not count, and returns 0. On failure it returns -1 and leaves both the
// pointer and the length untouched. Nothing is logged: callers report.
#pragma once

#include <cstdint>

// bzip2 with the block size (1-9, hundreds of kilobytes). Fails when bzip2 fails or the result is not
// at least two bytes shorter than the input.
int bzip_compress_buffer(char** buffer, uint32_t* length, int block_size);
// Room for expected + 1 bytes, or 64 times the input when expected is 0; output that does not fit fails.
int bzip_decompress_buffer(char** buffer, uint32_t* length, uint32_t expected);
// zlib at the default level; the same failure rule as bzip_compress_buffer.
int zlib_compress_buffer(char** buffer, uint32_t* length);
// Room for 32 times the input plus 1024 bytes; output that does not fit fails.
int zlib_uncompress_buffer(char** buffer, uint32_t* length);
