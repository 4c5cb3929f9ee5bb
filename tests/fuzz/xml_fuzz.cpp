// Fuzz target: arbitrary bytes as an XML document, read both in its declared encoding and as UTF-8.
// Nothing may crash, hang, read outside the input or let an exception escape; the element list must
// keep its order (each parent before its children) and its depth bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "objects/data/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (XmlEncoding encoding : {XmlEncoding::DECLARED, XmlEncoding::UTF8}) {
        XmlDocument document = parse_xml_document(reinterpret_cast<const char*>(data), size, encoding);
        std::vector<int32_t> depth(document.elements.size());
        for (size_t i = 0; i < document.elements.size(); ++i) {
            int32_t parent = document.elements[i].parent;
            if (parent >= static_cast<int32_t>(i) || parent < -1) abort();
            depth[i] = parent < 0 ? 1 : depth[parent] + 1;
            if (depth[i] > kXmlMaxDepth) abort();
        }
    }
    return 0;
}
