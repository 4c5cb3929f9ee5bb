// Run-time bound libraries: the loader, the beside-the-program rule and function tables.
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
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"

namespace fs = std::filesystem;

namespace {

// The folder (with a trailing '/') and file name of the system's maths library.
void libm_location(std::u16string* folder, std::u16string* name) {
    // Finds the library by asking which loaded file contains cos. The cast picks the double
    // overload, since std::cos alone is ambiguous. Results go out through pointers because ASSERT
    // macros need a function returning void.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
    // Symbolic links are resolved, so the folder and name describe the real file, and that name
    // may differ from libm.so.6.
    fs::path path = fs::canonical(info.dli_fname);
    *folder = utf8_string_to_wide(path.parent_path().string() + "/");
    *name = utf8_string_to_wide(path.filename().string());
}

// A fresh empty folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "autoload-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, which is why the
        // pattern is a modifiable string and not a literal.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    // Ends in a slash, the same form libm_location gives, so a folder and a file name can simply
    // be joined.
    std::u16string folder() const { return utf8_string_to_wide(path_ + "/"); }

private:
    std::string path_;
};

}  // namespace

TEST(AutoloadLoader, NamesThatWouldLeaveTheFolderAreRefused) {
    // Leading dots alone do not disqualify a name: "..lib.so" is an ordinary file name, while "."
    // and ".." are folders. A backslash counts as a separator too. The name with an embedded null
    // is built with an explicit length of 3, otherwise the string would end at "a"; passed on as a
    // C string it would be cut the same way.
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
    // Equal addresses show that the loader opened the maths library already in the process, not a
    // second copy of it.
    EXPECT_EQ(loader->resolve(u"cos"), dlsym(RTLD_DEFAULT, "cos"));
    EXPECT_EQ(loader->resolve(u"no_such_function_here"), nullptr);
    loader->unload();
    EXPECT_FALSE(loader->is_loaded());
    // The test program itself may keep the maths library mapped, so the null has to come from the
    // loader's own state.
    EXPECT_EQ(loader->resolve(u"cos"), nullptr);
}

TEST(AutoloadLoader, NeverUsesTheSearchPathOrARelativeFolder) {
    TempFolder empty;
    std::u16string folder, name;
    libm_location(&folder, &name);
    // The library is on the system's search path, but not in the loader's folder.
    auto beside_empty = make_library_loader_in(empty.folder());
    // Given to dlopen as a bare name this would be found on the search path, so a failure here
    // shows that the loader's folder was applied.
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
    // The copy has a name of its own, so it can only be found through the folder and not as a
    // library already loaded.
    fs::copy_file(wide_to_utf8_string(folder + name), outer.path() + "/inner/libcopy.so");
    // A genuine library one level up: when loading it fails, the cause is the path in the name and
    // not a missing or broken file.
    fs::copy_file(wide_to_utf8_string(folder + name), outer.path() + "/libabove.so");

    auto loader = make_library_loader_in(utf8_string_to_wide(outer.path() + "/inner/"));
    loader->load(u"../libabove.so");
    EXPECT_FALSE(loader->is_loaded());
    // The same loader is used again on purpose: a refused name must not spoil a later valid load.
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
    // Resolving a function as well shows that the loaded state is backed by a usable library.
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
        // The opens flag given at construction decides whether a load succeeds, so both outcomes
        // can be tested without real files.
        loaded_ = opens_;
    }
    void unload() override {
        journal_->calls.push_back(tag_ + " unload");
        loaded_ = false;
    }
    bool is_loaded() const override { return loaded_; }
    void* resolve(const std::u16string& name) override {
        // Names missing from the table give null, as with a library that lacks the function.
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

// Registers the addresses of its own pointers, so resolve_functions can write to them later. The
// pointers are public so that tests can read them, or plant a stale value.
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
    // Only "first" is entered; "second" is left out to play the function a library does not have.
    loader->table[u"first"] = reinterpret_cast<void*>(&first_function);
    return loader;
}

}  // namespace

TEST(AutoloadModule, FunctionsFollowTheLoaderAndMissingOnesStayNull) {
    LoaderJournal journal;
    TwoFunctionModule module;
    EXPECT_FALSE(module.is_loaded());
    EXPECT_EQ(module.first, nullptr);

    // Ownership of the loader moves into the module, so the journal is the only way to follow it
    // afterwards.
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
    // "A deleted" without "A unload" shows that replacing a loader destroys it but does not ask it
    // to unload. B has no deleted entry yet because the module still holds it.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A load a.so", "A deleted", "B load b.so"}));
}

TEST(AutoloadModule, DestructorUnloadsOnlyALoadedModule) {
    for (bool opens : {true, false}) {
        LoaderJournal journal;
        {
            // The inner scope ends the module's life before the journal is compared. A loader that
            // opened gives load, unload, deleted; one that failed gives load, deleted.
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
    // Does all its binding in the constructor: register the pointers, load, then resolve.
    // Resolving comes last because it needs both the registered names and the loaded library.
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
    // One absent function leaves its own pointer null without affecting cosine or the loaded
    // state.
    EXPECT_EQ(module.missing, nullptr);
}

TEST(AutoloadSystemLibraries, OtherSystemsLibrariesAreAbsentAndTheirFunctionsNull) {
    DWMApiDll* dwm = dwm_api_instance();
    // Both ways of reaching the object must give the same one, or callers could see different
    // function tables.
    EXPECT_EQ(dwm, DWMApiDll::instance());
    EXPECT_FALSE(dwm->is_loaded());
    // Null is how callers learn that a function is absent, so each pointer has to be tested before
    // it is called.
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
