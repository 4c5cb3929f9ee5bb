// IO: the program's global file-system object. Scripts reach its methods through these exports; the
// object carries no state and every export ignores it.
//
// Paths from scripts may use '/' or '\'; results use '/'. A null or empty name answers false, -1, 0
// or null as listed. Names that do not exist as written are looked up without regard to letter
// case (the file system keeps case, the scripts were written for one that does not). Nothing here
// changes the process's working folder: folders are listed by path, so worker threads resolving
// relative paths never race with a listing. Messages go to the log at WARN. Main thread.
#pragma once

#include <cstdint>

#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct IO;

extern "C" {
// Opens an http/https address, or an existing document that is not a program, with the desktop's
// handler: 0 when handed over, -1 otherwise (with a message; none for an empty name). Programs,
// folders and other address schemes are refused; arguments are never passed on.
int32_t open__i__PZ2IOPZ6string(IO* io, string* file);
int32_t open__i__PZ2IOPZ6stringPZ6string(IO* io, string* file, string* arguments);
int32_t open_minimized__i__PZ2IOPZ6stringPZ6string(IO* io, string* file, string* arguments);

// True when the file or folder exists; a missing name logs "io.file_exists failed, filename '…' not found.".
bool file_exists__b__PZ2IOPZ6string(IO* io, string* name);
// Removes a file; the system's reason is logged on failure.
bool file_delete__b__PZ2IOPZ6string(IO* io, string* name);
// The MD5 digest of the file's bytes (read afresh through the file cache) as 32 upper-case hex
// digits; null when the file cannot be read.
string* file_md5__PZ6string__PZ2IOPZ6string(IO* io, string* name);
// Copies in 8 KiB blocks after making the destination's folders; a missing source leaves the
// destination alone. True when every byte was written.
bool file_copy__b__PZ2IOPZ6stringPZ6string(IO* io, string* from, string* to);
// Renames after making the new name's folders.
bool file_rename__b__PZ2IOPZ6stringPZ6string(IO* io, string* from, string* to);
// Access, creation (birth when the file system records it, else status change) and modification
// times as local datetimes; 0 when the file cannot be examined.
int64_t file_atime__Z8datetime__PZ2IOPZ6string(IO* io, string* name);
int64_t file_ctime__Z8datetime__PZ2IOPZ6string(IO* io, string* name);
int64_t file_mtime__Z8datetime__PZ2IOPZ6string(IO* io, string* name);
// The size in bytes (64 bits); -1 when the file cannot be examined.
int64_t file_size__x__PZ2IOPZ6string(IO* io, string* name);

bool is_dir__b__PZ2IOPZ6string(IO* io, string* name);
bool is_file__b__PZ2IOPZ6string(IO* io, string* name);
bool is_executable__b__PZ2IOPZ6string(IO* io, string* name);
bool is_readable__b__PZ2IOPZ6string(IO* io, string* name);
bool is_writable__b__PZ2IOPZ6string(IO* io, string* name);
bool is_writeable__b__PZ2IOPZ6string(IO* io, string* name);
bool is_url__b__PZ2IOPZ6string(IO* io, string* text);
// True when the name is a symbolic link itself (whatever it points at, or when it points nowhere);
// a trailing '/' is not followed. Lets a script that removes a folder tree remove a link as a link.
bool is_link__b__PZ2IOPZ6string(IO* io, string* name);

// Makes the folder and every folder before it; true only when the folder exists afterwards.
bool mkdir__b__PZ2IOPZ6string(IO* io, string* path);
bool make_directory__b__PZ2IOPZ6string(IO* io, string* path);
// Removes an empty folder.
bool rmdir__b__PZ2IOPZ6string(IO* io, string* path);
bool directory_delete__b__PZ2IOPZ6string(IO* io, string* path);
bool remove_directory__b__PZ2IOPZ6string(IO* io, string* path);

// The bare names of the regular files of the pattern's folder that match the pattern ('*', '?',
// letters without regard to case), sorted; null when none.
MAP* get_files__PA_PZ6string__PZ2IOPZ6string(IO* io, string* pattern);
// The same for sub-folders (never names starting with '.') and resource packages (".qrl" files).
MAP* get_directories__PA_PZ6string__PZ2IOPZ6string(IO* io, string* pattern);
// The files (full paths) and the location holding the sub-folders of a user library:
// "FOLDERID_DocumentsLibrary", "FOLDERID_MusicLibrary", "FOLDERID_PicturesLibrary",
// "FOLDERID_VideosLibrary" (the user's folders of those kinds) or "FOLDERID_RecordedTVLibrary"
// (none on this platform). Another name logs "unknown library '…'." and gives null.
MAP* get_files_from_library__PA_PZ6string__PZ2IOPZ6string(IO* io, string* library);
MAP* get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(IO* io, string* library);

// The modal open and save dialogs (title, path, filter): the filter text is line pairs, a
// description line then its ';'-separated pattern line, each line ended by a newline (a missing
// last newline is forgiven). The path, with either slash, preselects a file (or opens a folder).
// open_dialog takes only an existing file; save_as_dialog asks before an existing file is replaced.
// The chosen path with '/', or null on cancel and where no dialog can be shown (no display, the
// null renderer). The working folder is left as it is.
string* open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO* io, string* title, string* path, string* filter);
string* save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO* io, string* title, string* path,
                                                                    string* filter);

// Drops the name from the runtime's five asset caches.
void file_cache_remove__v__PZ2IOPZ6string(IO* io, string* name);

// Drives: "C:/" and on, one letter per mounted volume in mount order (see platform/files/drives.h).
// all_drives lists those whose volume answers, removable_drives the removable ones among them,
// cdrom_drives the optical drives (mounted or not); null when none.
MAP* all_drives__PA_PZ6string__PZ2IO(IO* io);
MAP* removable_drives__PA_PZ6string__PZ2IO(IO* io);
MAP* cdrom_drives__PA_PZ6string__PZ2IO(IO* io);
// Ejecting is not offered to scripts here: -1 for every drive (nothing is touched).
int32_t drive_unmount__i__PZ2IOPZ6string(IO* io, string* drive);

// Module resources: each export opens the module file for its resources only (see
// io_resources.h), answers and closes it again. Types and names are texts, "#<number>" for a
// numeric id. Null arguments are empty texts; a missing module, type or name gives null (the empty
// array or text). A file that cannot be opened is logged once.
// The types and the names of one type in the module's order.
MAP* enum_resource_types__PA_PZ6string__PZ2IOPZ6string(IO* io, const string* path);
MAP* enum_resource_names__PA_PZ6string__PZ2IOPZ6stringPZ6string(IO* io, const string* path, const string* type);
// The resource's bytes as UTF-8 text, as UTF-16 units (a leading byte-order mark dropped, swapped
// text swapped back) and in Base64.
string* load_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO* io, const string* path, const string* type,
                                                                   const string* name);
string* load_unicode_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO* io, const string* path,
                                                                           const string* type, const string* name);
string* load_binary_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(IO* io, const string* path,
                                                                          const string* type, const string* name);

// Printers of the printing system (names in UTF-8 there).
// Sends the text's UTF-8 bytes unconverted as one job "My Document"; true when the whole job went
// out. An empty or unknown printer name gives false.
bool print_string__b__PZ2IOPZ6stringPZ6string(IO* io, string* printer, string* text);
// The default printer's name; without one (or without printing system) logs
// "GetDefaultPrinterW failed." and gives null.
string* default_printer__PZ6string__PZ2IO(IO* io);
// The printers' names in the printing system's order; null when none.
MAP* enum_printers__PA_PZ6string__PZ2IO(IO* io);
// One of the fixed state answers (printer_status_text in platform/system/printers.h): printer
// conditions "PRINTER_STATUS_…", job conditions "JOB_STATUS_…", else "Ready". Null for an empty or
// unknown printer, and when the state cannot be read (logged "GetPrinter failed with error …").
string* printer_status__PZ6string__PZ2IOPZ6string(IO* io, string* printer);
// The version of a file's version resource; files here have none: the empty text.
string* file_version__PZ6string__PZ2IOPZ6string(IO* io, string* file);
}
