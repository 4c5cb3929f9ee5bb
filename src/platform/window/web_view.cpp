// The process's web view factory and the parent of child views; both are set at start-up on the
// main thread.
#include "platform/window/web_view.h"

namespace {

WebViewFactory g_factory = nullptr;
void* g_parent = nullptr;

}  // namespace

void set_web_view_factory(WebViewFactory factory) { g_factory = factory; }

std::unique_ptr<WebView> create_web_view(WebViewKind kind, WebViewListener* listener) {
    if (!g_factory) return nullptr;
    return g_factory(kind, listener);
}

void set_web_view_parent(void* toolkit_window) { g_parent = toolkit_window; }

void* web_view_parent() { return g_parent; }
