// native_menu_item and native_menu: a pop-up menu built from the object's children when a script
// makes it visible. Menu items become commands numbered in the order met (depth first, across
// submenus, from 1); menus inside become submenus; other children are skipped.
#include <vector>

#include "objects/nativewin/native_window_object.h"
#include "objects/visual/visual_objects.h"
#include "platform/window/native_children.h"
#include "support/core/gc_containers.h"

namespace {

bool is_kind(Layer* layer, const object* obj, int32_t class_id) {
    return obj && layer->is_kind_of(class_id, obj->type);
}

// Appends the menu entries of parent's children; every command's item goes to items, its identifier
// being the list's new length.
void fill(Layer* layer, object* parent, std::vector<PopupMenuEntry>& entries, GcVector<object*>& items) {
    for (object* child = layer->tree_child_first(parent); child; child = layer->tree_sibling_next(child)) {
        if (!is_kind(layer, child, TYPE_NATIVE_MENU_ITEM)) continue;
        const auto* item = reinterpret_cast<const native_menu_item*>(child);
        PopupMenuEntry entry;
        entry.text = item->text ? string_to_wstring(item->text) : std::u16string();
        entry.checked = item->checked;
        entry.disabled = item->disabled;
        if (is_kind(layer, child, TYPE_NATIVE_MENU)) {
            entry.submenu = true;
            fill(layer, child, entry.entries, items);
        } else {
            items.push_back(child);
            entry.id = static_cast<int32_t>(items.size());
        }
        entries.push_back(std::move(entry));
    }
}

void menu_item_init(native_menu_item* self) {
    C1__v__PZ9visobj_2d(&self->base);
    self->text = nullptr;
    self->checked = false;
    self->disabled = false;
    self->base.base.SET_VISIBLE_CALLBACK = native_menu_popup;
}

}  // namespace

void native_menu_popup(object* obj) {
    auto* self = reinterpret_cast<native_menu_item*>(obj);
    if (!self || !self->base.base.visible) return;
    Layer* layer = obj->LAYER && layer_is_live(obj->LAYER) ? obj->LAYER : nullptr;
    std::vector<PopupMenuEntry> entries;
    GcVector<object*> items;
    if (layer) fill(layer, obj, entries, items);
    int32_t chosen = 0;
    if (const NativeChildOps* ops = native_child_ops())
        chosen = ops->popup_menu(entries, static_cast<int32_t>(self->base.position.x),
                                 static_cast<int32_t>(self->base.position.y));
    if (layer && chosen > 0 && static_cast<size_t>(chosen) <= items.size())
        layer->post_mouse_click_to(items[static_cast<size_t>(chosen) - 1], 0, 0, 0);
    // Directly, without running the setter again.
    self->base.base.visible = false;
}

extern "C" {

void C1__v__PZ16native_menu_item(native_menu_item* self) {
    if (self) menu_item_init(self);
}

void C1__v__PZ11native_menu(native_menu* self) {
    if (!self) return;
    menu_item_init(&self->base);
    self->options = 0;
}

void D1__v__PZ16native_menu_item(native_menu_item* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base);
}

void D1__v__PZ11native_menu(native_menu* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base.base);
}

}  // extern "C"
