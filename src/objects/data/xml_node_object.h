// The xml_node script class: a node of an XML document read into the program's object tree. load and
// load_string read a document into the node they are called on (the root): every element becomes an
// xml_node child named after the element, its attributes in `attributes` and its character data in
// `text`; scripts walk the result with the object tree's operations.
//
// Invariant: has_attributes is true exactly when attributes holds at least one entry; the nodes a
// parse makes belong to the root's layer and sit under the root in that layer's tree. A parse keeps
// its state to itself (see xml_document.h), so parses on different threads stay apart.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct xml_node {
    object base;
    MAP* attributes;      // string values keyed by attribute name; null without attributes
    bool has_attributes;
    string* xml;          // kept for scripts; the reader leaves it null
    string* text;         // the character data, pieces concatenated in document order; null when none
    string* node_type;    // kept for scripts; the reader leaves it null
};

struct XmlDocument;
class Layer;

// A new collected xml_node of the layer (type xml_node, every member empty), not yet in its tree.
xml_node* new_xml_node(Layer* layer);

// Makes one xml_node per element of the document under root, in document order, and appends the
// document's outer text to root's text. Nothing is made when root has no live layer (no tree could
// hold the nodes). Runs on the thread that owns root's layer.
void xml_build_tree(xml_node* root, const XmlDocument& document);

// The destructor is the shared empty one (objects/core/object_exports.h): the nodes a document made
// stay in the tree.
extern "C" {
// The object header, then every member null or false.
void C1__v__PZ8xml_node(xml_node* self);
// Reads the file (through the file cache, dropping any cached copy first) into this node. False for a
// null or empty name, a file that cannot be read, or a document that is not well-formed (logged as
// "<reason> at line <n>"; the nodes made before the error stay).
bool load__b__PZ8xml_nodePZ6string(xml_node* self, const string* file);
// The same for a text, read as UTF-8 whatever its declaration says. False for a null or empty text.
bool load_string__b__PZ8xml_nodePZ6string(xml_node* self, const string* text);
// The nodes below this one (itself excluded) named `name`, depth first in document order; null when
// none.
MAP* get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string(xml_node* self, const string* name);
// A copy of the attribute's value; null when the node has no such attribute.
string* get_attribute__PZ6string__PZ8xml_nodePZ6string(xml_node* self, const string* name);
// Whether the node has the attribute.
bool has_attribute__b__PZ8xml_nodePZ6string(xml_node* self, const string* name);
}
