// Web views over QtWebEngine: the factory the runtime installs with set_web_view_factory. The views
// live in a plugin (see web_view_plugin.h) that is opened when the first view is made, so programs
// without pages never load the engine.
#pragma once

#include <memory>

#include "platform/window/web_view.h"

// A new view of the kind reporting to the listener; null without a GUI application object or when
// the plugin cannot be loaded (logged once).
std::unique_ptr<WebView> make_qt_web_view(WebViewKind kind, WebViewListener* listener);

class QWindow;

// The main window's toolkit window, which child views sit in, or null when it goes: live child views
// are moved into the new parent (or out of the old one, hidden) at once; views made later start in it.
void qt_web_views_set_parent(QWindow* window);
