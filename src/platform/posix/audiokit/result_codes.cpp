/*
 * Turns a numeric result code into a fixed English sentence through a single switch. It keeps no
 * state and allocates nothing, so it can be called from any thread and also while reporting a lack
 * of memory.
 */
#include "platform/posix/audiokit/result_codes.h"

#include "platform/posix/audiokit/types.h"

namespace audiokit {

// The returned pointer refers to a string literal: it stays valid for the life of the program and
// must be neither freed nor written to. It is never null, so callers can print it without a check.
const char* result_text(int code) {
    // Case labels must differ, so giving two of these codes the same number stops the build here.
    switch (code) {
        case OK: return "No errors.";
        case ERR_INVALID_PARAM: return "An invalid parameter was passed to this function.";
        case ERR_INVALID_HANDLE: return "An invalid channel handle was used (stopped, or its sound was released).";
        case ERR_MEMORY: return "Not enough memory or resources.";
        case ERR_UNINITIALIZED: return "The audio system has not been initialised.";
        case ERR_INITIALIZED: return "This call is only allowed before the audio system is initialised.";
        case ERR_OUTPUT_INIT: return "The audio output library could not be started.";
        case ERR_OUTPUT_DRIVERS: return "No audio output driver is available, or the driver index is out of range.";
        case ERR_UNSUPPORTED: return "This operation is not supported for this object or source.";
        case ERR_NOT_READY: return "The sound is not ready: it is still opening, or its open failed.";
        case ERR_NO_LENGTH: return "The length of a network stream is not known.";
        case ERR_NOT_SEEKABLE: return "The source cannot change its position.";
        case ERR_CHANNEL_ALLOC: return "Every channel is in use.";
        case ERR_FORMAT: return "Unsupported file or audio format.";
        case ERR_FILE_BAD: return "Error loading file.";
        case ERR_FILE_EOF: return "End of file reached.";
        case ERR_FILE_NOTFOUND: return "File not found. ";
        case ERR_DECODE: return "The decoder failed on the audio data.";
        case ERR_NET_CONNECT: return "Couldn't connect to the specified host.";
        case ERR_NET_URL: return "The address is malformed or uses a protocol other than http and https.";
        case ERR_NET_SOCKET: return "The network connection failed while reading.";
        case ERR_NET_HTTP: return "The server answered with an error status.";
        case ERR_NET_TIMEOUT: return "The server did not answer in time.";
        case ERR_CANCELLED: return "The open was abandoned because the sound was released.";
        case ERR_TAG_NOT_FOUND: return "The specified tag could not be found or there are no tags.";
        case ERR_PLAYLIST_EMPTY: return "The playlist has no usable entry.";
        case ERR_OUTPUT_CREATEBUFFER: return "Error creating hardware sound buffer. ";
        // Catches any integer without a case above. Because code is a plain int, the compiler
        // cannot warn about a missing enumerator, so a newly added code reads as unknown until it
        // gets its own line.
        default: return "Unknown error.";
    }
}

}  // namespace audiokit
