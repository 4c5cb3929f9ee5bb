// How the IO object turns script names into the paths it hands the system.
#pragma once

#include <string>

#include "support/values/string_utils.h"

// The name as the system takes it (system_path: '\' a separator unless part of an existing name), a
// drive letter ("D:/music") turned into its mount point; when nothing exists under that exact name
// but a file or folder matches it without regard to letter case, that one's path. Empty for a null
// or empty name.
std::string existing_native_path(const string* name);
// The name as the system takes it (system_path) with its drive letter mapped, otherwise as written
// (for what is to be created).
std::string native_path(const std::u16string& name);
