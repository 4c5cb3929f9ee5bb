// Include files of scripts: where their names lead, which were included once, and the streams the
// lexer reads them from.
//
// IncludeContext is the script loader's: it lives as long as the layer being built and holds the
// folder that include names are relative to (the folder of the script being loaded), the names
// already included once into that layer, and how a file's bytes are read (plain files from disk
// until the loader installs the file cache).
//
// IncludeStreams belongs to one lexing of one script: every stream opened for an include, and the
// bytes it reads in place, stay alive until it is destroyed, because tokens and tree nodes read
// their text from them (the parser runtime does not free streams it was given).
//
// A LexingScope marks the one lexing (with its parse) that runs in the process: it holds the front
// end's process-wide lock, since the parser's state is process-wide, and makes its IncludeStreams
// the object the lexer's include openers (lexer_open_include, lexer_open_include_once) work on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <antlr3.h>

class IncludeContext {
public:
    // Reads the whole file at path into bytes; false when it cannot be read.
    using FileReader = std::function<bool(const std::u16string& path, std::string& bytes)>;

    // Names relative to the current directory; regular files read from disk.
    IncludeContext();

    void set_base_folder(std::u16string folder) { base_folder_ = std::move(folder); }
    const std::u16string& base_folder() const { return base_folder_; }
    void set_reader(FileReader reader) { reader_ = std::move(reader); }

    // The path a name is opened under: backslashes become slashes, and a relative name is taken
    // inside the base folder (a URL is kept as it is: the reader decides about it).
    std::u16string resolve(const std::u16string& name) const;
    bool read(const std::u16string& path, std::string& bytes) const { return reader_(path, bytes); }

    // Records name as included once into the layer; false when it already was. Names are compared
    // exactly, so one file reached under two spellings counts twice.
    bool mark_included_once(const std::u16string& name);
    void forget_included_once() { included_once_.clear(); }

    // Reads a regular file from disk (devices, pipes and folders are refused).
    static bool read_regular_file(const std::u16string& path, std::string& bytes);

private:
    std::u16string base_folder_;
    std::vector<std::u16string> included_once_;
    FileReader reader_;
};

class IncludeStreams {
public:
    // Bounds on what one lexing opens, so that a script including itself ends.
    static constexpr int kMaxFiles = 4096;
    static constexpr int kMaxDepth = 64;

    // context may be null: then no include file can be opened.
    explicit IncludeStreams(IncludeContext* context);
    ~IncludeStreams();
    IncludeStreams(const IncludeStreams&) = delete;
    IncludeStreams& operator=(const IncludeStreams&) = delete;

    IncludeContext* context() const { return context_; }

    // Opens the file of an include name (as written between the quotes): a stream named by the
    // name, or null when it cannot be opened; a missing file logs "file '%ls' not found." (level 8).
    pANTLR3_INPUT_STREAM open(const std::u16string& name);
    int opened() const { return static_cast<int>(files_.size()); }

private:
    struct OpenFile {
        std::string bytes;
        pANTLR3_INPUT_STREAM stream = nullptr;
    };
    IncludeContext* context_;
    std::vector<std::unique_ptr<OpenFile>> files_;
};

// For its lifetime: holds the front end's lock (waiting for any other lexing to end) and makes
// streams (may be null) the target of the include openers. Not re-entrant.
class LexingScope {
public:
    explicit LexingScope(IncludeStreams* streams);
    ~LexingScope();
    LexingScope(const LexingScope&) = delete;
    LexingScope& operator=(const LexingScope&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
};

// The include streams of the lexing in progress, or null.
IncludeStreams* active_include_streams();

extern "C" {
// The lexer's include openers. Each takes the string constant of an include line as written,
// quotes included, drops its first and last character and opens the named file as a new input
// stream; null when it cannot be opened, or, for include_once, when the name was already included
// once into the layer being built (nothing is logged then).
pANTLR3_INPUT_STREAM lexer_open_include(const char* quoted_name);
pANTLR3_INPUT_STREAM lexer_open_include_once(const char* quoted_name);
}
