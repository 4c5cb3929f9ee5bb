// SERVICE_MANAGER: the script-visible face of a layer's service manager, and the global send that
// loops a text back to the program's own layers.
//
// The object holds one shared reference to a ServiceManager; the layer holds the other, so the
// manager lives as long as either. The reference is empty from construction until the program start
// binds it and again after the destructor; every method of an unbound object does nothing and
// answers false or 0. Script strings are converted to UTF-8 for the protocol; null is the empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/core/object.h"
#include "support/values/string_utils.h"

class ServiceManager;

struct SERVICE_MANAGER {
    object base;
    std::shared_ptr<ServiceManager> service_manager;
};

// Replaces the object's reference with a copy of the given one (releasing the old); null unbinds.
void share_layer_service_manager(SERVICE_MANAGER* self, const std::shared_ptr<ServiceManager>& manager);

// How the global send hands a text to one layer as an untargeted on_receive event. The layer installs
// it; until then the global send reaches no layer (and still answers true).
using LayerReceivePoster = void (*)(Layer* layer, const std::string& utf8);
void set_layer_receive_poster(LayerReceivePoster poster);

extern "C" {
void discover__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self);
void discover__v__PZ15SERVICE_MANAGERi(SERVICE_MANAGER* self, int32_t ms);
uint32_t instance_count__j__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* service);
void register_service__v__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name);
void register_singleton__v__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name);
void register_singleton__v__PZ15SERVICE_MANAGERPZ6stringi(SERVICE_MANAGER* self, string* name, int32_t refused_exit_code);
bool holds_singleton__b__PZ15SERVICE_MANAGERPZ6string(SERVICE_MANAGER* self, string* name);
bool send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string(SERVICE_MANAGER* self, string* service, string* text);
void C1__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self);
void D1__v__PZ15SERVICE_MANAGER(SERVICE_MANAGER* self);
// Delivers the text to every layer of the own process, the caller's included; always true.
bool send__b__PZ6string(string* text);
}
