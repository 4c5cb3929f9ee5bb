// The reader of the files a model names beside itself, and the rule that keeps them in its folder.
#include "support/models/model_side_files.h"

#include <atomic>

namespace {

std::atomic<ModelSideFileReader> g_reader{nullptr};

}  // namespace

ModelSideFileReader set_model_side_file_reader(ModelSideFileReader reader) { return g_reader.exchange(reader); }

std::u16string model_side_file_path(const std::u16string& folder, const std::u16string& name) {
    std::u16string relative = name;
    for (char16_t& c : relative)
        if (c == u'\\') c = u'/';
    if (relative.empty() || relative.front() == u'/' || relative.find(u':') != std::u16string::npos) return {};
    // Each step between slashes: ".." anywhere could climb out of the folder.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find(u'/', start);
        if (end == std::u16string::npos) end = relative.size();
        if (relative.compare(start, end - start, u"..") == 0) return {};
        start = end + 1;
    }
    return folder.empty() ? relative : folder + u"/" + relative;
}

bool read_model_side_file(const std::u16string& folder, const std::u16string& name, std::vector<uint8_t>* bytes) {
    ModelSideFileReader reader = g_reader.load();
    const std::u16string path = model_side_file_path(folder, name);
    int64_t time = -1;
    return reader && !path.empty() && reader(path, bytes, &time);
}
