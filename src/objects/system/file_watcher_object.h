// file_watcher: reports changes of watched files and folders to its scripts as on_path_changed
// (a folder's contents changed) and on_file_changed (a file changed, was renamed or removed), each
// with the path as it was added.
//
// The record is the object header only (the class declares no members, so scripts allocate no
// more): each object's watcher lives in a table beside it, made by the constructor and dropped by
// the destructor, which the collector runs once the object is unreachable. Main thread only.
#pragma once

#include "support/core/object.h"
#include "support/values/string_utils.h"

extern "C" {
void C1__v__PZ12file_watcher(object* self);
void D1__v__PZ12file_watcher(object* self);
// Starts or stops watching the path; a null or empty path, or one that cannot be watched, is
// ignored (a path that cannot be watched is logged).
void add_path__v__PZ12file_watcherPZ6string(object* self, string* path);
void remove_path__v__PZ12file_watcherPZ6string(object* self, string* path);
}
