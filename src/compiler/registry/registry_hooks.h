// The registry's answers to the runtime's hooks: the type queries of the value code and the class
// finaliser of the collector front. The host installs them when it starts (set_type_queries,
// gc_set_layer_ops); each takes the layer whose registry answers (its types_of).
#pragma once

#include "support/core/type_queries.h"

struct object;
class Types;

// Type names, value-element map sizes and pointer types answered by the given layer's registry.
TypeQueries registry_type_queries();

// The native finaliser of the object's class or of its nearest base that has one; null when none
// (or no registry).
void* class_finalizer(const Types* registry, const object* obj);

// Runs class_finalizer's native on the object; for GcLayerOps::run_class_finalizer.
void run_class_finalizer(Layer* layer, object* obj);
