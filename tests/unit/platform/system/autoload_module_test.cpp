// Run-time bound libraries (the loader, the beside-the-program rule, function tables) and resource
// modules over a stand-in resource loader and over the platform's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/autoload_module.h"
#include "platform/system/module_loader.h"
#include "platform/posix/system/posix_module_loader.h"
#include "platform/system/system_libraries.h"
#include "helpers/log_capture.h"
#include "host/startup/resource_module.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"

namespace fs = std::filesystem;

namespace {

// The folder (with a trailing '/') and file name of the system's maths library.
void libm_location(std::u16string* folder, std::u16string* name) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
    fs::path path = fs::canonical(info.dli_fname);
    *folder = utf8_string_to_wide(path.parent_path().string() + "/");
    *name = utf8_string_to_wide(path.filename().string());
}

// A fresh empty folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "autoload-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::u16string folder() const { return utf8_string_to_wide(path_ + "/"); }

private:
    std::string path_;
};

std::vector<std::u16string> array_texts(MAP* array) {
    std::vector<std::u16string> texts;
    for (int32_t i = 0; i < length__i__PZ3map(array); ++i)
        texts.push_back(string_to_wstring(*static_cast<string**>(i32_ix__Pv__PPZ3mapii(&array, TYPE_STRING, i))));
    return texts;
}

}  // namespace

TEST(AutoloadLoader, NamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        std::u16string name;
        bool acceptable;
    } cases[] = {
        {u"libm.so.6", true},       {u"MultiTouchSDK.dll", true}, {u"..lib.so", true},
        {u"", false},               {u".", false},                {u"..", false},
        {u"../libm.so.6", false},   {u"sub/libm.so.6", false},    {u"..\\libm.so.6", false},
        {u"/usr/lib/libm.so", false}, {std::u16string(u"a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(library_name_acceptable(c.name), c.acceptable) << wide_to_utf8_string(c.name);
}

TEST(AutoloadLoader, LoadsResolvesAndUnloadsBesideItsFolder) {
    std::u16string folder, name;
    libm_location(&folder, &name);
    auto loader = make_library_loader_in(folder);
    loader->load(name);
    ASSERT_TRUE(loader->is_loaded());
    EXPECT_EQ(loader->resolve(u"cos"), dlsym(RTLD_DEFAULT, "cos"));
    EXPECT_EQ(loader->resolve(u"no_such_function_here"), nullptr);
    loader->unload();
    EXPECT_FALSE(loader->is_loaded());
    EXPECT_EQ(loader->resolve(u"cos"), nullptr);
}

TEST(AutoloadLoader, NeverUsesTheSearchPathOrARelativeFolder) {
    TempFolder empty;
    std::u16string folder, name;
    libm_location(&folder, &name);
    // The library is on the system's search path, but not in the loader's folder.
    auto beside_empty = make_library_loader_in(empty.folder());
    beside_empty->load(u"libm.so.6");
    EXPECT_FALSE(beside_empty->is_loaded());
    // A relative folder (or none) refuses even a name that exists there.
    for (std::u16string bad_folder : {std::u16string(), std::u16string(u"."), std::u16string(u"./")}) {
        auto loader = make_library_loader_in(bad_folder);
        loader->load(name);
        EXPECT_FALSE(loader->is_loaded()) << wide_to_utf8_string(bad_folder);
    }
}

TEST(AutoloadLoader, LoadsACopyPlacedInItsFolderAndNothingOutsideIt) {
    TempFolder outer;
    std::u16string folder, name;
    libm_location(&folder, &name);
    fs::create_directory(outer.path() + "/inner");
    fs::copy_file(wide_to_utf8_string(folder + name), outer.path() + "/inner/libcopy.so");
    fs::copy_file(wide_to_utf8_string(folder + name), outer.path() + "/libabove.so");

    auto loader = make_library_loader_in(utf8_string_to_wide(outer.path() + "/inner/"));
    loader->load(u"../libabove.so");
    EXPECT_FALSE(loader->is_loaded());
    loader->load(u"libcopy.so");
    ASSERT_TRUE(loader->is_loaded());
    auto copied_cos = reinterpret_cast<double (*)(double)>(loader->resolve(u"cos"));
    ASSERT_NE(copied_cos, nullptr);
    EXPECT_DOUBLE_EQ(copied_cos(0.0), 1.0);
    loader->unload();
}

TEST(AutoloadLoader, ThePlatformLoaderLooksBesideTheRunningProgram) {
    // The test program's folder holds the runtime library, and not the maths library.
    auto beside_program = make_library_loader();
    beside_program->load(u"libquorel.so");
    EXPECT_TRUE(beside_program->is_loaded());
    EXPECT_NE(beside_program->resolve(u"enum_resource_types__PA_PZ6string__PZ2IOPZ6string"), nullptr);
    beside_program->unload();
    beside_program->load(u"libm.so.6");
    EXPECT_FALSE(beside_program->is_loaded());
}

namespace {

// Records what an AutoloadModule asks of its loader; resolves the names in its table.
struct LoaderJournal {
    std::vector<std::string> calls;
};

class RecordingLoader : public ModuleLoader {
public:
    RecordingLoader(LoaderJournal* journal, std::string tag, bool opens)
        : journal_(journal), tag_(std::move(tag)), opens_(opens) {}
    ~RecordingLoader() override { journal_->calls.push_back(tag_ + " deleted"); }
    void load(const std::u16string& name) override {
        journal_->calls.push_back(tag_ + " load " + wide_to_utf8_string(name));
        loaded_ = opens_;
    }
    void unload() override {
        journal_->calls.push_back(tag_ + " unload");
        loaded_ = false;
    }
    bool is_loaded() const override { return loaded_; }
    void* resolve(const std::u16string& name) override {
        auto found = table.find(name);
        return found == table.end() ? nullptr : found->second;
    }
    std::map<std::u16string, void*> table;

private:
    LoaderJournal* journal_;
    std::string tag_;
    bool opens_;
    bool loaded_ = false;
};

int first_function(int x) { return x + 1; }
int second_function(int x) { return x + 2; }

class TwoFunctionModule : public AutoloadModule {
public:
    TwoFunctionModule() : AutoloadModule(u"no-such-library.so") {
        register_function(u"first", &first);
        register_function(u"second", &second);
        resolve_functions();
    }
    int (*first)(int) = nullptr;
    int (*second)(int) = nullptr;
};

std::unique_ptr<RecordingLoader> recording(LoaderJournal* journal, const std::string& tag, bool opens) {
    auto loader = std::make_unique<RecordingLoader>(journal, tag, opens);
    loader->table[u"first"] = reinterpret_cast<void*>(&first_function);
    return loader;
}

}  // namespace

TEST(AutoloadModule, FunctionsFollowTheLoaderAndMissingOnesStayNull) {
    LoaderJournal journal;
    TwoFunctionModule module;
    EXPECT_FALSE(module.is_loaded());
    EXPECT_EQ(module.first, nullptr);

    module.load_with(recording(&journal, "A", true), u"a.so");
    module.resolve_functions();
    ASSERT_TRUE(module.is_loaded());
    ASSERT_NE(module.first, nullptr);
    EXPECT_EQ(module.first(1), 2);
    EXPECT_EQ(module.second, nullptr);

    // A loader that fails clears what the previous one filled; the previous library stays open.
    module.second = &second_function;
    module.load_with(recording(&journal, "B", false), u"b.so");
    module.resolve_functions();
    EXPECT_FALSE(module.is_loaded());
    EXPECT_EQ(module.first, nullptr);
    EXPECT_EQ(module.second, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A load a.so", "A deleted", "B load b.so"}));
}

TEST(AutoloadModule, DestructorUnloadsOnlyALoadedModule) {
    for (bool opens : {true, false}) {
        LoaderJournal journal;
        {
            TwoFunctionModule module;
            module.load_with(recording(&journal, "L", opens), u"x.so");
        }
        std::vector<std::string> expected{"L load x.so"};
        if (opens) expected.push_back("L unload");
        expected.push_back("L deleted");
        EXPECT_EQ(journal.calls, expected) << opens;
    }
}

TEST(AutoloadModule, BindsARealLibraryByTable) {
    std::u16string folder, name;
    libm_location(&folder, &name);
    class MathModule : public AutoloadModule {
    public:
        MathModule(const std::u16string& folder, const std::u16string& name) : AutoloadModule(name) {
            register_function(u"cos", &cosine);
            register_function(u"no_such_function_here", &missing);
            load_with(make_library_loader_in(folder), name);
            resolve_functions();
        }
        double (*cosine)(double) = nullptr;
        void (*missing)() = nullptr;
    } module(folder, name);
    ASSERT_TRUE(module.is_loaded());
    ASSERT_NE(module.cosine, nullptr);
    EXPECT_DOUBLE_EQ(module.cosine(0.0), 1.0);
    EXPECT_EQ(module.missing, nullptr);
}

TEST(AutoloadSystemLibraries, OtherSystemsLibrariesAreAbsentAndTheirFunctionsNull) {
    DWMApiDll* dwm = dwm_api_instance();
    EXPECT_EQ(dwm, DWMApiDll::instance());
    EXPECT_FALSE(dwm->is_loaded());
    EXPECT_EQ(dwm->DwmIsCompositionEnabled, nullptr);
    EXPECT_EQ(dwm->DwmSetWindowAttribute, nullptr);
    EXPECT_EQ(dwm->DwmExtendFrameIntoClientArea, nullptr);
    EXPECT_FALSE(WTSAPI32Dll::instance()->is_loaded());
    EXPECT_EQ(WTSAPI32Dll::instance()->WTSRegisterSessionNotification, nullptr);
    EXPECT_FALSE(User32Dll::instance()->is_loaded());
    EXPECT_EQ(User32Dll::instance()->RegisterTouchWindow, nullptr);
    EXPECT_EQ(User32Dll::instance()->GetGestureInfo, nullptr);
    EXPECT_FALSE(MultiTouchSDKDll::instance()->is_loaded());
    EXPECT_EQ(MultiTouchSDKDll::instance()->StartComDevice, nullptr);
}

TEST(AutoloadResourceIds, TextsAndNumbers) {
    struct Case {
        std::u16string text;
        bool numeric;
        int32_t number;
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
    std::map<std::pair<std::u16string, std::u16string>, std::string> resources;  // (type, name) -> bytes
    std::vector<ResourceId> types;
    std::vector<std::u16string>* asked_types = nullptr;

    void load(const std::u16string& path) override { loaded_ = path == u"module.bin"; }
    void unload() override { loaded_ = false; }
    bool is_loaded() const override { return loaded_; }
    std::vector<ResourceId> enum_types() override { return types; }
    std::vector<ResourceId> enum_names(const ResourceId& type) override {
        if (asked_types) asked_types->push_back(resource_id_text(type));
        std::vector<ResourceId> names;
        for (auto& entry : resources)
            if (entry.first.first == resource_id_text(type)) names.push_back(resource_id_from_text(entry.first.second));
        return names;
    }
    const void* find_resource(const ResourceId& name, const ResourceId& type, size_t* size) override {
        auto found = resources.find({resource_id_text(type), resource_id_text(name)});
        if (found == resources.end()) return nullptr;
        *size = found->second.size();
        return found->second.data();
    }

private:
    bool loaded_ = false;
};

std::unique_ptr<ResourceFileLoader> sample_resources(std::vector<std::u16string>* asked_types = nullptr) {
    auto loader = std::make_unique<TableResourceLoader>();
    loader->types = {resource_id_from_text(u"#10"), resource_id_from_text(u"TEXT"), resource_id_from_text(u"#6")};
    loader->resources[{u"#10", u"#1"}] = "h\xC3\xA9llo";
    loader->resources[{u"#10", u"NOTES"}] = "";
    loader->resources[{u"TEXT", u"PLAIN"}] = std::string("A\0B\0", 4);
    loader->resources[{u"TEXT", u"MARKED"}] = std::string("\xFF\xFE" "A\0B\0", 6);
    loader->resources[{u"TEXT", u"SWAPPED"}] = std::string("\xFE\xFF\0A\0B", 6);
    loader->resources[{u"TEXT", u"ODD"}] = std::string("A\0B", 3);
    loader->asked_types = asked_types;
    return loader;
}

std::u16string text(string* s) { return string_to_wstring(s); }

}  // namespace

TEST(AutoloadResourceModule, EnumeratesTypesAndNamesAsTexts) {
    std::vector<std::u16string> asked;
    ResourceModule module(u"module.bin", sample_resources(&asked));
    EXPECT_EQ(array_texts(module.enum_resource_types()), (std::vector<std::u16string>{u"#10", u"TEXT", u"#6"}));
    EXPECT_EQ(array_texts(module.enum_resource_names(u"#10")), (std::vector<std::u16string>{u"#1", u"NOTES"}));
    EXPECT_EQ(module.enum_resource_names(u"#6"), nullptr);
    EXPECT_EQ(module.enum_resource_names(u"10"), nullptr);  // a name, not the number
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"#10", u"#6", u"10"}));
}

TEST(AutoloadResourceModule, LoadsEachResourceInTheThreeForms) {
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
        if (c.name != u"MARKED" && c.name != u"SWAPPED") {
            EXPECT_EQ(text(module.load_resource(c.name, c.type)), c.utf8) << label;
        }
        EXPECT_EQ(text(module.load_unicode_resource(c.name, c.type)), c.unicode) << label;
        EXPECT_EQ(text(module.load_binary_resource(c.name, c.type)), c.base64) << label;
    }
    EXPECT_EQ(module.load_resource(u"NOTES", u"#10"), nullptr);
    EXPECT_EQ(module.load_binary_resource(u"#2", u"#10"), nullptr);
}

TEST(AutoloadResourceModule, AFileThatDidNotOpenGivesOnlyEmptyResults) {
    ResourceModule module(u"other.bin", sample_resources());
    EXPECT_FALSE(module.is_loaded());
    EXPECT_EQ(module.enum_resource_types(), nullptr);
    EXPECT_EQ(module.enum_resource_names(u"#10"), nullptr);
    EXPECT_EQ(module.load_resource(u"#1", u"#10"), nullptr);
    EXPECT_EQ(module.load_unicode_resource(u"#1", u"#10"), nullptr);
    EXPECT_EQ(module.load_binary_resource(u"#1", u"#10"), nullptr);
}

TEST(AutoloadResourceExports, FilesOfThisPlatformHaveNoResources) {
    std::string program = fs::read_symlink("/proc/self/exe").string();
    string* path = string_from_std_string(program);
    string* type = string_from_utf8("#10");
    string* name = string_from_utf8("#1");
    ResourceModule module(utf8_string_to_wide(program));
    EXPECT_TRUE(module.is_loaded());
    LogCapture log;
    EXPECT_EQ(enum_resource_types__PA_PZ6string__PZ2IOPZ6string(nullptr, path), nullptr);
    EXPECT_EQ(enum_resource_names__PA_PZ6string__PZ2IOPZ6stringPZ6string(nullptr, path, type), nullptr);
    EXPECT_EQ(load_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    EXPECT_EQ(load_unicode_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    EXPECT_EQ(load_binary_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, path, type, name), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(AutoloadResourceExports, AFileThatCannotBeOpenedIsLoggedOnce) {
    TempFolder folder;
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.path() + "/missing.dll", "LoadLibrary failed with error 2: "},
        {folder.path(), "LoadLibrary failed with error 21: "},  // a folder is not a module file
        {"", "LoadLibrary failed with error 2: "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        string* path = string_from_std_string(c.path);
        EXPECT_EQ(enum_resource_types__PA_PZ6string__PZ2IOPZ6string(nullptr, path), nullptr) << c.path;
        ASSERT_EQ(log.lines().size(), 1u) << c.path;
        EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
        string_release(path);
    }
}
