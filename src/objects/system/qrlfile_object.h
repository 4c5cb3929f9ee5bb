// The qrlfile script class: scripts build resource package files with it (name the file, add
// resources from files or strings, give thumbnails and keywords, remove, list, write, close).
//
// Invariant: `package` is null or a heap-held shared reference to the object's package that counts
// one hold on it (see support/packages/qrl.h); setting filename or close gives the hold back, so a
// package the object shares with the file cache or another object stays open for them. Destroying
// the object keeps the package open (its resources stay readable) and frees only the reference.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct qrlfile {
    object base;
    string* filename;
    string* key;    // kept for scripts; nothing reads it (no resource is ever encrypted)
    void* package;  // the hidden member `Qrl`
};

// The class's constants (manifest entry flags).
constexpr int32_t kQrlfileLoadNow = 0;
constexpr int32_t kQrlfileLoadOnDemand = 1;
constexpr int32_t kQrlfileLoadAlwaysOnDemand = 2;
constexpr int32_t kQrlfileLoadFirst = 0;
constexpr int32_t kQrlfileCompressed = 256;
constexpr int32_t kQrlfileEncrypted = 512;

extern "C" {
// The object header, then filename, key and package none.
void C1__v__PZ7qrlfile(qrlfile* self);
// Frees the reference; the package stays open.
void D1__v__PZ7qrlfile(qrlfile* self);
// After filename was assigned: gives back the old package; then opens the file as a package through
// the file cache (names prefixed with the file name), or starts an empty one when it does not load.
void on_set_filename__v__PZ7qrlfile(qrlfile* self);
void add_file_source__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name);
// Adds the file of that name (read now unless flags ask for on-demand loading).
void add_resource__v__PZ7qrlfileiPZ6string(qrlfile* self, int32_t flags, const string* name);
// Adds the bytes of file under name; logs "resource '<file>' not found." when it cannot be read.
void add_resource_file__v__PZ7qrlfileiPZ6stringPZ6string(qrlfile* self, int32_t flags, const string* name,
                                                         const string* file);
// Adds the UTF-8 bytes of text under name, stamped now; a missing text adds an empty resource.
void add_resource_string__v__PZ7qrlfileiPZ6stringPZ6string(qrlfile* self, int32_t flags, const string* name,
                                                           const string* text);
// Logs "not implemented".
void add_resource_from__v__PZ7qrlfileiPZ6object(qrlfile* self, int32_t flags, object* source);
void do_thumbnail__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name);
void do_keyword__v__PZ7qrlfilePZ6string(qrlfile* self, const string* keyword);
// count: the number of arguments, the object included.
void do_keywords__v__PZ7qrlfilePZ6stringz(int32_t count, qrlfile* self, const string* keyword, ...);
void remove_resource__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name);
// Writes the package file when changed; the file cache then forgets its old copy of the file.
void write__v__PZ7qrlfile(qrlfile* self);
// Gives back the package; later calls do nothing until filename is set again.
void close__v__PZ7qrlfile(qrlfile* self);
// The resource names in key order; null without a package or when it is empty.
MAP* manifest__PA_PZ6string__PZ7qrlfile(qrlfile* self);
}
