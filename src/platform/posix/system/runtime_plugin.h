// Parts of the runtime that bring large libraries with them (the web engine, say) are built as
// plugins beside libquorel and opened only when a program first uses them, so that a program that
// never does pays nothing for them at start-up.
//
// Invariant: a plugin is opened at most once per process and stays open until exit; a plugin that
// failed to open is not tried again and its failure is logged once.
#pragma once

// The address of the symbol in the plugin file (a bare file name such as "libquorel_webview.so",
// looked for in the folder that holds libquorel itself, never on a search path), opening the plugin
// on first use; null when the plugin cannot be opened or lacks the symbol. Main thread only.
void* runtime_plugin_symbol(const char* plugin_file, const char* symbol);
