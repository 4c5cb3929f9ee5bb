// Entry-list pieces shared by the movie, page and window classes.
#include "builtins/media_entry_helpers.h"

#include "builtins/entry_builders.h"

void add_state_constants(std::vector<BuiltinEntry>& list) {
    list.push_back(entry_int_constant("playing", 1));
    list.push_back(entry_int_constant("stopped", 2));
}

void add_transport_methods(std::vector<BuiltinEntry>& list, const TransportNatives& natives) {
    list.push_back(entry_method("length", "uint32", "", natives.length));
    list.push_back(entry_method("play", "void", "", natives.play));
    list.push_back(entry_method("rewind", "void", "", natives.rewind));
    list.push_back(entry_method("stop", "void", "", natives.stop));
    list.push_back(entry_method("tell", "uint32", "", natives.tell));
    list.push_back(entry_method("seek", "void", "uint32", natives.seek));
}

void add_mouse_methods(std::vector<BuiltinEntry>& list, const MouseNatives& natives) {
    list.push_back(entry_method("mouse_down", "void", "int32 int32 int32", natives.down));
    list.push_back(entry_method("mouse_up", "void", "int32 int32 int32", natives.up));
    list.push_back(entry_method("mouse_move", "void", "int32 int32 int32", natives.move));
}
