// IO exports that list folders: get_files and get_directories by pattern, and the user libraries.
//
// Folders are read by path (opendir on the folder the pattern names), never by making them the
// working folder, so that threads resolving relative paths meanwhile are not disturbed. Entries come
// sorted by name in code-unit order (the system's listing order is arbitrary). The open resource
// packages are listed after the disk: their entries (files) or their folders that match the pattern
// and that the disk did not already give, oldest package first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "objects/io/io_object.h"
#include "objects/io/io_paths.h"
#include "platform/files/caseless_path.h"
#include "platform/files/known_folders.h"
#include "platform/files/system_path.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"
#include "support/text/path_text.h"
#include "support/values/string_arrays.h"

namespace {

enum class EntryKind { FILE, FOLDER, OTHER };

struct FolderEntry {
    std::u16string name;
    EntryKind kind;
};

// The kind of an entry, following symbolic links; devices, pipes and sockets are OTHER. A link that
// points nowhere is a FILE, as Windows lists a link whatever its target, so that it can be deleted.
// The listing's own type answers for all but links and file systems that give none: a walk of a
// large library would otherwise stat every file once per listing.
EntryKind entry_kind(int folder_fd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG: return EntryKind::FILE;
        case DT_DIR: return EntryKind::FOLDER;
        case DT_LNK:
        case DT_UNKNOWN: break;
        default: return EntryKind::OTHER;
    }
    const char* name = entry.d_name;
    struct stat info;
    if (fstatat(folder_fd, name, &info, 0) != 0) {
        bool link = fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        return link ? EntryKind::FILE : EntryKind::OTHER;
    }
    if (S_ISDIR(info.st_mode)) return EntryKind::FOLDER;
    return S_ISREG(info.st_mode) ? EntryKind::FILE : EntryKind::OTHER;
}

// The entries of a folder (without "." and ".."), sorted by name; none when it cannot be read. Names
// keep every byte (file_name_from_system), so that each opens again under the name listed.
std::vector<FolderEntry> list_folder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return entries;
    while (dirent* e = readdir(dir.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        entries.push_back({file_name_from_system(e->d_name), entry_kind(dirfd(dir.get()), *e)});
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// The folder a pattern names, as the system finds it (letter case forgiven).
std::string pattern_folder(const std::u16string& folder) {
    std::string written = native_path(folder);
    struct stat info;
    if (stat(written.c_str(), &info) == 0) return written;
    std::u16string found = find_path_ignoring_case(folder);
    return found.empty() ? written : system_path(found);
}

bool is_package_file(const std::u16string& name) {
    size_t dot = path_extension(name);
    return dot != std::u16string::npos && wstring_to_lower(name.substr(dot)) == u".qrl";
}

enum class PackagePart { ENTRIES, FOLDERS };

// The bare names of the pattern's folder that match it and that the filter keeps, then those of the
// open packages' entries or folders that match it and were not on the disk. Package names are in key
// form (lower case, forward slashes), so the pattern is matched in that form too.
template <typename Keep>
MAP* matching_names(const string* pattern_text, Keep keep, PackagePart part) {
    if (string_is_empty(pattern_text)) return nullptr;
    std::u16string written = string_to_wstring(pattern_text);
    std::u16string pattern = path_to_forward_slashes(written);
    std::u16string folder = path_directory(pattern);
    // The folder is looked up as written (a '\' in an existing folder's name is part of it); the
    // separators turn one unit into one, so it is the same stretch of the text.
    size_t last_slash = pattern.rfind(u'/');
    bool in_folder = last_slash != std::u16string::npos && last_slash > 0;
    std::u16string written_folder = in_folder ? written.substr(0, folder.size()) : folder;
    std::vector<std::u16string> names, seen;
    for (const FolderEntry& e : list_folder(pattern_folder(written_folder))) {
        if (!keep(e)) continue;
        std::u16string full = folder + u"/" + e.name;
        seen.push_back(normalize_resource_path(full));
        if (wildcard_match(pattern, full)) names.push_back(e.name);
    }
    std::u16string key_pattern = normalize_resource_path(pattern);
    for (const std::shared_ptr<Qrl>& package : qrl_open_packages()) {
        for (const std::u16string& name : part == PackagePart::ENTRIES ? package->resource_names() : package->folders()) {
            if (!wildcard_match(key_pattern, name) || std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            names.push_back(path_file_name(name));
        }
    }
    return string_array_from(names);
}

// The user folder standing in for a library; empty for a library this platform has no folder for.
// Unknown names are reported and give false.
bool library_folder(const string* library, std::u16string* folder) {
    struct Library {
        const char16_t* name;
        int folder_code;  // special_folder_path code, -1 none
    };
    static const Library kLibraries[] = {
        {u"FOLDERID_DocumentsLibrary", 1}, {u"FOLDERID_MusicLibrary", 2}, {u"FOLDERID_PicturesLibrary", 4},
        {u"FOLDERID_VideosLibrary", 3},    {u"FOLDERID_RecordedTVLibrary", -1},
    };
    std::u16string name = string_to_wstring(library);
    for (const Library& l : kLibraries) {
        if (name != l.name) continue;
        *folder = l.folder_code < 0 ? std::u16string() : special_folder_path(l.folder_code);
        return true;
    }
    log_printf(LOG_WARN, "unknown library '%ls'.", name.c_str());
    return false;
}

}  // namespace

extern "C" {

MAP* get_files__PA_PZ6string__PZ2IOPZ6string(IO*, string* pattern) {
    return matching_names(pattern, [](const FolderEntry& e) { return e.kind == EntryKind::FILE; }, PackagePart::ENTRIES);
}

MAP* get_directories__PA_PZ6string__PZ2IOPZ6string(IO*, string* pattern) {
    return matching_names(pattern, [](const FolderEntry& e) {
        if (e.kind == EntryKind::FOLDER) return e.name[0] != u'.';
        return e.kind == EntryKind::FILE && is_package_file(e.name);
    }, PackagePart::FOLDERS);
}

MAP* get_files_from_library__PA_PZ6string__PZ2IOPZ6string(IO*, string* library) {
    std::u16string folder;
    if (!library_folder(library, &folder) || folder.empty()) return nullptr;
    std::vector<std::u16string> files;
    for (const FolderEntry& e : list_folder(native_path(folder)))
        if (e.kind != EntryKind::FOLDER) files.push_back(folder + u"/" + e.name);
    return string_array_from(files);
}

MAP* get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(IO*, string* library) {
    // A library here has one location, its user folder (the music library the XDG music folder): it is
    // the answer whenever it exists, whether it holds folders or only files.
    std::u16string folder;
    if (!library_folder(library, &folder) || folder.empty()) return nullptr;
    struct stat info {};
    if (stat(native_path(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    return string_array_from({folder});
}

}  // extern "C"
