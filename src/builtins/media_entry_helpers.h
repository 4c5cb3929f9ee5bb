// Entry-list pieces the movie, page and window classes share: the playing/stopped constants, the six
// transport methods and the three mouse methods. Each class passes its own natives; a null native
// declares the method unbound.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// The natives of length, play, rewind, stop, tell and seek(uint32); lengths and positions are
// milliseconds.
struct TransportNatives {
    void* length = nullptr;
    void* play = nullptr;
    void* rewind = nullptr;
    void* stop = nullptr;
    void* tell = nullptr;
    void* seek = nullptr;
};

// The natives of mouse_down, mouse_up and mouse_move (x, y, button).
struct MouseNatives {
    void* down = nullptr;
    void* up = nullptr;
    void* move = nullptr;
};

// The constants "playing" (1) and "stopped" (2) of every class that plays something.
void add_state_constants(std::vector<BuiltinEntry>& list);
// The six transport methods, in the order length, play, rewind, stop, tell, seek.
void add_transport_methods(std::vector<BuiltinEntry>& list, const TransportNatives& natives);
// The mouse methods forwarded to a hosted page or movie, in the order down, up, move.
void add_mouse_methods(std::vector<BuiltinEntry>& list, const MouseNatives& natives);
