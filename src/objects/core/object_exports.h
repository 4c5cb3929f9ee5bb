// The exports of the script class `object`: construction and identity, names, the object's place in
// its layer's tree, the keyboard focus and the tree queries.
//
// Invariant: an object only ever meets the tree of the layer in its header; objects of different
// layers are never linked (add, set_parent and remove(child) refuse with a warning). Every export
// accepts null objects and objects without a layer and then does nothing or answers null, "(null)"
// or a null array. All of it runs on the main thread.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "support/values/map_support.h"
#include "support/core/object.h"
#include "support/values/string_utils.h"
#include "support/values/var_utils.h"
#include "support/geometry/vector_types.h"

class Layer;
class Types;

// The header every built-in constructor begins with: unnamed, the calling thread's current layer,
// type unknown (-4).
void object_construct(object* obj);

// A script array (keys 0 .. n-1) of references to the objects, typed with the layer's registry as
// an array of object pointers; null when the list is empty.
MAP* object_reference_array(Layer* layer, const GcVector<object*>& objects);

// Gives the main window the foreground and the keyboard focus; installed by the window manager.
// Without one (no main window) the global grab_focus, clear_focus and lose_focus leave the window
// alone.
using MainWindowFocus = void (*)();
void set_main_window_focus(MainWindowFocus focus);


extern "C" {
void C1__v__PZ6object(object* self);
// The shared empty destructor, exported under the name of every class it serves: object,
// drag_n_drop_helper, IO, key, locale_info, process, PROGRAM, STATE, SYSTEM, TIMER, timer_oneshot,
// timer_periodic, TUNING, WINDOW, GEOMETRY, DATABASE, database_sqlite and xml_node.
void D1__v__PZ6object(object* self);
void D1__v__PZ18drag_n_drop_helper(object* self);
void D1__v__PZ2IO(object* self);
void D1__v__PZ3key(object* self);
void D1__v__PZ11locale_info(object* self);
void D1__v__PZ7process(object* self);
void D1__v__PZ7PROGRAM(object* self);
void D1__v__PZ5STATE(object* self);
void D1__v__PZ6SYSTEM(object* self);
void D1__v__PZ5TIMER(object* self);
void D1__v__PZ13timer_oneshot(object* self);
void D1__v__PZ14timer_periodic(object* self);
void D1__v__PZ6TUNING(object* self);
void D1__v__PZ6WINDOW(object* self);
void D1__v__PZ8GEOMETRY(object* self);
void D1__v__PZ8DATABASE(object* self);
void D1__v__PZ15database_sqlite(object* self);
void D1__v__PZ8xml_node(object* self);
// Constructors of classes whose members start empty: the header, then null members.
void C1__v__PZ18drag_n_drop_helper(object* self);
void C1__v__PZ2IO(object* self);
void C1__v__PZ3key(object* self);
void C1__v__PZ7PROGRAM(object* self);
void set_ty__v__PZ6objecti(object* self, int32_t type);
string* typeof__PZ6string__PZ6object(object* self);
void rename__v__PZ6objectPZ6string(object* self, string* name);
void rename__v__PZ6objectPKc(object* self, const char* name);
string* nameof__PZ6string__PZ6object(object* self);
void delete__v__PZ6object(object* self);
// The checked conversion of a variant to a class reference, a map or an array, which generated code
// calls for every such conversion: the variant's payload when it holds a value of exactly that type
// or an object whose class is that class or derives from it (asked of the registry of the thread's
// current layer); null otherwise (a null variant, a number, a string, an object of another class).
void* var_as__Pv__PZ3vari(const VAR* v, int32_t type);

void Attach__v__PZ6objectPZ6object(object* parent, object* child);
void add__v__PZ6objectPZ6object(object* self, object* child);
void set_parent__v__PZ6objectPZ6object(object* self, object* parent);
void remove__v__PZ6objectPZ6object(object* self, object* child);
void remove__v__PZ6object(object* self);

object* parent__PZ6object__PZ6object(object* self);
object* child_first__PZ6object__PZ6object(object* self);
object* child_last__PZ6object__PZ6object(object* self);
object* sibling_first__PZ6object__PZ6object(object* self);
object* sibling_last__PZ6object__PZ6object(object* self);
object* sibling_next__PZ6object__PZ6object(object* self);
object* sibling_previous__PZ6object__PZ6object(object* self);

void bring_forward__v__PZ6object(object* self);
void send_backward__v__PZ6object(object* self);
void bring_to_front__v__PZ6object(object* self);
void send_to_back__v__PZ6object(object* self);

void grab_focus__v__PZ6object(object* self);
void grab_focus__v__v();
object* focus__PZ6object__v();
void clear_focus__v__v();
void lose_focus__v__v();

MAP* children__PA_PZ6object__PZ6object(object* self);
MAP* children_if_nameof__PA_PZ6object__PZ6objectPZ6string(object* self, string* name);
MAP* children_if_typeof__PA_PZ6object__PZ6objectPZ6string(object* self, string* type_name);
MAP* siblings__PA_PZ6object__PZ6object(object* self);
MAP* siblings_if_nameof__PA_PZ6object__PZ6objectPZ6string(object* self, string* name);
MAP* siblings_if_typeof__PA_PZ6object__PZ6objectPZ6string(object* self, string* type_name);
// The objects of the current layer under the point (a vec2 travels as a pointer to the caller's
// copy), the front-most first; null when none or without a current layer.
MAP* hit__PA_PZ6object__Z4vec2(const vec2* point);
MAP* hit__PA_PZ6object__ff(float x, float y);
// The object's scalar members and aliases (bool, the integers, real32, real64, color, string) whose
// names begin with a lower-case letter, each as a new variant holding a copy of its value, keyed by
// name; the object's class first, then each base (a name found again in a base takes the base's
// value). Null for a null object, one outside a live layer or one whose type is not a class.
MAP* properties__PA_PZ3var__PZ6object(object* self);
}
