#include "objects/system/service_manager_object.h"

#include <atomic>
#include <new>

#include "platform/ipc/service_manager.h"
#include "support/core/layers.h"

namespace {

std::atomic<LayerReceivePoster> g_receive_poster{nullptr};

ServiceManager* bound(SERVICE_MANAGER* self) { return self ? self->service_manager.get() : nullptr; }

}  // namespace

void share_layer_service_manager(SERVICE_MANAGER* self, const std::shared_ptr<ServiceManager>& manager) {
    if (self) self->service_manager = manager;
}

void set_layer_receive_poster(LayerReceivePoster poster) { g_receive_poster.store(poster); }

extern "C" {

void discover__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self) {
    if (auto* manager = bound(self)) manager->discover(1000);
}

void discover__v__PZ15SERVICE_MANAGERi(SERVICE_MANAGER* self, int32_t ms) {
    if (auto* manager = bound(self)) manager->discover(ms);
}

uint32_t instance_count__j__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* service) {
    auto* manager = bound(self);
    return manager ? manager->instance_count(string_to_utf8(service)) : 0;
}

void register_service__v__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name) {
    if (auto* manager = bound(self)) manager->register_service(string_to_utf8(name));
}

void register_singleton__v__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name) {
    if (auto* manager = bound(self)) manager->register_singleton(string_to_utf8(name));
}

void register_singleton__v__PZ15SERVICE_MANAGERPZ6stringi(SERVICE_MANAGER* self, string* name, int32_t refused_exit_code) {
    if (auto* manager = bound(self)) manager->register_singleton(string_to_utf8(name), refused_exit_code);
}

bool holds_singleton__b__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name) {
    auto* manager = bound(self);
    return manager ? manager->holds_singleton(string_to_utf8(name)) : false;
}

bool send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string(SERVICE_MANAGER* self, string* service, string* text) {
    auto* manager = bound(self);
    return manager ? manager->send(string_to_utf8(service), string_to_utf8(text)) : false;
}

void C1__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self) {
    // The object's memory comes zeroed from the collector, not from a C++ constructor.
    if (self) new (&self->service_manager) std::shared_ptr<ServiceManager>();
}

void D1__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self) {
    if (!self) return;
    self->service_manager.reset();
    self->service_manager.~shared_ptr();
    new (&self->service_manager) std::shared_ptr<ServiceManager>();  // a second destructor call stays harmless
}

bool send__b__PZ6string(string* text) {
    LayerReceivePoster poster = g_receive_poster.load();
    Layers* registry = layers();
    if (!poster || !registry) return true;
    std::string utf8 = string_to_utf8(text);
    for (Layer* layer : registry->snapshot()) poster(layer, utf8);
    return true;
}

}  // extern "C"
