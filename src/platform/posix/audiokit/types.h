// The audio kit's vocabulary: result codes, open modes, open states, sound and tag kinds, time
// units and the plain records passed through its calls.
//
// The kit is the runtime's own audio library: FFmpeg decodes, SDL2 plays, TagLib reads tags and FFTW
// computes spectra. Every call returns a Result; OK (0) is success. The numbers below are part of the
// kit's contract with its callers (they are stored and compared by the audio back end), so they never
// change once given.
#pragma once

#include <cstdint>

namespace audiokit {

// Result codes. Texts are in result_codes.h. Codes not listed are unused.
enum Result : int {
    OK = 0,
    ERR_INVALID_PARAM = 1,        // a null or out-of-range argument
    ERR_INVALID_HANDLE = 2,       // a channel handle that is empty, stopped or of a released sound
    ERR_MEMORY = 3,               // an allocation or a library context could not be made
    ERR_UNINITIALIZED = 4,        // the system has not been initialised
    ERR_INITIALIZED = 5,          // the call is only allowed before init
    ERR_OUTPUT_INIT = 6,          // the output library could not be started
    ERR_OUTPUT_DRIVERS = 8,       // no output driver, or a driver index out of range
    ERR_UNSUPPORTED = 10,         // not supported for this object or source
    ERR_NOT_READY = 11,           // the sound is still opening, or its open failed
    ERR_NO_LENGTH = 13,           // the length of a network stream is not known
    ERR_NOT_SEEKABLE = 14,        // the source cannot change position
    ERR_CHANNEL_ALLOC = 15,       // every channel is in use
    ERR_FORMAT = 20,              // not an audio format the kit can decode
    ERR_FILE_BAD = 21,            // the file could not be read
    ERR_FILE_EOF = 22,            // the end of the data was reached
    ERR_FILE_NOTFOUND = 23,       // no file of that name
    ERR_DECODE = 25,              // the decoder failed on the data
    ERR_NET_CONNECT = 30,         // the host could not be reached
    ERR_NET_URL = 31,             // a malformed address or a protocol other than http and https
    ERR_NET_SOCKET = 32,          // the connection failed while reading
    ERR_NET_HTTP = 33,            // the server answered with an error status
    ERR_NET_TIMEOUT = 34,         // the server did not answer in time
    ERR_CANCELLED = 35,           // the open was abandoned because the sound was released
    ERR_TAG_NOT_FOUND = 40,       // no such tag, or no tag left to read
    ERR_PLAYLIST_EMPTY = 43,      // a playlist without a usable entry
    ERR_OUTPUT_CREATEBUFFER = 58, // the output device could not be opened
};

// Open modes: bit flags combined with |.
using Mode = uint32_t;
constexpr Mode MODE_DEFAULT = 0x0;
constexpr Mode MODE_LOOP_OFF = 0x1;
constexpr Mode MODE_LOOP_NORMAL = 0x2;
constexpr Mode MODE_2D = 0x8;
constexpr Mode MODE_3D = 0x10;
constexpr Mode MODE_SOFTWARE = 0x40;
constexpr Mode MODE_CREATE_STREAM = 0x80;
constexpr Mode MODE_OPEN_ONLY = 0x100;        // decode on demand with Sound::read_data, never played
constexpr Mode MODE_OPEN_MEMORY = 0x800;      // the name argument is the bytes (length in CreateSoundInfo)
constexpr Mode MODE_NONBLOCKING = 0x10000;    // open on a worker thread; poll Sound::get_open_state
constexpr Mode MODE_UNICODE = 0x01000000;     // the name argument is NUL-terminated UTF-16

// Open state of a sound.
enum class OpenState : int {
    Ready = 0,       // open; format, tags and length known
    Loading = 1,     // a non-blocking open of a file or memory source is under way
    Error = 2,       // the open failed; Sound::get_open_result tells why
    Connecting = 3,  // a non-blocking open of a network address is under way
    Buffering = 4,   // reserved: the kit reports starvation through the starving flag instead
    Seeking = 5,     // reserved
    Playing = 6,     // a channel is playing the stream
};

// What a source turned out to be.
enum class SoundType : int {
    Unknown = 0,
    Aac = 1,
    Aiff = 2,
    Asf = 3,
    Flac = 4,
    Mpeg = 5,
    OggVorbis = 6,
    Wav = 7,
    Mp4 = 8,
    Opus = 9,
    Other = 10,
    Playlist = 15,  // a PLS, M3U or ASX list: its entries are the "FILE" tags, nothing is decoded
};

// Sample formats of the output and of decoded data.
enum class SoundFormat : int { None = 0, Pcm8 = 1, Pcm16 = 2, Pcm24 = 3, Pcm32 = 4, PcmFloat = 5 };

enum class Resampler : int { NoInterpolation = 0, Linear = 1, Cubic = 2 };

enum class SpeakerMode : int { Raw = 0, Mono = 1, Stereo = 2, Quad = 3, Surround = 4, FivePointOne = 5, SevenPointOne = 6 };

// Init flags.
using InitFlags = uint32_t;
constexpr InitFlags INIT_NORMAL = 0x0;
constexpr InitFlags INIT_3D_RIGHTHANDED = 0x2;

// Time units of positions and lengths.
enum TimeUnit : uint32_t {
    TIMEUNIT_MS = 0x1,
    TIMEUNIT_PCM = 0x2,
    TIMEUNIT_PCMBYTES = 0x4,
    TIMEUNIT_RAWBYTES = 0x8,
    TIMEUNIT_SUBSOUND = 0x00100000,  // index of the sub-sound (track) within the sound
};

// Where a tag came from.
enum class TagType : int { Unknown = 0, Id3v1 = 1, Id3v2 = 2, VorbisComment = 3, Asf = 4, Mp4 = 5, RiffInfo = 6, Playlist = 7 };

// How a tag's data is to be read.
enum class TagDataType : int {
    Binary = 0,
    Int = 1,            // a 32-bit signed integer in native byte order
    Float = 2,
    String = 3,         // 8-bit text in the system's ANSI code page
    StringUtf16 = 4,    // UTF-16 in native byte order, possibly with a byte-order mark
    StringUtf16Be = 5,
    StringUtf8 = 6,
    CdToc = 7,          // the table of contents of an audio CD (never produced: no CD support)
};

// One tag of a sound. name and data point into the sound and stay valid until it is released.
struct Tag {
    TagType type = TagType::Unknown;
    TagDataType datatype = TagDataType::Binary;
    const char* name = nullptr;  // UTF-8, NUL-terminated
    const void* data = nullptr;
    unsigned datalen = 0;        // bytes
    bool updated = false;        // not read by Sound::get_tag(nullptr, -1, ...) before this call
};

// Extra information for Sound creation. cbsize must be sizeof(CreateSoundInfo).
struct CreateSoundInfo {
    int cbsize = 0;
    unsigned length = 0;  // byte count of the data for MODE_OPEN_MEMORY
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

enum class DspType : int { Unknown = 0, PitchShift = 11 };
// Parameter indexes of the pitch shifter.
constexpr int DSP_PITCHSHIFT_PITCH = 0;  // 0.5 to 2.0, 1 = unchanged

enum class DspWindow : int { Rect = 0, Triangle = 1, Hamming = 2, Hanning = 3, Blackman = 4, BlackmanHarris = 5 };

enum class DelayType : int { EndMs = 0 };

enum class ChannelCallbackType : int { End = 0 };
enum class SystemCallbackType : int { DeviceListChanged = 0 };

}  // namespace audiokit
