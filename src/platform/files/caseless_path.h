// Finding files whose names were written for a case-insensitive file system.
//
// Scripts and assets name files without regard to letter case; this file system keeps case. The
// lookup below walks the path one component at a time and, where the exact name is missing, takes the
// folder's entry whose name is equal ignoring case (Unicode simple lower-casing). It keeps no state
// and may run on any thread.
#pragma once

#include <string>

// The path of an existing file or folder that matches the path component by component, an exact
// name preferred and otherwise the first matching entry in code-unit order; '\' is read as '/'.
// The path itself (with forward slashes) when it exists as written; "" when nothing matches or the
// path is empty. "." and ".." components and repeated '/' are kept as written.
std::u16string find_path_ignoring_case(const std::u16string& path);
