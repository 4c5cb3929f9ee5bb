// The walk shared by system_path and find_path_ignoring_case: a script's path turned into the bytes
// of an existing file, one component at a time.
#pragma once

#include <string>

// The path (components split at '/') with each component taken as the first of these that exists
// below the part already taken: as written (UTF-8); with its units U+EF80..U+EFFF as the bytes they
// stand for; when ignore_case, the folder's entry equal to it ignoring case (the smallest such
// name); and when none exists and it holds '\', its pieces between the '\': a run of them that
// exists as one name (the longest first) kept whole, the others taken each the same way, joined by
// '/'. Empty, "." and ".." components are kept as written. A component (or piece) that matches
// nothing is written in UTF-8 and clears *all_found; when ignore_case the walk stops there.
std::string walk_system_path(const std::u16string& path, bool ignore_case, bool* all_found);
