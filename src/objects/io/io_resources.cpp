/*
 * Lists the resource types and names in a module file and fetches one resource as text, UTF-16 or
 * Base64. Each export builds a temporary ResourceModule, whose constructor loads the path, asks it
 * one question and lets it go at the end of the statement. Ids arrive as text, become ResourceId
 * for the loader and are turned back into text for listings. The load methods share
 * resource_bytes, which copies the data out, so no answer points into the closed module.
 */
#include "objects/io/io_resources.h"

#include <cstring>
#include <utility>
#include <vector>

#include "objects/io/io_object.h"
#include "support/core/type_queries.h"
#include "support/text/base64.h"

ResourceId resource_id_from_text(const std::u16string& text) {
    ResourceId id;
    // The '#' always means a number, so a resource whose real name begins with '#' cannot be asked
    // for by name.
    if (!text.empty() && text[0] == u'#') {
        string digits(text.begin() + 1, text.end());
        id.numeric = true;
        id.number = string_to_int(&digits);
    } else {
        id.name = text;
    }
    return id;
}

// Not an exact inverse of the parser: "#007" is read as 7 and comes back as "#7".
std::u16string resource_id_text(const ResourceId& id) {
    return id.numeric ? u"#" + int_to_wide_text(id.number) : id.name;
}

namespace {

// The texts of the ids as a new array of strings; null for none.
MAP* id_texts_array(const std::vector<ResourceId>& ids) {
    // Passed by address so that the first insertion can make the map; with no ids the loop never
    // runs and this stays null.
    MAP* array = nullptr;
    int32_t index = 0;
    for (const ResourceId& id : ids)
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&array, TYPE_STRING, index++)) =
            string_from_wstring(resource_id_text(id));
    return array;
}

}  // namespace

ResourceModule::ResourceModule(const std::u16string& path) : ResourceModule(path, make_resource_file_loader()) {}

ResourceModule::ResourceModule(const std::u16string& path, std::unique_ptr<ResourceFileLoader> loader)
    : AutoloadModule(Unloaded{}), resources_(loader.get()) {
    // The raw pointer is taken in the initializer list, before this move empties loader; the base
    // then owns the object and resources_ only borrows it.
    set_loader(std::move(loader));
    if (resources_) resources_->load(path);
}

MAP* ResourceModule::enum_resource_types() {
    return is_loaded() ? id_texts_array(resources_->enum_types()) : nullptr;
}

MAP* ResourceModule::enum_resource_names(const std::u16string& type) {
    return is_loaded() ? id_texts_array(resources_->enum_names(resource_id_from_text(type))) : nullptr;
}

std::string ResourceModule::resource_bytes(const std::u16string& name, const std::u16string& type) {
    // Tested before resources_ is used, because that pointer is null when no loader was given.
    if (!is_loaded()) return {};
    size_t size = 0;
    const void* data = resources_->find_resource(resource_id_from_text(name), resource_id_from_text(type), &size);
    return data ? std::string(static_cast<const char*>(data), size) : std::string();
}

string* ResourceModule::load_resource(const std::u16string& name, const std::u16string& type) {
    return string_from_std_string(resource_bytes(name, type));
}

string* ResourceModule::load_unicode_resource(const std::u16string& name, const std::u16string& type) {
    std::string bytes = resource_bytes(name, type);
    // Five bytes give two units; the division drops the last byte.
    std::u16string units(bytes.size() / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);  // the data may be unaligned
    return string_from_wstring(utf16_with_bom_to_wide(units.data(), units.size()));
}

string* ResourceModule::load_binary_resource(const std::u16string& name, const std::u16string& type) {
    std::string bytes = resource_bytes(name, type);
    return string_from_std_string(base64_encode_bytes(bytes.data(), bytes.size()));
}

// Each export opens the module for one answer; the module closes with the temporary.
extern "C" {

MAP* enum_resource_types__PA_PZ6string__PZ2IOPZ6string(IO*, const string* path) {
    return ResourceModule(string_to_wstring(path)).enum_resource_types();
}

MAP* enum_resource_names__PA_PZ6string__PZ2IOPZ6stringPZ6string(IO*, const string* path, const string* type) {
    return ResourceModule(string_to_wstring(path)).enum_resource_names(string_to_wstring(type));
}

// The script passes type before name, while the method takes name first. Both are plain texts, so
// a mix-up would still compile.
string* load_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO*, const string* path, const string* type,
                                                                   const string* name) {
    return ResourceModule(string_to_wstring(path)).load_resource(string_to_wstring(name), string_to_wstring(type));
}

string* load_unicode_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO*, const string* path,
                                                                           const string* type, const string* name) {
    return ResourceModule(string_to_wstring(path))
        .load_unicode_resource(string_to_wstring(name), string_to_wstring(type));
}

string* load_binary_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO*, const string* path,
                                                                          const string* type, const string* name) {
    return ResourceModule(string_to_wstring(path))
        .load_binary_resource(string_to_wstring(name), string_to_wstring(type));
}

}  // extern "C"
