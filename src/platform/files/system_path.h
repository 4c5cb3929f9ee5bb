// The bytes the system names a file by, for a path a script holds.
//
// Scripts hold paths as UTF-16 text and were written for Windows, where '\' separates folders. Here
// a file name is any bytes but '/' and NUL: '\' and bytes that are not UTF-8 can be part of a real
// name. Listings hand such names to scripts with those bytes as the units U+EF80..U+EFFF
// (file_name_from_system), and this is the way back. Keeps no state; any thread.
#pragma once

#include <string>

// The path as the system takes it. A path without '\' and without those units is its UTF-8 form.
// Otherwise, component by component, the first of these that exists is taken: the component as
// written (UTF-8), then with the units as the bytes they stand for; when neither exists, its '\'
// are read as separators (a run of pieces that exists as one name kept whole, each piece taken the
// same way) and a piece that does not exist either is written in UTF-8, as for a file to be made.
// So "a\b" names the file "a\b" when there is one and otherwise "a/b"; the exact name wins when
// both exist. A path starting with two '\' (a network share) keeps them and has its other '\' read
// as separators.
std::string system_path(const std::u16string& path);
