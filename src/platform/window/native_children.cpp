// The installed child-window and menu operations.
#include "platform/window/native_children.h"

#include <cassert>

namespace {

NativeChildOps g_ops{};
// Tells the all-null initial table from an installed one.
bool g_installed = false;

}  // namespace

void set_native_child_ops(const NativeChildOps& ops) {
    assert(ops.create && ops.destroy && ops.move && ops.show && ops.show_picture && ops.popup_menu &&
           ops.system_window);
    g_ops = ops;
    g_installed = true;
}

// Points at g_ops itself, so a later install also changes what earlier callers hold.
const NativeChildOps* native_child_ops() { return g_installed ? &g_ops : nullptr; }
