// Include files of scripts (see include_context.h).
#include "compiler/front/include_context.h"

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

}  // namespace

IncludeContext::IncludeContext() : reader_(read_regular_file) {}

std::u16string IncludeContext::resolve(const std::u16string& name) const {
    std::u16string path = name;
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    if (base_folder_.empty() || (!path.empty() && path[0] == u'/') || is_url(path)) return path;
    std::u16string joined = base_folder_;
    if (joined.back() != u'/' && joined.back() != u'\\') joined += u'/';
    return joined + path;
}

bool IncludeContext::mark_included_once(const std::u16string& name) {
    for (const std::u16string& known : included_once_)
        if (known == name) return false;
    included_once_.push_back(name);
    return true;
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

pANTLR3_INPUT_STREAM IncludeStreams::open(const std::u16string& name) {
    if (opened() >= kMaxFiles) {
        log_printf(LOG_ERROR, "include of '%ls' skipped: more than %d files included.", name.c_str(), kMaxFiles);
        return nullptr;
    }
    auto file = std::make_unique<OpenFile>();
    if (context_ == nullptr || !context_->read(context_->resolve(name), file->bytes)) {
        log_printf(LOG_ERROR, "file '%ls' not found.", name.c_str());
        return nullptr;
    }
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

pANTLR3_INPUT_STREAM lexer_open_include(const char* quoted_name) {
    std::u16string name = unquoted_name(quoted_name);
    IncludeStreams* streams = active_include_streams();
    if (streams == nullptr) {
        log_printf(LOG_ERROR, "file '%ls' not found.", name.c_str());
        return nullptr;
    }
    return streams->open(name);
}

pANTLR3_INPUT_STREAM lexer_open_include_once(const char* quoted_name) {
    std::u16string name = unquoted_name(quoted_name);
    IncludeStreams* streams = active_include_streams();
    if (streams != nullptr && streams->context() != nullptr && !streams->context()->mark_included_once(name))
        return nullptr;
    return lexer_open_include(quoted_name);
}

}  // extern "C"
