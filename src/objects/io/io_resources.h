// A module file opened only for its resources: what the IO object's resource exports (declared in
// io_object.h) read.
//
// Names and types are texts; a text that begins with '#' stands for the number after it. A module
// holds one resource loader (the base's loader) for its whole life; when the file could not be
// opened every operation gives the empty result (a null array or a null string). Files of this
// platform carry no resource tables, so with the platform loader every result is empty; the
// operations work unchanged over any loader that finds resources.
#pragma once

#include <memory>
#include <string>

#include "platform/system/autoload_module.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

// "#<number>" (the number read as leading white space, optional sign and decimal digits, clamped to
// the int32 range; 0 without digits) is numeric; any other text is a name.
ResourceId resource_id_from_text(const std::u16string& text);
// "#<number>" for a numeric id, the name otherwise.
std::u16string resource_id_text(const ResourceId& id);

class ResourceModule : public AutoloadModule {
public:
    // Opens the path with the platform's resource loader (see make_resource_file_loader).
    explicit ResourceModule(const std::u16string& path);
    // Opens the path with the given loader (null: nothing is opened).
    ResourceModule(const std::u16string& path, std::unique_ptr<ResourceFileLoader> loader);

    // Arrays of strings (resource_id_text of each item, in the loader's order); null when empty.
    MAP* enum_resource_types();
    MAP* enum_resource_names(const std::u16string& type);
    // The resource's bytes as UTF-8 text.
    string* load_resource(const std::u16string& name, const std::u16string& type);
    // The bytes as UTF-16 units (an odd last byte is ignored); a leading FEFF is dropped, a leading
    // FFFE is dropped and the rest byte-swapped.
    string* load_unicode_resource(const std::u16string& name, const std::u16string& type);
    // The bytes in Base64 (standard alphabet, padded).
    string* load_binary_resource(const std::u16string& name, const std::u16string& type);
    // All three give null for a missing or empty resource.

private:
    std::string resource_bytes(const std::u16string& name, const std::u16string& type);
    ResourceFileLoader* resources_ = nullptr;  // the base's loader, or null
};
