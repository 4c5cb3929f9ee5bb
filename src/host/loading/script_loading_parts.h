// What the loader's sources share (see host/loading/script_loading.h).
#pragma once

#include <string>

class Layer;

// Declares into the layer being loaded the object header's members and the names every script
// has: "system", "io", "window", then
// (after the PROGRAM object was initialised and the SERVICE_MANAGER object given the layer's
// manager, unless the PROGRAM object is bound to a live layer already: a module loaded beside the
// program's own) "program" and "servicemanager", the constant "pi" and the 21 platform flags as bool
// globals, each bound by name to the runtime context's object or flag byte.
void declare_predefined_names(Layer& layer);

// Reads a script or include file whole through the file cache; false when it cannot be read. A URL
// is refused with "Cannot load '%ls': only local script files can be loaded" (level 8).
bool read_script_file(const std::u16string& path, std::string& bytes);

// Whether the last load wrote the compile option's bitcode file.
bool last_load_wrote_program();
