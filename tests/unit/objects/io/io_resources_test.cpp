// Module resources: ids as texts, a module over a stand-in resource loader (types, names and the
// three forms of a resource), and the IO exports over the platform's loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"
#include "objects/io/io_resources.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"
#include "support/values/string_arrays.h"

namespace fs = std::filesystem;

namespace {

// Turns a returned script array into plain strings, so that a whole list is compared at once,
// order included.
std::vector<std::u16string> array_texts(MAP* array) { return string_array_texts(array); }

}  // namespace

// A leading # makes an id numeric. Blanks after it are skipped, the digits are read up to the
// first other character, no digits give 0, and a value too large stops at the int32 maximum.
// Without the # even "10" is a name.
TEST(IoResourceIds, TextsAndNumbers) {
    struct Case {
        std::u16string text;
        bool numeric;
        int32_t number;
        // The id written back as text. It is normalised and may differ from the input: "#12abc" is
        // read as 12 and comes back as "#12".
        std::u16string back;
    } cases[] = {
        {u"#10", true, 10, u"#10"},       {u"#-3", true, -3, u"#-3"},  {u"# 7", true, 7, u"#7"},
        {u"#12abc", true, 12, u"#12"},    {u"#", true, 0, u"#0"},      {u"#x", true, 0, u"#0"},
        {u"#99999999999", true, 2147483647, u"#2147483647"},
        {u"ICON", false, 0, u"ICON"},     {u"10", false, 0, u"10"},    {u"", false, 0, u""},
    };
    for (const Case& c : cases) {
        ResourceId id = resource_id_from_text(c.text);
        EXPECT_EQ(id.numeric, c.numeric) << wide_to_utf8_string(c.text);
        EXPECT_EQ(id.number, c.number) << wide_to_utf8_string(c.text);
        EXPECT_EQ(resource_id_text(id), c.back) << wide_to_utf8_string(c.text);
    }
}

namespace {

// A module file with a fixed table of resources, keyed by the texts of type and name.
class TableResourceLoader : public ResourceFileLoader {
public:
    // Keys are the normalised texts of the ids, so "# 7" and "#7" would find the same entry. The
    // map is sorted, which fixes the order of the names: "#1" comes before "NOTES".
    std::map<std::pair<std::u16string, std::u16string>, std::string> resources;  // (type, name) -> bytes
    // Kept apart from the resources so that a type can be listed without having any resource.
    std::vector<ResourceId> types;
    // Optional and not owned: the list must outlive the loader, which appends to it on each
    // enum_names call.
    std::vector<std::u16string>* asked_types = nullptr;

    // One path opens and any other leaves the loader unloaded, which is how a test gets a module
    // whose file failed.
    void load(const std::u16string& path) override { loaded_ = path == u"module.bin"; }
    void unload() override { loaded_ = false; }
    bool is_loaded() const override { return loaded_; }
    std::vector<ResourceId> enum_types() override { return types; }
    std::vector<ResourceId> enum_names(const ResourceId& type) override {
        // Recorded before the search, so that a question for a type without names is seen as well.
        if (asked_types) asked_types->push_back(resource_id_text(type));
        std::vector<ResourceId> names;
        for (auto& entry : resources)
            if (entry.first.first == resource_id_text(type)) names.push_back(resource_id_from_text(entry.first.second));
        return names;
    }
    // The bytes stay inside the map, so the pointer holds only while the loader lives and the
    // entry is unchanged. An empty resource is found with size 0; a missing one gives null and
    // leaves the size as it was.
    const void* find_resource(const ResourceId& name, const ResourceId& type, size_t* size) override {
        auto found = resources.find({resource_id_text(type), resource_id_text(name)});
        if (found == resources.end()) return nullptr;
        *size = found->second.size();
        return found->second.data();
    }

private:
    bool loaded_ = false;
};

// Builds the table for the module tests. The type #6 is listed but has no resources, and NOTES
// exists but is empty, so that "nothing there" is met in both ways.
std::unique_ptr<ResourceFileLoader> sample_resources(std::vector<std::u16string>* asked_types = nullptr) {
    auto loader = std::make_unique<TableResourceLoader>();
    loader->types = {resource_id_from_text(u"#10"), resource_id_from_text(u"TEXT"), resource_id_from_text(u"#6")};
    loader->resources[{u"#10", u"#1"}] = "h\xC3\xA9llo";
    loader->resources[{u"#10", u"NOTES"}] = "";
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    loader->resources[{u"TEXT", u"PLAIN"}] = std::string("A\0B\0", 4);
    // The literal is split because the A would otherwise be read as a further hex digit of the
    // escape before it.
    loader->resources[{u"TEXT", u"MARKED"}] = std::string("\xFF\xFE" "A\0B\0", 6);
    loader->resources[{u"TEXT", u"SWAPPED"}] = std::string("\xFE\xFF\0A\0B", 6);
    // Three bytes, 41 00 42: one whole UTF-16 unit and half of another.
    loader->resources[{u"TEXT", u"ODD"}] = std::string("A\0B", 3);
    loader->asked_types = asked_types;
    return loader;
}

// A null string reads as empty text here, so the table below can cover missing resources too; null
// itself is checked separately.
std::u16string text(string* s) { return string_to_wstring(s); }

}  // namespace

TEST(IoResourceModule, EnumeratesTypesAndNamesAsTexts) {
    std::vector<std::u16string> asked;
    // The list is declared before the module so that the loader's pointer to it stays valid until
    // the module is gone.
    ResourceModule module(u"module.bin", sample_resources(&asked));
    EXPECT_EQ(array_texts(module.enum_resource_types()), (std::vector<std::u16string>{u"#10", u"TEXT", u"#6"}));
    EXPECT_EQ(array_texts(module.enum_resource_names(u"#10")), (std::vector<std::u16string>{u"#1", u"NOTES"}));
    // A known type without names gives null, not an empty array.
    EXPECT_EQ(module.enum_resource_names(u"#6"), nullptr);
    EXPECT_EQ(module.enum_resource_names(u"10"), nullptr);  // a name, not the number
    // One question per enum_resource_names call, in order; listing the types asks for no names.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"#10", u"#6", u"10"}));
}

TEST(IoResourceModule, LoadsEachResourceInTheThreeForms) {
    // The same bytes in three readings. "héllo" is 68 C3 A9 6C 6C 6F: as UTF-8 it is five
    // characters, as little-endian pairs it is C368, 6CA9 and 6F6C, and as base64 it is
    // "aMOpbGxv". The Unicode form drops a byte order mark, swaps the bytes after FE FF and leaves
    // out an odd last byte; base64 keeps all of them.
    struct Case {
        std::u16string name, type;
        std::u16string utf8, unicode, base64;
    } cases[] = {
        {u"#1", u"#10", u"h\u00e9llo", u"\uC368\u6CA9\u6F6C", u"aMOpbGxv"},
        {u"PLAIN", u"TEXT", std::u16string(u"A\0B\0", 4), u"AB", u"QQBCAA=="},
        {u"MARKED", u"TEXT", u"", u"AB", u"//5BAEIA"},
        {u"SWAPPED", u"TEXT", u"", u"AB", u"/v8AQQBC"},
        {u"ODD", u"TEXT", std::u16string(u"A\0B", 3), u"A", u"QQBC"},
        {u"NOTES", u"#10", u"", u"", u""},     // empty resource
        {u"#2", u"#10", u"", u"", u""},        // missing name
        {u"PLAIN", u"#99", u"", u"", u""},     // missing type
    };
    ResourceModule module(u"module.bin", sample_resources());
    for (const Case& c : cases) {
        std::string label = wide_to_utf8_string(c.type + u"/" + c.name);
        // The byte order marks FF FE and FE FF are not valid UTF-8, so these two rows have no
        // UTF-8 expectation and their empty column is not used.
        if (c.name != u"MARKED" && c.name != u"SWAPPED") {
            EXPECT_EQ(text(module.load_resource(c.name, c.type)), c.utf8) << label;
        }
        EXPECT_EQ(text(module.load_unicode_resource(c.name, c.type)), c.unicode) << label;
        EXPECT_EQ(text(module.load_binary_resource(c.name, c.type)), c.base64) << label;
    }
    // text() hides the difference between null and empty, so null is checked directly for an empty
    // resource and for a missing one.
    EXPECT_EQ(module.load_resource(u"NOTES", u"#10"), nullptr);
    EXPECT_EQ(module.load_binary_resource(u"#2", u"#10"), nullptr);
}

TEST(IoResourceModule, AFileThatDidNotOpenGivesOnlyEmptyResults) {
    ResourceModule module(u"other.bin", sample_resources());
    EXPECT_FALSE(module.is_loaded());
    EXPECT_EQ(module.enum_resource_types(), nullptr);
    EXPECT_EQ(module.enum_resource_names(u"#10"), nullptr);
    EXPECT_EQ(module.load_resource(u"#1", u"#10"), nullptr);
    EXPECT_EQ(module.load_unicode_resource(u"#1", u"#10"), nullptr);
    EXPECT_EQ(module.load_binary_resource(u"#1", u"#10"), nullptr);
}

TEST(IoResourceExports, FilesOfThisPlatformHaveNoResources) {
    // The running test program is a file that surely exists and opens, but an executable of this
    // platform carries no module resources.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    string* path = string_from_std_string(program);
    string* type = string_from_utf8("#10");
    string* name = string_from_utf8("#1");
    // Without a loader argument the module uses the platform's own. That the file opens shows that
    // the nulls below do not come from a failed load.
    ResourceModule module(utf8_string_to_wide(program));
    EXPECT_TRUE(module.is_loaded());
    LogCapture log;
    EXPECT_EQ(enum_resource_types__PA_PZ6string__PZ2IOPZ6string(nullptr, path), nullptr);
    EXPECT_EQ(enum_resource_names__PA_PZ6string__PZ2IOPZ6stringPZ6string(nullptr, path, type), nullptr);
    EXPECT_EQ(load_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    EXPECT_EQ(load_unicode_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    EXPECT_EQ(load_binary_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    // Having no resources is an ordinary answer and leaves no message in the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST(IoResourceExports, AFileThatCannotBeOpenedIsLoggedOnce) {
    ScratchFolder folder;
    // The numbers are the platform's error codes: 2 for a file that does not exist, 21 for a
    // folder. An empty path counts as not existing.
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.path() + "/missing.dll", "LoadLibrary failed with error 2: "},
        {folder.path(), "LoadLibrary failed with error 21: "},  // a folder is not a module file
        {"", "LoadLibrary failed with error 2: "},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that the count of one line belongs to this call alone.
        LogCapture log;
        string* path = string_from_std_string(c.path);
        EXPECT_EQ(enum_resource_types__PA_PZ6string__PZ2IOPZ6string(nullptr, path), nullptr) << c.path;
        // Stops the test on any other count, because the next check reads the first line.
        ASSERT_EQ(log.lines().size(), 1u) << c.path;
        EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
        string_release(path);
    }
}
