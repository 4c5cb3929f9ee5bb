// xml_node: documents read into the object tree (children in order, attributes, text), the element
// and attribute queries, files read afresh through the file cache, malformed and hostile documents,
// and parses on two threads at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "objects/core/object_exports.h"
#include "objects/data/xml_document.h"
#include "objects/data/xml_node_object.h"
#include "support/core/gc_stress.h"
#include "support/core/text_codecs.h"

namespace {

// A root node of the layer, kept in its tree so that the collector sees it.
xml_node* new_root(Layer* layer) {
    xml_node* root = new_xml_node(layer);
    layer->tree_add(nullptr, &root->base);
    return root;
}

std::string name_of(const object* node) { return symbol_name(node->NAMEREF); }

std::string text_of(const string* s) { return string_to_utf8(s); }

// The nodes of an array of xml_node references, in key order.
std::vector<xml_node*> nodes_of(MAP* array) {
    std::vector<xml_node*> out;
    // A null array counts as no nodes, so a query's result can be passed in unchecked.
    if (array)
        for (const auto& [key, slot] : *array->int_map) out.push_back(reinterpret_cast<xml_node*>(slot));
    return out;
}

class XmlNode : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        root = new_root(layer);
    }
    // Loads into the fixture's root unless another node is given. The source string is released
    // before any check looks at the tree, so the checks run without this reference to the text.
    bool load_string(const std::string& text, xml_node* into = nullptr) {
        string* s = string_from_std_string(text);
        bool ok = load_string__b__PZ8xml_nodePZ6string(into ? into : root, s);
        string_release(s);
        return ok;
    }
    // Walks the direct children only, in sibling order. Each child is cast without a look at its
    // type, so call this only on nodes whose children are all xml_nodes.
    std::vector<xml_node*> children(xml_node* node) {
        std::vector<xml_node*> out;
        for (object* o = layer->tree_child_first(&node->base); o; o = layer->tree_sibling_next(o))
            out.push_back(reinterpret_cast<xml_node*>(o));
        return out;
    }
    // Searches the whole subtree below the node, unlike children(). The name is released before
    // the found array is read.
    std::vector<xml_node*> by_tag(xml_node* node, const char* name) {
        string* s = string_from_utf8(name);
        MAP* found = get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string(node, s);
        string_release(s);
        return nodes_of(found);
    }
    // Asks both queries and compares them, because the value alone can't tell an empty attribute
    // from a missing one. An empty attribute gives "", a missing one "(none)", and a value for an
    // attribute that is reported absent gives a marker text that matches no expectation.
    std::string attribute(xml_node* node, const char* name) {
        string* s = string_from_utf8(name);
        string* value = get_attribute__PZ6string__PZ8xml_nodePZ6string(node, s);
        bool present = has_attribute__b__PZ8xml_nodePZ6string(node, s);
        string_release(s);
        if (!present) return value ? "(value without attribute)" : "(none)";
        return text_of(value);
    }

    xml_node* root = nullptr;
};

TEST_F(XmlNode, ElementsBecomeChildNodesInDocumentOrder) {
    ASSERT_TRUE(load_string("<r><a/><b>x</b></r>"));
    // The document's top element hangs below the root node; the root itself stands for no element.
    std::vector<xml_node*> top = children(root);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(name_of(&top[0]->base), "r");
    EXPECT_EQ(top[0]->base.type, TYPE_XML_NODE);
    std::vector<xml_node*> inner = children(top[0]);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(name_of(&inner[0]->base), "a");
    EXPECT_EQ(name_of(&inner[1]->base), "b");
    EXPECT_EQ(inner[0]->text, nullptr) << "no character data: no text";
    EXPECT_EQ(text_of(inner[1]->text), "x");
    EXPECT_EQ(inner[1]->xml, nullptr);
    EXPECT_EQ(inner[1]->node_type, nullptr);

    ASSERT_TRUE(load_string("<second/>"));
    EXPECT_EQ(children(root).size(), 2u) << "a second load adds beside the first";
}

TEST_F(XmlNode, AttributesAndTheirQueries) {
    ASSERT_TRUE(load_string("<r><e x=\"1\" y=\"caf&#233; &amp; &lt;tea&gt;\" empty=\"\"/><plain/></r>"));
    // at(0) throws when nothing was found, so a failed query ends the test here instead of reading
    // past the end of the vector.
    xml_node* e = by_tag(root, "e").at(0);
    xml_node* plain = by_tag(root, "plain").at(0);
    EXPECT_TRUE(e->has_attributes);
    EXPECT_EQ(length__i__PZ3map(e->attributes), 3);
    EXPECT_EQ(attribute(e, "x"), "1");
    // The numeric reference 233 is U+00E9, which is C3 A9 in UTF-8; the named references come out
    // as plain characters, not as markup.
    EXPECT_EQ(attribute(e, "y"), "caf\xC3\xA9 & <tea>");
    EXPECT_EQ(attribute(e, "empty"), "") << "present, with the null string";
    EXPECT_EQ(attribute(e, "missing"), "(none)");
    EXPECT_FALSE(plain->has_attributes);
    EXPECT_EQ(plain->attributes, nullptr);
    EXPECT_EQ(attribute(plain, "x"), "(none)");
    // A null node is answered like a node without attributes.
    EXPECT_EQ(attribute(nullptr, "x"), "(none)");
}

TEST_F(XmlNode, TextPiecesAreJoinedAndOuterTextGoesToTheRoot) {
    ASSERT_TRUE(load_string("<?xml version=\"1.0\"?>\n<p>one <b>bold</b> two<![CDATA[ <three> ]]></p>"));
    xml_node* p = by_tag(root, "p").at(0);
    // The pieces "one ", " two" and " <three> " are joined without a separator. The two spaces in
    // the middle are those on either side of the b element, whose own text stays with b.
    EXPECT_EQ(text_of(p->text), "one  two <three> ");
    EXPECT_EQ(text_of(by_tag(p, "b").at(0)->text), "bold");
    EXPECT_EQ(root->text, nullptr) << "the newline after the declaration is not character data";
}

TEST_F(XmlNode, ElementsByTagNameAreFoundAtEveryDepthOuterFirst) {
    ASSERT_TRUE(load_string("<item n=\"1\"><list><item n=\"2\"><item n=\"3\"/></item></list><item n=\"4\"/></item>"));
    std::vector<std::string> found;
    // Document order: item 1 comes before the items inside it, and 3, inside 2, comes before 4,
    // the later sibling of 2's parent list.
    for (xml_node* node : by_tag(root, "item")) found.push_back(attribute(node, "n"));
    EXPECT_EQ(found, (std::vector<std::string>{"1", "2", "3", "4"}));
    xml_node* outer = by_tag(root, "item").at(0);
    EXPECT_EQ(by_tag(outer, "item").size(), 3u) << "the node itself is not among its results";
    EXPECT_TRUE(by_tag(root, "nothing").empty());

    // An object of another class hung into the document is not handed out as an xml_node.
    object* stranger = make_object(TYPE_OBJECT, "item");
    // It carries the same name as the real elements, so only its type can keep it out: the count
    // stays at 4.
    layer->tree_add(&outer->base, stranger);
    EXPECT_EQ(by_tag(root, "item").size(), 4u);
}

TEST_F(XmlNode, MalformedDocumentsAreReportedAndKeepWhatWasRead) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"<r>\n<a>\n</b></r>", "mismatched tag at line 3"},
        {"<r attr=1/>", "not well-formed (invalid token) at line 1"},
        {"<r>&undefined;</r>", "undefined entity at line 1"},
        {"<r>\n\n", "no element found at line 3"},
        {"<a/><b/>", "junk after document element at line 1"},
    };
    for (const auto& c : cases) {
        // A new capture and a new root for each case, so that neither a message nor a node left by
        // an earlier case can satisfy the checks.
        LogCapture log;
        xml_node* into = new_root(layer);
        EXPECT_FALSE(load_string(c.text, into)) << c.text;
        EXPECT_TRUE(log.contains(c.message)) << c.text;
    }
    xml_node* into = new_root(layer);
    EXPECT_FALSE(load_string("<r><a x=\"1\">kept</a>\n<b></c></r>", into));
    std::vector<xml_node*> read = by_tag(into, "a");
    ASSERT_EQ(read.size(), 1u) << "the nodes made before the error stay";
    EXPECT_EQ(text_of(read[0]->text), "kept");
    // The b element was opened but never properly closed. Its node stays too, since nodes are made
    // before their end tag is seen.
    EXPECT_EQ(by_tag(into, "b").size(), 1u);

    LogCapture log;
    // The empty string and the null string both answer false. The capture above was started after
    // the failing loads, so their messages don't count here.
    EXPECT_FALSE(load_string(""));
    EXPECT_FALSE(load_string__b__PZ8xml_nodePZ6string(root, nullptr));
    EXPECT_TRUE(log.lines().empty()) << "an empty text is no document, and no message";
}

TEST_F(XmlNode, TextsAreReadAsUtf8WhateverTheyDeclare) {
    // The declaration names Latin-1 but the bytes are UTF-8. Were the declaration followed, each
    // C3 A9 pair would turn into two characters instead of one.
    ASSERT_TRUE(load_string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xC3\xA9t\xC3\xA9</t>"));
    EXPECT_EQ(text_of(by_tag(root, "t").at(0)->text), "\xC3\xA9t\xC3\xA9");
    // The last character lies outside the basic plane and takes two UTF-16 units, so this also
    // checks that surrogate pairs survive the way through UTF-8 and back.
    string* wide = string_from_wstring(u"<t>\u00FC\u4E2D\U0001F3B5</t>");
    xml_node* other = new_root(layer);
    ASSERT_TRUE(load_string__b__PZ8xml_nodePZ6string(other, wide));
    EXPECT_EQ(string_to_wstring(by_tag(other, "t").at(0)->text), u"\u00FC\u4E2D\U0001F3B5");
}

TEST_F(XmlNode, FilesAreReadAfreshInTheirDeclaredEncoding) {
    ScratchFolder folder;
    std::string path = folder.file("doc.xml");
    // Here the declaration does count, unlike for strings: the single byte E9 is Latin-1 and must
    // arrive as C3 A9. The stream is a temporary, so the file is flushed and closed before the
    // load below opens it.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xE9t\xE9</t>";
    string* name = string_from_std_string(path);
    ASSERT_TRUE(load__b__PZ8xml_nodePZ6string(root, name));
    EXPECT_EQ(text_of(by_tag(root, "t").at(0)->text), "\xC3\xA9t\xC3\xA9");

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "<changed/>";
    ASSERT_TRUE(load__b__PZ8xml_nodePZ6string(root, name));
    EXPECT_EQ(by_tag(root, "changed").size(), 1u) << "not the copy the file cache read before";

    LogCapture log;
    string* missing = string_from_std_string(folder.file("missing.xml"));
    // A missing file and a null name fail quietly: false, and no log line.
    EXPECT_FALSE(load__b__PZ8xml_nodePZ6string(root, missing));
    EXPECT_FALSE(load__b__PZ8xml_nodePZ6string(root, nullptr));
    EXPECT_TRUE(log.lines().empty());
    string_release(name);
    string_release(missing);
}

// A document of some hundreds of kilobytes: albums with attributes, tracks with text.
std::string generated_library(int albums, int tracks) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library version=\"2\">\n";
    // Titles contain an entity and track texts contain multi-byte characters, so decoding runs
    // throughout the document. Track lengths run from 180 to 239 and repeat every 60 albums.
    for (int a = 0; a < albums; ++a) {
        xml += "  <album id=\"" + std::to_string(a) + "\" title=\"Album " + std::to_string(a) + " &amp; friends\">\n";
        for (int t = 0; t < tracks; ++t)
            xml += "    <track n=\"" + std::to_string(t + 1) + "\" length=\"" + std::to_string(180 + a % 60) +
                   "\">Song " + std::to_string(a) + "." + std::to_string(t + 1) + " \xE2\x80\x94 caf\xC3\xA9</track>\n";
        xml += "  </album>\n";
    }
    return xml + "</library>\n";
}

TEST_F(XmlNode, ALargeDocumentGivesTheWholeTree) {
    const int albums = 2000, tracks = 5;
    std::string xml = generated_library(albums, tracks);
    // Guards the premise of the test: the checks below would hold for a small document just as
    // well.
    ASSERT_GT(xml.size(), 400000u);
    ASSERT_TRUE(load_string(xml));
    std::vector<xml_node*> album_nodes = by_tag(root, "album");
    ASSERT_EQ(album_nodes.size(), size_t(albums));
    EXPECT_EQ(by_tag(root, "track").size(), size_t(albums * tracks));
    xml_node* album = album_nodes[1234];
    EXPECT_EQ(attribute(album, "id"), "1234");
    EXPECT_EQ(attribute(album, "title"), "Album 1234 & friends");
    std::vector<xml_node*> songs = children(album);
    ASSERT_EQ(songs.size(), size_t(tracks));
    EXPECT_EQ(attribute(songs[4], "n"), "5");
    // 1234 % 60 is 34, so the length is "214".
    EXPECT_EQ(attribute(songs[4], "length"), std::to_string(180 + 1234 % 60));
    EXPECT_EQ(text_of(songs[4]->text), "Song 1234.5 \xE2\x80\x94 caf\xC3\xA9");
    // Each of the five tracks is preceded by a newline and four spaces, 5 * 5 = 25 characters; the
    // newline and two spaces before the end tag add 3, giving 28.
    EXPECT_EQ(string_length(album->text), 5 * 5 + 3) << "the white space around the tracks";
}

TEST(XmlDocument, NestingDepthIsBounded) {
    // Builds one chain of elements, each the only child of the one before, so the depth equals the
    // number of elements.
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<d>";
        for (int i = 0; i < depth; ++i) xml += "</d>";
        return xml;
    };
    std::string deepest = nested(kXmlMaxDepth);
    XmlDocument ok = parse_xml_document(deepest.data(), deepest.size(), XmlEncoding::UTF8);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.elements.size(), size_t(kXmlMaxDepth));
    // Elements are stored in the order they open and name their parent by index. The innermost is
    // at kXmlMaxDepth - 1, so its parent is at kXmlMaxDepth - 2.
    EXPECT_EQ(ok.elements.back().parent, kXmlMaxDepth - 2);

    std::string too_deep = nested(kXmlMaxDepth + 1);
    XmlDocument failed = parse_xml_document(too_deep.data(), too_deep.size(), XmlEncoding::UTF8);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "elements nested too deeply");
    EXPECT_EQ(failed.elements.size(), size_t(kXmlMaxDepth)) << "what was read stays";
}

TEST(XmlDocument, EntityExpansionAndExternalEntitiesAreRefused) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // Each entity refers ten times to the one before it, so expanding l9 in full would give 10^9
    // copies of l0 from a document of a few hundred bytes.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><l>&l9;</l>";
    XmlDocument bomb = parse_xml_document(laughs.data(), laughs.size(), XmlEncoding::UTF8);
    EXPECT_FALSE(bomb.ok);
    // The parse may stop before or after the l element is recorded, so both are accepted. If it
    // exists, its text must have stayed below 100 MiB.
    EXPECT_LT(bomb.elements.empty() ? 0 : bomb.elements[0].text.size(), size_t(100) << 20);

    std::string external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
    XmlDocument outside = parse_xml_document(external.data(), external.size(), XmlEncoding::UTF8);
    // Whether the parse as a whole succeeds is left open; what matters is that r is recorded and
    // its text holds nothing from the file, where the name root is usual on Unix systems.
    ASSERT_EQ(outside.elements.size(), 1u);
    EXPECT_EQ(outside.elements[0].text.find("root"), std::string::npos) << "the file is never read";
}

// Each thread reads its own documents into a root of its own layer, over and over, at the same time
// as the other: every tree must come out as if it had been read alone.
TEST(XmlNodeThreads, ParsesOnTwoThreadsStayApart) {
    // Both layers are made and given their builtins on the main thread, before either reader
    // starts.
    Layer* layers[2] = {new Layer, new Layer};
    for (Layer* layer : layers) layer->register_builtins();
    auto document = [](int which) {
        std::string xml = "<doc" + std::to_string(which) + ">";
        for (int i = 0; i < 200; ++i)
            xml += "<n" + std::to_string(which) + " i=\"" + std::to_string(i) + "\"><leaf>" + std::to_string(which) +
                   "</leaf></n" + std::to_string(which) + ">";
        return xml + "</doc" + std::to_string(which) + ">";
    };
    // Each thread writes only its own element, and the main thread reads them after the joins, so
    // no lock is needed.
    bool good[2] = {true, true};
    auto reader = [&](int which) {
        // Registers the thread with the collector for as long as the lambda runs. It is declared
        // first, so it is in place before the first string or node is allocated and goes last.
        GcThreadScope registered;
        set_current_layer(layers[which]);
        std::string xml = document(which);
        string* text = string_from_std_string(xml);
        std::string item = "n" + std::to_string(which);
        string* item_name = string_from_std_string(item);
        string* leaf_name = string_from_utf8("leaf");
        // Under the collector's stress mode every few allocations collect while the other thread
        // parses, so a few rounds interleave the two far more than thirty do otherwise (and thirty
        // would take minutes there).
        const int rounds = gc_stress_period() ? 3 : 30;
        for (int round = 0; round < rounds; ++round) {
            xml_node* root = new_root(layers[which]);
            bool ok = load_string__b__PZ8xml_nodePZ6string(root, text);
            std::vector<xml_node*> items = nodes_of(get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string(root, item_name));
            std::vector<xml_node*> leaves = nodes_of(get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string(root, leaf_name));
            // The sizes are checked first because the loop below indexes items by the position of
            // a leaf.
            bool right = ok && items.size() == 200 && leaves.size() == 200;
            // Both lists are in document order and each item holds one leaf, so leaf i must hang
            // below item i. The text is the thread's own number, so a leaf from the other thread's
            // document would show up here.
            for (size_t i = 0; right && i < leaves.size(); ++i)
                right = string_to_utf8(leaves[i]->text) == std::to_string(which) &&
                        layers[which]->tree_parent(&leaves[i]->base) == &items[i]->base;
            if (!right) good[which] = false;
            // Takes this round's root out of the layer's tree, so that finished documents don't
            // pile up there over the rounds.
            layers[which]->tree_remove(&root->base);
        }
        // The layers are deleted after the threads end, so the thread gives up its current layer
        // first.
        set_current_layer(nullptr);
    };
    std::thread first(reader, 0), second(reader, 1);
    // Both joins must come before the results are read and the layers deleted.
    first.join();
    second.join();
    EXPECT_TRUE(good[0]);
    EXPECT_TRUE(good[1]);
    for (Layer* layer : layers) delete layer;
}

}  // namespace
