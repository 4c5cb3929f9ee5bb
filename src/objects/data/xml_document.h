// Reading an XML text into a flat list of its elements, without touching any script object.
//
// Every parse owns its parser and its stack of open elements, so parses on different threads (or a
// parse started from a handler of another) never share state. The elements come in document order
// (an element before its children, siblings in order), so a reader that walks the list from the front
// always meets an element's parent before the element itself.
//
// Invariant: elements[i].parent is -1 (the node the document is read into) or an index below i; an
// element's depth never exceeds kXmlMaxDepth; a failed parse keeps every element and text piece read
// before the failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How deeply elements may nest. Deeper documents fail: the object tree's walks recurse once per level,
// and no real document comes near this.
constexpr int32_t kXmlMaxDepth = 1000;

struct XmlElement {
    int32_t parent = -1;  // index of the parent element; -1 for the node read into
    std::string name;     // UTF-8
    std::vector<std::pair<std::string, std::string>> attributes;  // name, value (UTF-8), in document order
    std::string text;     // every character-data piece inside it (not inside children), concatenated
};

struct XmlDocument {
    std::vector<XmlElement> elements;
    std::string outer_text;  // character data outside every element
    bool ok = false;
    std::string error;       // why it failed: the parser's error text
    uint32_t error_line = 0; // the line the parser had reached when it failed
};

// Which encoding the bytes are read in.
enum class XmlEncoding {
    DECLARED,  // the document's own declaration (or byte-order mark), UTF-8 when it has none
    UTF8,      // always UTF-8, whatever the declaration says (the text was decoded already)
};

// Parses the bytes as one whole document. Never throws; bounded by the bytes given (entity expansion
// is held to the parser's amplification limits, and external entities are never read).
XmlDocument parse_xml_document(const char* bytes, size_t size, XmlEncoding encoding);
