// EbmlStream: reads and writes EBML elements (id, size, payload; a master's payload is its children).
//
// Reading works over bytes in memory that the stream does not copy or own; writing goes to a byte
// string. A stack of at most 16 open master frames tells the reader where each master ends and holds,
// for the writer, each master's content until the master closes and its size is known, so the output
// receives every top-level element whole, header first, and is never patched afterwards.
//
// Invariants:
// - 0 <= depth <= kMaxDepth; frames [0, depth) are the open masters, innermost last.
// - The input is at most 2^31 - 1 bytes and the read position never passes its end.
// - The status is sticky: once it is not kStatusGood, header, integer and string reads answer at
//   once with 0, an empty value or failure, until reset(). Raw byte reads and skips still move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class EbmlStream {
public:
    static constexpr int kMaxDepth = 16;
    static constexpr int32_t kStatusGood = 0;
    static constexpr int32_t kStatusEnd = -2;      // a read met the end of the input
    static constexpr int32_t kStatusInvalid = -3;  // malformed input, or a value that cannot be coded
    // Two ids the reader handles itself: a void element is skipped, the children of a 0xBF element
    // read as children of the enclosing master.
    static constexpr uint32_t kIdVoid = 0xEC;
    static constexpr uint32_t kIdTransparent = 0xBF;

    struct MasterFrame {
        uint32_t id = 0;
        int64_t start = 0;    // reading: position of the first payload byte; writing: output position
        uint64_t size = 0;    // reading: payload size from the header; writing: bytes buffered so far
        std::string buffer;   // writing: the children written so far
    };

    // The header values of the document read last, or to write; a new stream has "quorel" and 0.
    std::string doc_type = "quorel";
    uint32_t doc_type_version = 0;

    // Points the reader at bytes (kept by the caller while the stream reads them), position 0. False
    // and no input when the bytes are longer than 2^31 - 1 or null with a non-zero length.
    bool set_input(const uint8_t* bytes, size_t length);
    // Forgets the input; reads then behave as at the end of an empty input.
    void release_input();
    bool has_input() const { return input_ != nullptr; }
    // Sends written bytes to the string (not owned), from its current end; null stops writing.
    void set_output(std::string* output);

    int32_t status() const { return status_; }
    int depth() const { return depth_; }
    // Status good and no open masters: the reader's owner does this before each new read.
    void reset();

    // --- writing ---
    // Opens a master frame; its children are buffered until end_master. Status invalid and nothing
    // opened when kMaxDepth frames are open.
    void start_master(uint32_t id);
    // Closes the innermost frame and writes its id, size and content to the parent (or the output).
    // Nothing when no frame is open; a refused id writes nothing of the frame.
    void end_master();
    // 0 after writing an id; -1 and status invalid for an id outside the four accepted ranges.
    int write_id(uint32_t id);
    // 0 after writing a size in the fewest bytes; -1 and status invalid for 2^56 - 1 or more.
    int write_size(uint64_t value);
    // Each writes the payload's size, then the payload (fewest bytes for integers, none for 0).
    void write_uint(uint64_t value);
    void write_int(int64_t value);
    void write_float(float value);
    void write_string(const std::string& text);
    void write_binary(const void* bytes, size_t count);
    // Moves the output's write position (later bytes overwrite, then extend, the string).
    void seek_output(int64_t position);

    // --- reading (see also ebml_read_element) ---
    // Opens a frame for a master whose header was just read: its payload starts here.
    void enter_master(uint32_t id, uint64_t size);
    // True when the innermost master has been read to its end (closing it, and first any 0xBF frames
    // that ended with it); false while it has content left or when no master is open.
    bool master_ended();
    // A big-endian unsigned number of size bytes: 0 for size 0; 0 and status invalid above 8 bytes;
    // 0 and status end when the input ends first.
    uint64_t read_uint(uint64_t size);
    // The same bytes sign-extended from size * 8 bits.
    int64_t read_int(uint64_t size);
    // A 4-byte single or 8-byte double float; other sizes skip the payload, status invalid, 0.
    double read_float(uint64_t size);
    // Size bytes as a string; empty when the status is not good. Status end when the input ends first.
    std::string read_string(uint64_t size);
    // Copies up to count bytes; answers how many were there.
    size_t read_bytes(void* buffer, size_t count);
    // Moves forward by count bytes, stopping at the end of the input.
    void skip(uint64_t count);
    int64_t tell() const { return static_cast<int64_t>(position_); }
    // Positions the reader (clamped to the input); the status is left to the owner.
    void seek(int64_t position);
    // Bytes left from the current position to the end of the input.
    size_t remaining() const { return length_ - position_; }

private:
    friend int ebml_read_element(EbmlStream& stream, uint32_t* id, uint64_t* size);

    // Sends bytes to the innermost open frame, or to the output when none is open.
    void sink(const void* bytes, size_t count);
    // One input byte, or -1 at the end.
    int next_byte();
    // Reads one element header; 0, or -1 with the status set.
    int read_header(uint32_t* id, uint64_t* size);
    // Opens a frame; false (status invalid) when kMaxDepth frames are open.
    bool push_frame(uint32_t id, int64_t start, uint64_t size);

    const uint8_t* input_ = nullptr;
    size_t length_ = 0;
    size_t position_ = 0;
    std::string* output_ = nullptr;
    size_t output_position_ = 0;
    int depth_ = 0;
    MasterFrame masters_[kMaxDepth];
    int32_t status_ = kStatusGood;
};

// Reads the next element's header: 0 with its id and payload size, or -1 (size 0) when the status is
// not good or becomes bad (status end for a header that starts exactly at the end of the input, status
// invalid for a cut or malformed one). Void elements are skipped and 0xBF elements open a frame of
// their own; neither is ever answered.
int ebml_read_element(EbmlStream& stream, uint32_t* id, uint64_t* size);

// Bytes of the size field for the value (1 to 8), or 0 when it cannot be coded.
int ebml_size_length(uint64_t value);
// Whether the writer accepts the id (1 to 4 bytes with their length marker).
bool ebml_id_valid(uint32_t id);
