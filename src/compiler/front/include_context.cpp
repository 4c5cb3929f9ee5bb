// Include files of scripts (see include_context.h).
#include "compiler/front/include_context.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "compiler/front/script_input.h"
#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

std::mutex g_front_end_lock;
IncludeStreams* g_active = nullptr;  // guarded by g_front_end_lock

// The name between the quotes of a string constant as written: its first and last character dropped.
std::u16string unquoted_name(const char* quoted_name) {
    if (quoted_name == nullptr) return std::u16string();
    std::u16string name = utf8_cstr_to_wide(quoted_name);
    if (name.size() < 2) return std::u16string();
    return name.substr(1, name.size() - 2);
}

// The name with backslashes turned into slashes.
std::u16string with_slashes(std::u16string name) {
    std::replace(name.begin(), name.end(), u'\\', u'/');
    return name;
}

// name inside folder ("" is the working folder).
std::u16string joined(const std::u16string& folder, const std::u16string& name) {
    if (folder.empty()) return name;
    return folder.back() == u'/' || folder.back() == u'\\' ? folder + name : folder + u'/' + name;
}

// Whether a name is taken as it is rather than looked for in folders.
bool is_absolute_name(const std::u16string& name) { return (!name.empty() && name[0] == u'/') || is_url(name); }

void add_once(std::vector<std::u16string>& list, std::u16string item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

}  // namespace

IncludeContext::IncludeContext() : reader_(read_regular_file) {}

std::u16string IncludeContext::resolve(const std::u16string& name) const {
    std::u16string path = with_slashes(name);
    return is_absolute_name(path) ? path : joined(base_folder_, path);
}

bool IncludeContext::find(const std::u16string& name, const std::u16string& including_folder, std::u16string& path,
                          std::string& bytes) {
    std::u16string written = with_slashes(name);
    if (written.empty()) return false;
    std::vector<std::u16string> places;
    if (is_absolute_name(written)) {
        places.push_back(written);
    } else {
        add_once(places, joined(including_folder, written));
        add_once(places, joined(base_folder_, written));
        for (const std::u16string& folder : search_folders_) add_once(places, joined(folder, written));
    }
    for (const std::u16string& place : places) {
        if (!reader_(place, bytes)) continue;
        path = place;
        add_once(files_read_, real_path(place));
        return true;
    }
    bytes.clear();
    return false;
}

bool IncludeContext::mark_path_included_once(const std::u16string& path) {
    std::u16string real = real_path(path);
    if (std::find(included_once_.begin(), included_once_.end(), real) != included_once_.end()) return false;
    included_once_.push_back(std::move(real));
    return true;
}

std::u16string IncludeContext::real_path(const std::u16string& path) {
    if (is_url(path)) return path;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(wide_to_utf8_string(path)), error);
    if (error) return path;
    std::filesystem::path real = std::filesystem::weakly_canonical(absolute, error);
    if (error) real = absolute.lexically_normal();
    return utf8_string_to_wide(real.string());
}

std::u16string IncludeContext::folder_of(const std::u16string& path) {
    size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos) return std::u16string();
    return slash == 0 ? std::u16string(u"/") : path.substr(0, slash);
}

bool IncludeContext::read_regular_file(const std::u16string& path, std::string& bytes) {
    std::filesystem::path file(wide_to_utf8_string(path));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

IncludeStreams::IncludeStreams(IncludeContext* context) : context_(context) {}

IncludeStreams::~IncludeStreams() {
    for (auto& file : files_)
        if (file->stream != nullptr) file->stream->close(file->stream);
}

std::u16string IncludeStreams::including_folder(pANTLR3_INPUT_STREAM from) const {
    for (const auto& file : files_)
        if (file->stream == from) return IncludeContext::folder_of(file->path);
    return context_->base_folder();
}

pANTLR3_INPUT_STREAM IncludeStreams::open(const std::u16string& name, pANTLR3_INPUT_STREAM from, bool once) {
    if (opened() >= kMaxFiles) {
        log_printf(LOG_ERROR, "include of '%ls' skipped: more than %d files included.", name.c_str(), kMaxFiles);
        return nullptr;
    }
    auto file = std::make_unique<OpenFile>();
    if (context_ == nullptr || !context_->find(name, including_folder(from), file->path, file->bytes)) {
        ++failures_;
        return nullptr;
    }
    if (once && !context_->mark_path_included_once(file->path)) return nullptr;
    std::string stream_name = wide_to_utf8_string(name);
    file->stream = script_input_open(file->bytes.data(), file->bytes.size(), stream_name.c_str());
    if (file->stream == nullptr) return nullptr;
    pANTLR3_INPUT_STREAM stream = file->stream;
    files_.push_back(std::move(file));
    return stream;
}

LexingScope::LexingScope(IncludeStreams* streams) : lock_(g_front_end_lock) { g_active = streams; }

LexingScope::~LexingScope() { g_active = nullptr; }

IncludeStreams* active_include_streams() { return g_active; }

extern "C" {

namespace {

pANTLR3_INPUT_STREAM open_include(pANTLR3_INPUT_STREAM from, const char* quoted_name, bool once) {
    IncludeStreams* streams = active_include_streams();
    return streams == nullptr ? nullptr : streams->open(unquoted_name(quoted_name), from, once);
}

}  // namespace

pANTLR3_INPUT_STREAM lexer_open_include(pANTLR3_INPUT_STREAM from, const char* quoted_name) {
    return open_include(from, quoted_name, false);
}

pANTLR3_INPUT_STREAM lexer_open_include_once(pANTLR3_INPUT_STREAM from, const char* quoted_name) {
    return open_include(from, quoted_name, true);
}

}  // extern "C"
