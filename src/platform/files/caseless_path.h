// Finding files whose names were written for a case-insensitive file system.
//
// Scripts and assets name files without regard to letter case; this file system keeps case. The
// lookup below walks the path one component at a time and, where the exact name is missing, takes the
// folder's entry whose name is equal ignoring case (Unicode simple lower-casing). It keeps no state
// and may run on any thread.
#pragma once

#include <string>

// The path of an existing file or folder that matches the path component by component, an exact
// name preferred and otherwise the first matching entry in code-unit order; a '\' separates
// folders unless it is part of a name that matches (as in system_path). The path the system found,
// as file_name_from_system gives it (so system_path leads back to it); "" when nothing matches or
// the path is empty. "." and ".." components and repeated '/' are kept as written.
std::u16string find_path_ignoring_case(const std::u16string& path);
