// Include files of scripts: where their names lead, which were included once, and the streams the
// lexer reads them from.
//
// IncludeContext is the script loader's: it lives as long as the layer being built and holds the
// folders include names are looked for in (the folder of the script being loaded and the search
// folders the compiler was given), the files already included once into that layer, every file
// its includes read, and how a file's bytes are read (plain files from disk until the loader
// installs the file cache).
//
// An include name is looked for in the folder of the file that includes it, then in the main
// script's folder, then in each search folder in order; the first place whose file can be read is
// the one included. An absolute name or a URL is only ever taken as it is. Files included once are
// told apart by their real paths, so "lib/a.u", "./lib/a.u", "lib//a.u" and a symbolic link to it
// are one file.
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

    // The main script's folder ("" for the working folder).
    void set_base_folder(std::u16string folder) { base_folder_ = std::move(folder); }
    const std::u16string& base_folder() const { return base_folder_; }
    // The folders looked in after the including file's and the main script's, in order.
    void set_search_folders(std::vector<std::u16string> folders) { search_folders_ = std::move(folders); }
    void set_reader(FileReader reader) { reader_ = std::move(reader); }

    // The path a name is opened under when it is looked for in the base folder alone: backslashes
    // become slashes, and a relative name is taken inside the base folder (a URL is kept as it is:
    // the reader decides about it).
    std::u16string resolve(const std::u16string& name) const;
    bool read(const std::u16string& path, std::string& bytes) const { return reader_(path, bytes); }

    // Finds and reads the file of an include name written in a file of including_folder ("" for
    // the working folder): the path it was read from in path and its bytes in bytes, and the file
    // is added to files_read(). False, with nothing added, when no place has a readable file.
    bool find(const std::u16string& name, const std::u16string& including_folder, std::u16string& path,
              std::string& bytes);

    // Records the file at path (as find gave it) as included once into the layer; false when it
    // already was, under this or any other spelling of its real path.
    bool mark_path_included_once(const std::u16string& path);
    // The same for a name taken inside the base folder (resolve).
    bool mark_included_once(const std::u16string& name) { return mark_path_included_once(resolve(name)); }
    void forget_included_once() { included_once_.clear(); }

    // The real paths of the files includes read so far, each once, in the order first read.
    const std::vector<std::u16string>& files_read() const { return files_read_; }

    // The absolute path with ".", ".." and symbolic links resolved as far as the file system has
    // them (a path the disk does not have, as inside a package, is normalised as written); a URL is
    // kept as it is.
    static std::u16string real_path(const std::u16string& path);
    // The folder part of a path with slashes ("" when it has none; "/" for a file in the root).
    static std::u16string folder_of(const std::u16string& path);

    // Reads a regular file from disk (devices, pipes and folders are refused).
    static bool read_regular_file(const std::u16string& path, std::string& bytes);

private:
    std::u16string base_folder_;
    std::vector<std::u16string> search_folders_;
    std::vector<std::u16string> included_once_;  // real paths
    std::vector<std::u16string> files_read_;     // real paths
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

    // Opens the file of an include name (as written between the quotes) met in the stream from
    // (the script's own text, or a stream this object opened): a stream named by the name, or null
    // when it cannot be opened; a missing file counts as a failure (failures()), which the caller
    // reports with the include line's position. With once, a file already included once into the
    // layer gives null.
    pANTLR3_INPUT_STREAM open(const std::u16string& name, pANTLR3_INPUT_STREAM from, bool once = false);
    int opened() const { return static_cast<int>(files_.size()); }
    // Include files that could not be found: each is an error of the lexing.
    int failures() const { return failures_; }

private:
    struct OpenFile {
        std::u16string path;  // where it was read from
        std::string bytes;
        pANTLR3_INPUT_STREAM stream = nullptr;
    };
    // The folder names met in the stream from are looked for in first: its file's folder for an
    // included file, the base folder for the script's own text.
    std::u16string including_folder(pANTLR3_INPUT_STREAM from) const;

    IncludeContext* context_;
    std::vector<std::unique_ptr<OpenFile>> files_;
    int failures_ = 0;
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
// The lexer's include openers. Each takes the stream the include line is in and the string
// constant of the line as written, quotes included, drops its first and last character and opens
// the named file as a new input stream; null when it cannot be opened (a missing file adds to the
// active streams' failures), or, for include_once, when the file was already included once into
// the layer being built. A missing file is logged by the caller, which knows the line.
pANTLR3_INPUT_STREAM lexer_open_include(pANTLR3_INPUT_STREAM from, const char* quoted_name);
pANTLR3_INPUT_STREAM lexer_open_include_once(pANTLR3_INPUT_STREAM from, const char* quoted_name);
}
