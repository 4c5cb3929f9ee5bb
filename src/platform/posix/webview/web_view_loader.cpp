// The runtime's side of the web view plugin: the parent window is remembered until the plugin is
// open, then handed to it, and every later change goes straight through.
#include "platform/posix/webview/web_view_qt.h"

#include <QApplication>

#include "platform/posix/system/runtime_plugin.h"
#include "platform/posix/webview/web_view_plugin.h"

namespace {

QWindow* g_parent = nullptr;
WebViewSetParentEntry g_set_parent = nullptr;  // non-null once the plugin is open

}  // namespace

void qt_web_views_set_parent(QWindow* window) {
    g_parent = window;
    if (g_set_parent) g_set_parent(window);
}

std::unique_ptr<WebView> make_qt_web_view(WebViewKind kind, WebViewListener* listener) {
    // The engine needs the widgets application; without one the plugin is not even opened.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto make = reinterpret_cast<WebViewMakeEntry>(runtime_plugin_symbol(QUOREL_WEB_VIEW_PLUGIN, QUOREL_WEB_VIEW_MAKE));
    auto set_parent =
        reinterpret_cast<WebViewSetParentEntry>(runtime_plugin_symbol(QUOREL_WEB_VIEW_PLUGIN, QUOREL_WEB_VIEW_SET_PARENT));
    if (!make || !set_parent) return nullptr;
    if (!g_set_parent) {
        g_set_parent = set_parent;
        g_set_parent(g_parent);
    }
    return std::unique_ptr<WebView>(make(static_cast<int>(kind), listener));
}
