// Process set-up that the web engine needs before the GUI application object exists and before its
// first page is made.
#pragma once

// Before the application object: the web engine shares OpenGL contexts with the toolkit, which must
// be asked for before the application exists. Safe to call more than once.
void web_engine_prepare_application();

// Before the first page: the engine's command line. No background traffic (updates, sync, safe
// browsing lists, first-run pages) and no GPU process; the engine's sandbox is switched off only
// when the process runs as root, where the engine refuses to start with it. Safe to call more than
// once; the environment the user set is kept and extended.
void web_engine_prepare_process();
