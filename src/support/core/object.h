// The header every script object begins with, whatever its class.
//
// Compiled code, the collector front and every built-in class read these three fields at these
// offsets: name id (-1 when unnamed), owning layer (null for objects made outside any layer) and the
// script type id of the object's class (-4 until set_ty stores it): a built-in class's fixed id
// (builtin_class_ids.h) or the id the registry gave a script class.
#pragma once

#include <cstdint>

#include "support/core/builtin_class_ids.h"

class Layer;

struct object {
    int32_t NAMEREF;
    Layer* LAYER;
    int32_t type;
};

static_assert(sizeof(object) == 24, "object header layout is shared with compiled code");
