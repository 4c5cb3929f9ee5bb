// The Expat reading behind parse_xml_document: one parser and one stack of open elements per call.
#include "objects/data/xml_document.h"

#include <expat.h>

#include <cassert>
#include <climits>

namespace {

// The state of one parse; Expat hands it to every callback.
struct ParseState {
    // Held so that start_element can stop the parser from inside a callback.
    XML_Parser parser = nullptr;
    XmlDocument* document = nullptr;
    std::vector<int32_t> open;  // indexes of the open elements, innermost last
    // Tells a stop made by start_element apart from Expat's own errors, since XML_Parse fails in
    // both cases.
    bool too_deep = false;
};

void XMLCALL start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<ParseState*>(data);
    // Tested before the push, so with kXmlMaxDepth at 1000 the 1000th nested level is accepted and
    // the 1001st stops the parse.
    if (state->open.size() >= static_cast<size_t>(kXmlMaxDepth)) {
        state->too_deep = true;
        XML_StopParser(state->parser, XML_FALSE);
        return;
    }
    std::vector<XmlElement>& elements = state->document->elements;
    XmlElement element;
    // For <a><b/><c/></a> the parents come out as -1, 0, 0.
    element.parent = state->open.empty() ? -1 : state->open.back();
    element.name = name ? name : "";
    for (const XML_Char** a = attributes; a && a[0] && a[1]; a += 2) element.attributes.emplace_back(a[0], a[1]);
    assert(elements.size() < static_cast<size_t>(INT32_MAX));
    // The index is taken before the append, so it is the one the new element gets. Indexes stay
    // valid when the vector grows, while pointers to elements would not.
    state->open.push_back(static_cast<int32_t>(elements.size()));
    elements.push_back(std::move(element));
}

void XMLCALL end_element(void* data, const XML_Char*) {
    auto* state = static_cast<ParseState*>(data);
    if (!state->open.empty()) state->open.pop_back();
}

void XMLCALL character_data(void* data, const XML_Char* piece, int length) {
    auto* state = static_cast<ParseState*>(data);
    if (length <= 0) return;
    // Expat may split one run of text over several calls, hence the append. In <a>x<b>y</b>z</a>,
    // a collects "xz" and b collects "y".
    std::string& target = state->open.empty() ? state->document->outer_text
                                              : state->document->elements[state->open.back()].text;
    target.append(piece, static_cast<size_t>(length));
}

}  // namespace

XmlDocument parse_xml_document(const char* bytes, size_t size, XmlEncoding encoding) {
    XmlDocument document;
    ParseState state;
    state.document = &document;
    // A non-null encoding name overrides the document's declaration; null leaves the choice to
    // Expat.
    state.parser = XML_ParserCreate(encoding == XmlEncoding::UTF8 ? "UTF-8" : nullptr);
    if (!state.parser) {
        document.error = "out of memory";
        return document;
    }
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, start_element, end_element);
    XML_SetCharacterDataHandler(state.parser, character_data);

    // Expat takes an int length: a larger buffer goes in pieces, the last one marked final.
    constexpr size_t kPiece = size_t(1) << 30;
    bool ok = true;
    size_t done = 0;
    // The body runs at least once, so an empty buffer still gets its final call and Expat reports
    // the missing root element.
    do {
        size_t piece = size - done < kPiece ? size - done : kPiece;
        // With 2.5 GiB the pieces are 1, 1 and 0.5 GiB, and just the third is final.
        bool last = done + piece == size;
        if (XML_Parse(state.parser, bytes ? bytes + done : "", static_cast<int>(piece), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            ok = false;
            break;
        }
        done += piece;
    } while (done < size);

    document.ok = ok;
    if (!ok) {
        const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(state.parser));
        // The depth flag comes first because Expat's own text would merely say that parsing was
        // aborted.
        document.error = state.too_deep ? "elements nested too deeply" : text ? text : "unknown error";
        document.error_line = static_cast<uint32_t>(XML_GetCurrentLineNumber(state.parser));
    }
    XML_ParserFree(state.parser);
    return document;
}
