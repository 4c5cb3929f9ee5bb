// Path texts: the questions about paths that need no file system.
//
// Inside the runtime a path is UTF-16 text with '/' as separator; a UNC path keeps its two leading
// backslashes. These helpers keep no state and may run on any thread.
#pragma once

#include <cstddef>
#include <string>

// Every '\' turned into '/', except the first two characters when the path starts with two '\'.
std::u16string path_to_forward_slashes(const std::u16string& path);
// Every '/' turned into '\'.
std::u16string path_to_backslashes(const std::u16string& path);
// Position of the last '.' when no '/' follows it; npos otherwise and for an empty path.
size_t path_extension(const std::u16string& path);
// The extension from its '.' (path_extension) with 'A'..'Z' lowered; empty when there is none.
std::u16string path_lower_extension(const std::u16string& path);
// Forward-slash copy without one trailing '/'.
std::u16string path_without_trailing_slash(const std::u16string& path);
// The text before the last '/' when that '/' is past position 0; "." otherwise.
std::u16string path_directory(const std::u16string& path);
// The text after the last '/' when that '/' is past position 0; the whole path otherwise.
std::u16string path_file_name(const std::u16string& path);
// True when the text starts with "http://", "https://", "ftp://" or "file://" (exact case).
bool is_url(const std::u16string& text);
// Matches a file name against a pattern of the same folder: the folder parts must be equal; then
// '*' matches any run (backtracking to the last star only), '?' any one character but '.', and any
// other character itself ignoring case. At the end of the name a '.' followed by '*' matches
// nothing too (Windows' rule), so "*.*" matches a name without a dot.
bool wildcard_match(const std::u16string& pattern, const std::u16string& name);
// A file name as the system gives it (any bytes but NUL) as UTF-16 text that keeps every byte: the
// well-formed UTF-8 sequences decoded, and each byte outside them as the unit U+EF00 + byte
// (U+EF80..U+EFFF, units of the private use area). A name in UTF-8 reads as utf8_string_to_wide
// reads it, except that a leading byte-order mark is kept.
std::u16string file_name_from_system(const std::string& bytes);
// True when the text holds a unit U+EF80..U+EFFF, which may stand for a byte of a name.
bool has_file_name_bytes(const std::u16string& text);
// The bytes such a unit stands for put back: U+EF80..U+EFFF as the single bytes 0x80..0xFF, every
// other unit in UTF-8. file_name_from_system's counterpart for a name that is not UTF-8.
std::string file_name_to_system(const std::u16string& text);
// Copy with 'A'..'Z' turned into 'a'..'z'; every other unit unchanged.
std::u16string wstring_to_lower(const std::u16string& text);
