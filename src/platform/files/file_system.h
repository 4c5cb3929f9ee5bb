// File-system helpers on UTF-16 paths.
//
// Paths may use '/' or '\' as separator; the helpers ask the system by system_path, which keeps a
// '\' that is part of an existing name. They keep no state and may run on any thread, except
// set_private_file_creation (the main thread's, it remembers the mask it replaced). Failures answer
// false, -1 or the empty text; only full_path logs ("conversion to a fullpath failed.", level 7).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One bit of the stat mode of the path (without one trailing '/'): a directory, a regular file, the
// owner's execute, read or write permission. False for an empty path or when stat fails.
bool path_is_directory(const std::u16string& path);
bool path_is_regular_file(const std::u16string& path);
bool path_is_executable(const std::u16string& path);
bool path_is_readable(const std::u16string& path);
bool path_is_writable(const std::u16string& path);

// The modification time of a regular file in seconds since 1970 (UTC); -1 when there is no such file.
int64_t file_modification_time(const std::u16string& path);
// Sets the access and modification times of the file to seconds since 1970 (UTC); false on failure.
bool set_file_times(const std::u16string& path, int64_t seconds);

// Creates every folder before each '/' of the path (not the last component). True when all of them
// exist afterwards; false for an empty path or at the first folder that cannot be made.
bool make_parent_directories(const std::u16string& path);
// make_parent_directories, then the path itself as a folder; true when the folder exists afterwards
// (made now or before).
bool make_directory_path(const std::u16string& path);

// Writes count bytes as the whole content of the file at the path, creating it when absent (with
// the mode the process's creation mask leaves of 0666). A symbolic link at the path is replaced, not
// written through: the bytes go to a new file in the link's folder that is then renamed over the
// link, so the file the link named is untouched. Any other file is truncated and written in place,
// keeping its mode, owner and other names. False when a step fails (a failed replacement leaves the
// link as it was).
bool write_whole_file(const std::u16string& path, const void* bytes, size_t count);

// Makes a new file at the path holding count bytes, private to its user (0600 whatever the creation
// mask), only when nothing is at the path yet. The bytes are written and flushed under a temporary
// name in the same folder, which is then linked in place in one step: another process sees either
// no file or the whole file, and of several processes creating the same path at once exactly one
// succeeds. False when something (a file, a folder, a link) is already at the path or a step fails;
// the temporary file is never left behind.
bool create_private_file(const std::u16string& path, const void* bytes, size_t count);

// Copies the bytes of one file to another (created, or truncated when it exists) and gives the copy
// the source's permission bits, so a file private to its owner stays private. False when a step
// fails.
bool copy_file_keeping_mode(const std::u16string& from, const std::u16string& to);

// The files and folders the process creates from now on are private to its user (folders 0700,
// files 0600) when on: the process's creation mask takes every group and other bit. Off gives back
// the mask the process had before it was made private. Process-wide, for every thread; called on
// the main thread.
void set_private_file_creation(bool on);

// The absolute form of the path with "." and ".." resolved lexically, in forward slashes (a '\' or
// byte of an existing name kept, as file_name_from_system gives it); the empty text (after logging)
// when none can be formed.
std::u16string full_path(const std::u16string& path);
// The path unchanged: this platform has no short names.
std::u16string short_path(const std::u16string& path);

// Makes the path the working folder; 0 on success, -1 on failure.
int set_current_directory(const std::u16string& path);

// True when root (UTF-8) is a mount point that answers (the root of a mounted volume).
bool volume_is_mounted(const char* root);

// Ejects the drive named by a letter. Drives are mount points on this platform and have no letters:
// a text that does not start with a letter, and every letter, give -1 without touching any device.
int drive_eject(const char* drive);
// The device instance of a removable storage interface with the number; 0 (none) on this platform.
uint32_t removable_device_number_matches(uint32_t device_number, uint32_t drive_type, const char* dos_device_name);
