// The qrlfile natives over the package writer.
#include "objects/system/qrlfile_object.h"

#include <cstdarg>
#include <ctime>
#include <memory>

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "objects/core/object_exports.h"
#include "support/core/error_log.h"
#include "support/core/type_queries.h"
#include "support/packages/qrl.h"
#include "support/text/path_text.h"
#include "support/values/map_support.h"

namespace {

using PackageRef = std::shared_ptr<Qrl>;

Qrl* package_of(const qrlfile* self) {
    return self && self->package ? static_cast<PackageRef*>(self->package)->get() : nullptr;
}

// Gives back the object's hold on its package and forgets it.
void drop_package(qrlfile* self, bool close) {
    auto* ref = static_cast<PackageRef*>(self->package);
    self->package = nullptr;
    if (!ref) return;
    if (close && *ref) (*ref)->close();
    delete ref;
}

std::u16string text_of(const string* s) { return s ? string_to_wstring(s) : std::u16string(); }

}  // namespace

extern "C" {

void C1__v__PZ7qrlfile(qrlfile* self) {
    if (!self) return;
    object_construct(&self->base);
    self->filename = nullptr;
    self->key = nullptr;
    self->package = nullptr;
}

void D1__v__PZ7qrlfile(qrlfile* self) {
    if (self) drop_package(self, false);
}

void on_set_filename__v__PZ7qrlfile(qrlfile* self) {
    if (!self) return;
    drop_package(self, true);
    std::u16string name = text_of(self->filename);
    if (name.empty()) return;
    PackageRef package;
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(name);
    if (entry) entry->set_evictable(false);  // an open package reads from these bytes
    if (entry && entry->load()) {
        package = qrl_open_memory(name, entry->data(), entry->size(), true, entry);
        if (!package) log_printf(LOG_WARN, "'%ls' is not a resource package.", name.c_str());
    } else {
        package = new_qrl(name);
    }
    if (package) self->package = new PackageRef(std::move(package));
}

void add_file_source__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name) {
    Qrl* package = package_of(self);
    std::u16string text = text_of(name);
    if (package && !text.empty()) package->add_file_source(path_to_forward_slashes(text));
}

void add_resource__v__PZ7qrlfileiPZ6string(qrlfile* self, int32_t flags, const string* name) {
    std::u16string text = text_of(name);
    if (name) log_printf(LOG_INFO, "Adding %ls.", text.c_str());
    Qrl* package = package_of(self);
    if (package && !text.empty()) package->add_resource_from_file(flags, path_to_forward_slashes(text));
}

void add_resource_file__v__PZ7qrlfileiPZ6stringPZ6string(qrlfile* self, int32_t flags, const string* name,
                                                         const string* file) {
    std::u16string resource = text_of(name), path = text_of(file);
    if (name && file) log_printf(LOG_INFO, "Adding %ls (as %ls).", resource.c_str(), path.c_str());
    Qrl* package = package_of(self);
    if (!package || resource.empty() || path.empty()) return;
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(path);
    if (!entry || !entry->load()) {
        log_printf(LOG_WARN, "resource '%ls' not found.", path.c_str());
        return;
    }
    package->add_resource_data(flags, resource, entry->data(), entry->size(), entry->time());
}

void add_resource_string__v__PZ7qrlfileiPZ6stringPZ6string(qrlfile* self, int32_t flags, const string* name,
                                                           const string* text) {
    Qrl* package = package_of(self);
    std::u16string resource = text_of(name);
    if (!package || resource.empty()) return;
    std::string bytes = text ? string_to_utf8(text) : std::string();
    package->add_resource_data(flags, resource, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               static_cast<int64_t>(std::time(nullptr)));
}

void add_resource_from__v__PZ7qrlfileiPZ6object(qrlfile*, int32_t, object*) { log_printf(LOG_INFO, "not implemented"); }

void do_thumbnail__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name) {
    if (Qrl* package = package_of(self)) package->set_thumbnail(text_of(name));
}

void do_keyword__v__PZ7qrlfilePZ6string(qrlfile* self, const string* keyword) {
    Qrl* package = package_of(self);
    std::u16string text = text_of(keyword);
    if (package && !text.empty()) package->add_keyword(text);
}

void do_keywords__v__PZ7qrlfilePZ6stringz(int32_t count, qrlfile* self, const string* keyword, ...) {
    Qrl* package = package_of(self);
    va_list rest;
    va_start(rest, keyword);
    for (int32_t i = 1; i < count; ++i) {
        const string* next = i == 1 ? keyword : va_arg(rest, const string*);
        std::u16string text = text_of(next);
        if (package && !text.empty()) package->add_keyword(text);
    }
    va_end(rest);
}

void remove_resource__v__PZ7qrlfilePZ6string(qrlfile* self, const string* name) {
    Qrl* package = package_of(self);
    std::u16string text = text_of(name);
    if (package && !text.empty()) package->remove_resource(text);
}

void write__v__PZ7qrlfile(qrlfile* self) {
    Qrl* package = package_of(self);
    if (!package || !package->modified()) return;
    // A later read of the file must see what was written, not the copy cached before.
    if (package->write())
        if (AssetCaches* caches = process_asset_caches()) caches->file_cache.remove(package->name());
}

void close__v__PZ7qrlfile(qrlfile* self) {
    if (self) drop_package(self, true);
}

MAP* manifest__PA_PZ6string__PZ7qrlfile(qrlfile* self) {
    Qrl* package = package_of(self);
    if (!package) return nullptr;
    MAP* result = nullptr;
    int32_t index = 0;
    for (const std::u16string& name : package->resource_names())
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&result, TYPE_STRING, index++)) = string_from_wstring(name);
    return result;
}

}  // extern "C"
