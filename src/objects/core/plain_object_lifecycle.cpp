// Construction and destruction of the plain object and system classes, and the destructors of the
// database and xml_node classes.
//
// Their destructors have nothing to do: the records own nothing the collector does not already
// reclaim: the strings and arrays in them are collected blocks, and what a running
// object has handed to the layer (a started timer, a watched program) is taken back by the layer
// when the object leaves it. (A database connection stays open until the script closes it.) One empty body serves them all; each class still has its own export.
#include "objects/core/drag_helper.h"
#include "objects/core/object_exports.h"

extern "C" {

void C1__v__PZ18drag_n_drop_helper(object* self) {
    if (!self) return;
    auto* helper = reinterpret_cast<drag_n_drop_helper*>(self);
    object_construct(&helper->base);
    helper->format = helper->contents = helper->drop_text = nullptr;
    helper->supported = false;
}

void C1__v__PZ2IO(object* self) {
    if (self) object_construct(self);
}

void C1__v__PZ3key(object* self) {
    if (self) object_construct(self);
}

void D1__v__PZ6object(object*) {}

#define QUOREL_EMPTY_DESTRUCTOR(name) void name(object*) __attribute__((alias("D1__v__PZ6object")));
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ18drag_n_drop_helper)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ2IO)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ3key)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ11locale_info)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ7process)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ7PROGRAM)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ5STATE)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ6SYSTEM)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ5TIMER)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ13timer_oneshot)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ14timer_periodic)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ6TUNING)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ6WINDOW)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ8GEOMETRY)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ8DATABASE)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ15database_sqlite)
QUOREL_EMPTY_DESTRUCTOR(D1__v__PZ8xml_node)
#undef QUOREL_EMPTY_DESTRUCTOR

}  // extern "C"
