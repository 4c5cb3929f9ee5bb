// The version text of the running program and the runtime's banner.
//
// Programs on this platform are ELF files without a version resource, so the version text is
// "unknown" unless the program declared its version at start-up.
#pragma once

#include <cstdint>
#include <string>

// Records the program's product version (major, minor, build, revision) for module_file_version.
void set_module_file_version(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision);
// "%d.%d.%d.%d" of the declared product version; "unknown" when none was declared.
std::u16string module_file_version();
// The runtime's banner: its name, the program's version text and the rights notice (with "(c)").
std::u16string version_banner();
