// The one place where the runtime's parts that must not know each other are connected.
//
// Lower parts (the collector front, the value code, the layer, the asset caches, the visual objects)
// expose hooks; wire_runtime() installs every answer in a fixed order when the library is loaded,
// before any exported function runs, and unwire_runtime() removes them in reverse order when it is
// unloaded. Start-up adds only what needs the application object (host/startup/startup_hooks.h).
#pragma once

// Makes the process's runtime context and installs every hook, in this order: the built-in library
// every new registry declares, the registry's type queries, the collector's layer operations, the
// global send's poster, the frame loop's wake for events posted from other threads, the audio back
// ends' event posters, the visual objects' hit test and pointer mapping, the main window's mouse
// capture and focus (through its registration), the process's asset caches and texture manager,
// the textures' mipmapping switch (the program's TUNING.use_mipmapping), the TUNING object's
// loader delays, the package writer's file reads, the model loaders' textures and the files models
// name beside themselves, the SYSTEM object's quit, the date names of the SYSTEM object's locale,
// the SYSTEM object the http requests take their proxy from, the text objects' SYSTEM object, and
// the layer object's loader, frame rate and window size.
void wire_runtime();
// Removes what wire_runtime installed, in reverse order.
void unwire_runtime();
