// The layer's object tree: adding, removing, neighbours, reordering, queries and the printout.
#include <cassert>

#include "host/layer/quorel_layer.h"
#include "support/core/runtime_switches.h"
#include "support/core/symbol_names.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "host/layer/object_text.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"

namespace {

// Climbs the parent links from node. The top counts as part of its own subtree, so tree_add also
// refuses to put an object under itself.
bool is_node_in_subtree(const Layer::Node* node, const Layer::Node* top) {
    for (const Layer::Node* n = node; n; n = n->parent)
        if (n == top) return true;
    return false;
}

std::string class_name_of(const Types& registry, const object* obj) {
    const TypeRecord* r = registry.type_record(obj->type);
    return r ? r->name : std::string();
}

}  // namespace

Layer::Node* Layer::node_of(const object* obj) const {
    return tree_nodes_.find(obj);
}

Layer::Node* Layer::new_node(object* obj) {
    auto* node = static_cast<Node*>(gc_alloc(sizeof(Node), __FILE__, __LINE__));
    node->obj = obj;
    return node;
}

// Links a node that is in no list as the parent's last child. At the top level, begin, A, end
// becomes begin, A, node, end, and root_.last_child stays the end sentinel.
void Layer::append_child(Node* parent, Node* node) {
    // At the top level new nodes go before the end sentinel.
    if (parent == &root_ && end_ && end_->parent == &root_) {
        node->parent = &root_;
        node->previous = end_->previous;
        node->next = end_;
        if (end_->previous) end_->previous->next = node;
        else root_.first_child = node;
        end_->previous = node;
        return;
    }
    node->parent = parent;
    node->previous = parent->last_child;
    node->next = nullptr;
    if (parent->last_child) parent->last_child->next = node;
    else parent->first_child = node;
    parent->last_child = node;
}

// Detaches the node from its parent and siblings but leaves its own children attached. Where a
// neighbour is missing, the parent's first or last pointer is moved instead.
void Layer::unlink(Node* node) {
    Node* parent = node->parent;
    if (node->previous) node->previous->next = node->next;
    else if (parent) parent->first_child = node->next;
    if (node->next) node->next->previous = node->previous;
    else if (parent) parent->last_child = node->previous;
    node->parent = node->previous = node->next = nullptr;
}

// The node must already be unlinked, or its old neighbours would still point to it. The parent's
// first_child needs no update because the anchor stays ahead of the node.
void Layer::insert_after(Node* anchor, Node* node) {
    Node* parent = anchor->parent;
    node->parent = parent;
    node->previous = anchor;
    node->next = anchor->next;
    if (anchor->next) anchor->next->previous = node;
    else if (parent) parent->last_child = node;
    anchor->next = node;
}

void Layer::tree_add(object* parent, object* child) {
    // Counted even when the call then changes nothing. update_3d_objects compares this counter to
    // decide whether its list of moving objects is stale, so a needless count costs one extra
    // walk, while a missed one would leave the list outdated.
    ++tree_changes_;
    // A deleted object never comes back into the tree (where it would be drawn, hit or timed).
    if (!child || object_is_deleted(child)) return;
    Node* old = node_of(child);
    // A null parent, or one that is not in the tree, gives no node here, and the child then goes
    // to the top level.
    Node* parent_node = node_of(parent);
    // A node cannot move under itself or its own descendants: that would cut the subtree loose.
    if (old && parent_node && is_node_in_subtree(parent_node, old)) return;
    Node* node = new_node(child);
    append_child(parent_node ? parent_node : &root_, node);
    // An object already in the tree is moved by giving it a fresh node. Its children follow in
    // their old order, and each unlink advances first_child, which ends the loop. Adding it again
    // under the same parent moves it to the end of that parent's children.
    if (old) {
        while (Node* c = old->first_child) {
            unlink(c);
            append_child(node, c);
        }
        unlink(old);
    }
    // Overwrites the table entry of a moved object, which until now still led to the old node.
    tree_nodes_.put(node);
}

void Layer::forget_subtree(Node* node) {
    for (Node* c = node->first_child; c; c = c->next) {
        forget_subtree(c);
        // The entry must go before obj is cleared: the table finds and rehashes its entries
        // through node->obj, so a cleared node could no longer be found.
        if (c->obj) tree_nodes_.erase(c->obj);
        c->obj = nullptr;
    }
}

// Removes the object with its whole subtree. The descendants lose their table entries too, so
// node_of no longer finds them and adding one again starts with a new node.
void Layer::tree_remove(object* obj) {
    ++tree_changes_;
    Node* node = node_of(obj);
    if (!node) return;
    forget_subtree(node);
    tree_nodes_.erase(obj);
    unlink(node);
}

void Layer::tree_remove_child(object* parent, object* child) {
    Node* node = node_of(child);
    if (!node) return;
    Node* parent_node = node_of(parent);
    // Only a direct child is removed, so a grandchild stays. A null or unlisted parent stands for
    // the top level, matching tree_add.
    if (node->parent != (parent_node ? parent_node : &root_)) return;
    tree_remove(child);
}

object* Layer::tree_parent(object* obj) const {
    Node* n = node_of(obj);
    return n && n->parent ? n->parent->obj : nullptr;
}

object* Layer::tree_child_first(object* obj) const {
    Node* n = node_of(obj);
    return n && n->first_child ? n->first_child->obj : nullptr;
}

object* Layer::tree_child_last(object* obj) const {
    Node* n = node_of(obj);
    return n && n->last_child ? n->last_child->obj : nullptr;
}

object* Layer::tree_sibling_first(object* obj) const {
    Node* n = node_of(obj);
    if (!n) return nullptr;
    while (n->previous) n = n->previous;
    return n->obj;  // the begin sentinel at the top level: null
}

object* Layer::tree_sibling_last(object* obj) const {
    Node* n = node_of(obj);
    if (!n) return nullptr;
    while (n->next) n = n->next;
    return n->obj;
}

object* Layer::tree_sibling_next(object* obj) const {
    Node* n = node_of(obj);
    return n && n->next ? n->next->obj : nullptr;
}

object* Layer::tree_sibling_previous(object* obj) const {
    Node* n = node_of(obj);
    return n && n->previous ? n->previous->obj : nullptr;
}

// Swaps the object with its next sibling. The end of the list and the end sentinel, whose obj is
// null, both stop it, so an object never passes the sentinel.
void Layer::bring_forward(object* obj) {
    ++tree_changes_;
    Node* n = node_of(obj);
    if (!n || !n->next || !n->next->obj) return;
    Node* neighbour = n->next;
    unlink(n);
    insert_after(neighbour, n);
}

void Layer::send_backward(object* obj) {
    ++tree_changes_;
    Node* n = node_of(obj);
    if (!n || !n->previous || !n->previous->obj) return;
    Node* neighbour = n->previous;
    // Moves the neighbour instead of the object: for A, B with B sent backward, A is unlinked and
    // put after B, giving B, A.
    unlink(neighbour);
    insert_after(n, neighbour);
}

// The node stays the same through each swap, so n->next always shows the next sibling left to
// pass.
void Layer::bring_to_front(object* obj) {
    Node* n = node_of(obj);
    while (n && n->next && n->next->obj) bring_forward(obj);
}

void Layer::send_to_back(object* obj) {
    Node* n = node_of(obj);
    while (n && n->previous && n->previous->obj) send_backward(obj);
}

// Lists descendants in pre-order, without the starting node itself. Nodes without an object are
// left out of the list, but their children are still visited.
void Layer::collect_subtree(Node* node, GcVector<object*>& out) const {
    for (Node* c = node->first_child; c; c = c->next) {
        if (c->obj) out.push_back(c->obj);
        collect_subtree(c, out);
    }
}

GcVector<object*> Layer::children(object* obj) const {
    GcVector<object*> out;
    // Null asks for every object in the tree, not just the top level.
    if (!obj) {
        collect_subtree(const_cast<Node*>(&root_), out);
        return out;
    }
    if (Node* n = node_of(obj)) collect_subtree(n, out);
    return out;
}

// Lists only the siblings after obj, leaving out obj and those before it. Null starts at the begin
// sentinel and so yields the whole top level.
GcVector<object*> Layer::siblings(object* obj) const {
    GcVector<object*> out;
    Node* start = obj ? node_of(obj) : begin_;
    if (!start) return out;
    for (Node* n = start->next; n; n = n->next)
        if (n->obj) out.push_back(n->obj);
    return out;
}

namespace {

GcVector<object*> keep_named(const GcVector<object*>& all, const std::u16string& name) {
    // The name is turned into a symbol id once, so the loop compares integers.
    int32_t id = symbol_id(wide_to_utf8_string(name).c_str());
    GcVector<object*> out;
    for (object* o : all)
        if (o->NAMEREF == id) out.push_back(o);
    return out;
}

// Matches the exact class name only; an object of a derived class is not kept, nor is one whose
// type has no record.
GcVector<object*> keep_typed(const Types& registry, const GcVector<object*>& all, const std::u16string& type_name) {
    std::string wanted = wide_to_utf8_string(type_name);
    GcVector<object*> out;
    for (object* o : all) {
        const TypeRecord* r = registry.type_record(o->type);
        if (r && r->name == wanted) out.push_back(o);
    }
    return out;
}

}  // namespace

GcVector<object*> Layer::children_if_nameof(object* obj, const std::u16string& name) const {
    return keep_named(children(obj), name);
}

GcVector<object*> Layer::children_if_typeof(object* obj, const std::u16string& type_name) const {
    return keep_typed(*this, children(obj), type_name);
}

GcVector<object*> Layer::siblings_if_nameof(object* obj, const std::u16string& name) const {
    return keep_named(siblings(obj), name);
}

GcVector<object*> Layer::siblings_if_typeof(object* obj, const std::u16string& type_name) const {
    return keep_typed(*this, siblings(obj), type_name);
}

// Searches the descendants of obj first, in pre-order, then outward through the levels above. With
// a null obj the first search already covers the whole tree.
object* Layer::find_by_name_and_type(object* obj, const std::u16string& name, const std::u16string& type_name) const {
    int32_t id = symbol_id(wide_to_utf8_string(name).c_str());
    std::string wanted = wide_to_utf8_string(type_name);
    auto matches = [&](const object* o) { return o && o->NAMEREF == id && class_name_of(*this, o) == wanted; };
    for (object* o : children(obj))
        if (matches(o)) return o;
    if (!obj) return nullptr;
    // At each level only earlier siblings are tried, nearest first. The ancestors themselves,
    // later siblings and the siblings' descendants are not tested.
    for (Node* level = node_of(obj); level && level != &root_; level = level->parent)
        for (Node* s = level->previous; s; s = s->previous)
            if (matches(s->obj)) return s->obj;
    return nullptr;
}

void Layer::print_scene_tree(std::ostream& out) {
    GcVector<object*> all = children(nullptr);
    if (runtime_switches().use_dot) {
        out << "digraph G {\n   rankdir=LR;\n";
        for (object* o : all) {
            object* parent = tree_parent(o);
            if (!parent) continue;
            // Edges run from child to parent. The address in each label keeps objects with equal
            // names apart as separate graph nodes.
            out << "   \"" << object_name_text(o) << " " << static_cast<const void*>(o) << "\" -> \""
                << object_name_text(parent) << " " << static_cast<const void*>(parent) << "\";\n";
        }
        out << "}\n";
        return;
    }
    for (object* o : all) {
        int depth = 0;
        // Counts the ancestors below root_: a top-level object gets depth 0, its child 1 and so
        // three spaces. The node lookup cannot fail, as the list was just taken from the tree.
        for (Node* n = node_of(o)->parent; n && n != &root_; n = n->parent) ++depth;
        for (int i = 0; i < depth; ++i) out << "   ";
        object_print_type_and_name(out, o);
        out << "\n";
    }
}
