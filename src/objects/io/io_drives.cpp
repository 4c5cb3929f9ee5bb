// IO exports on drives: lettered volumes ("C:/" and on) as the mount table gives them.
#include <vector>

#include "objects/io/io_object.h"
#include "platform/files/drives.h"
#include "platform/files/file_system.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"

namespace {

std::u16string drive_name(const Drive& d) { return std::u16string(1, static_cast<char16_t>(d.letter)) + u":/"; }

// The names of the drives the filter keeps, in letter order.
template <typename Keep>
MAP* drive_names(Keep keep) {
    std::vector<std::u16string> names;
    for (const Drive& d : lettered_drives())
        if (keep(d)) names.push_back(drive_name(d));
    return string_array_from(names);
}

}  // namespace

extern "C" {

MAP* all_drives__PA_PZ6string__PZ2IO(IO*) {
    return drive_names([](const Drive& d) { return volume_is_mounted(d.mount_point.c_str()); });
}

MAP* removable_drives__PA_PZ6string__PZ2IO(IO*) {
    return drive_names([](const Drive& d) { return d.removable && volume_is_mounted(d.mount_point.c_str()); });
}

MAP* cdrom_drives__PA_PZ6string__PZ2IO(IO*) {
    return drive_names([](const Drive& d) { return d.optical; });
}

int32_t drive_unmount__i__PZ2IOPZ6string(IO*, string* drive) {
    return drive_eject(wide_to_utf8_string(string_to_wstring(drive)).c_str());
}

}  // extern "C"
