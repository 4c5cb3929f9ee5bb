// The xml_node natives: reading documents into the object tree and the attribute and element queries.
#include "objects/data/xml_node_object.h"

#include <cassert>
#include <memory>

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "objects/data/xml_document.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/gc_growth_scope.h"
#include "support/core/type_queries.h"
#include "support/core/text_codecs.h"

namespace {

// Stores the attributes in order (a repeated name keeps the last value).
void store_attributes(xml_node* node, const XmlElement& element) {
    for (const auto& [name, value] : element.attributes) {
        string* key = string_from_std_string(name);
        auto* slot = static_cast<string**>(str_ix_create__Pv__PPZ3mapiPZ6string(&node->attributes, TYPE_STRING, key));
        string_release(key);  // the map keeps its own copy of the key
        string_release(*slot);
        *slot = string_from_std_string(value);
    }
    node->has_attributes = node->attributes && length__i__PZ3map(node->attributes) > 0;
}

// Appends UTF-8 text to a node's text, making the text on the first piece.
void append_text(xml_node* node, const std::string& utf8) {
    if (utf8.empty()) return;
    if (!node->text) {
        node->text = string_from_std_string(utf8);
        return;
    }
    std::u16string more = utf8_string_to_wide(utf8);
    node->text->append(more.data(), more.size());
}

// Reads the bytes into self and reports a failure.
bool read_into(xml_node* self, const char* bytes, size_t size, XmlEncoding encoding) {
    XmlDocument document = parse_xml_document(bytes, size, encoding);
    xml_build_tree(self, document);
    if (!document.ok) log_printf(LOG_WARN, "%s at line %u", document.error.c_str(), document.error_line);
    return document.ok;
}

// The slot of the attribute in the node's map; null when there is none.
string** attribute_slot(xml_node* self, const string* name) {
    if (!self || !self->attributes || !self->attributes->str_map) return nullptr;
    auto it = self->attributes->str_map->find(const_cast<string*>(name));
    return it == self->attributes->str_map->end() ? nullptr : reinterpret_cast<string**>(&it->second);
}

}  // namespace

xml_node* new_xml_node(Layer* layer) {
    auto* node = reinterpret_cast<xml_node*>(gcmalloc__Pc__i(static_cast<int32_t>(sizeof(xml_node))));
    C1__v__PZ8xml_node(node);
    node->base.LAYER = layer;
    node->base.type = TYPE_XML_NODE;
    return node;
}

void xml_build_tree(xml_node* root, const XmlDocument& document) {
    if (!root) return;
    append_text(root, document.outer_text);
    Layer* layer = root->base.LAYER;
    if (!layer || !layer_is_live(layer) || document.elements.empty()) return;
    // Every node made here is kept (by the tree): the heap grows for them rather than collecting on
    // every block.
    GcGrowthScope growth;
    std::vector<xml_node*> made(document.elements.size());
    for (size_t i = 0; i < document.elements.size(); ++i) {
        const XmlElement& element = document.elements[i];
        assert(element.parent < static_cast<int32_t>(i));
        xml_node* parent = element.parent < 0 ? root : made[element.parent];
        xml_node* node = new_xml_node(layer);
        layer->tree_add(&parent->base, &node->base);
        rename__v__PZ6objectPKc(&node->base, element.name.c_str());
        store_attributes(node, element);
        append_text(node, element.text);
        made[i] = node;
    }
}

extern "C" {

void C1__v__PZ8xml_node(xml_node* self) {
    if (!self) return;
    object_construct(&self->base);
    self->attributes = nullptr;
    self->has_attributes = false;
    self->xml = self->text = self->node_type = nullptr;
}

bool load__b__PZ8xml_nodePZ6string(xml_node* self, const string* file) {
    if (!self || string_is_empty(file)) return false;
    std::u16string name = string_to_wstring(file);
    // Read the file afresh: it may have changed since the cache last read it.
    if (AssetCaches* caches = process_asset_caches()) caches->file_cache.remove(name);
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(name);
    if (!entry || !entry->load()) return false;
    return read_into(self, reinterpret_cast<const char*>(entry->data()), entry->size(), XmlEncoding::DECLARED);
}

bool load_string__b__PZ8xml_nodePZ6string(xml_node* self, const string* text) {
    if (!self || string_is_empty(text)) return false;
    std::string utf8 = string_to_utf8(text);
    return read_into(self, utf8.data(), utf8.size(), XmlEncoding::UTF8);
}

MAP* get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string(xml_node* self, const string* name) {
    Layer* layer = self ? self->base.LAYER : nullptr;
    if (!layer || !layer_is_live(layer)) return nullptr;
    const int32_t element_type = layer->pointer_type_of(TYPE_XML_NODE);
    MAP* result = nullptr;
    int32_t count = 0;
    for (object* found : layer->children_if_nameof(&self->base, string_to_wstring(name))) {
        // Scripts may hang other objects under a document; the array holds xml_node references only.
        if (!layer->is_kind_of(TYPE_XML_NODE, found->type)) continue;
        *static_cast<object**>(i32_ix_create__Pv__PPZ3mapii(&result, element_type, count++)) = found;
    }
    return result;
}

string* get_attribute__PZ6string__PZ8xml_nodePZ6string(xml_node* self, const string* name) {
    string** slot = attribute_slot(self, name);
    return slot ? string_copy(*slot) : nullptr;
}

bool has_attribute__b__PZ8xml_nodePZ6string(xml_node* self, const string* name) {
    return attribute_slot(self, name) != nullptr;
}

}  // extern "C"
