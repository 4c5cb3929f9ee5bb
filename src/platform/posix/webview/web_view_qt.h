// Web views over QtWebEngine: the factory the runtime installs with set_web_view_factory.
#pragma once

#include <memory>

#include "platform/window/web_view.h"

// A new view of the kind reporting to the listener; null without a GUI application object.
std::unique_ptr<WebView> make_qt_web_view(WebViewKind kind, WebViewListener* listener);

class QWindow;

// The main window's toolkit window, which child views sit in, or null when it goes: live child views
// are moved into the new parent (or out of the old one, hidden) at once.
void qt_web_views_set_parent(QWindow* window);

// The folder under which each view keeps its own profile (cache and local storage); each view uses
// a subfolder of its own and removes it when it is destroyed.
std::string web_view_storage_root();
