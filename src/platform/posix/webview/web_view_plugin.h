// The boundary between the runtime and its web view plugin (libquorel_webview.so, which holds
// web_view_qt.cpp and links the web engine): two C entry points, looked up by name when the first
// page is made.
#pragma once

#include "platform/window/web_view.h"

class QWindow;

#define QUOREL_WEB_VIEW_PLUGIN "libquorel_webview.so"

extern "C" {
// A new view of the kind (a WebViewKind) reporting to the listener, owned by the caller; null
// without a GUI application object.
using WebViewMakeEntry = WebView* (*)(int kind, WebViewListener* listener);
// Moves live child views into the window (or out of the old one when null).
using WebViewSetParentEntry = void (*)(QWindow* window);
}

#define QUOREL_WEB_VIEW_MAKE "quorel_web_view_make"
#define QUOREL_WEB_VIEW_SET_PARENT "quorel_web_view_set_parent"
