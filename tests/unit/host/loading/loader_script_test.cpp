// The script loader: loading from files, evaluation in a loaded layer, include files, compile mode
// and the registration function a compiled program replays.
#include <gtest/gtest.h>

#include <llvm/Bitcode/BitcodeReader.h>
#include <llvm/IR/Constants.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Module.h>
#include <llvm/Support/MemoryBuffer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "builtins/builtin_library.h"
#include "compiler/registry/jit_engine.h"
#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"
#include "helpers/log_capture.h"
#include "helpers/script_layer.h"

namespace {

namespace fs = std::filesystem;

// INT32_MIN stands for a symbol the layer does not have, so an expectation of another value fails
// with that number and no null pointer is read. The storage is read as 32 bits, which fits script
// globals declared int.
int32_t global_int(Layer& layer, const char* name) {
    auto* storage = static_cast<int32_t*>(loaded_symbol(layer, name));
    return storage ? *storage : INT32_MIN;
}

// A scratch folder with files, removed afterwards.
class LoaderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name keeps
        // the tests of one process apart.
        folder_ = fs::temp_directory_path() / ("loader_test_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The option lives in the process-wide context, so a path left here would put the scripts
        // of later tests into compile mode, where they count as not loaded.
        QuorelContext::instance()->compile_option.clear();
        fs::remove_all(folder_);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a test loads the file.
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return (folder_ / name).string();
    }
    std::u16string path(const std::string& name) const { return (folder_ / name).u16string(); }
    fs::path folder_;
};

// The counter goes from 0 to 2 with the first text and to 5 with the second, which also defines
// made as 5 * 10 = 50. The third text reads made and leaves 50 + 1 = 51.
TEST(LoaderEval, TextsEvaluatedOneAfterAnotherSeeWhatTheLoadAndEarlierTextsDefined) {
    ScriptLayer script("int counter = 0\nmethod bump(int by)\n  counter = counter + by\nend\n");
    ASSERT_TRUE(script.loaded());
    Layer& layer = script.layer();
    // The initialisers at the top level of the script run here, so the counter holds its 0 before
    // the first text adds to it.
    run_main(layer);
    EXPECT_EQ(eval_in_layer(layer, "bump(2)\n"), 0);
    EXPECT_EQ(eval_in_layer(layer, "bump(3)\nint made = counter * 10\n"), 0);
    EXPECT_EQ(global_int(layer, "counter"), 5);
    EXPECT_EQ(eval_in_layer(layer, "counter = made + 1\n"), 0) << "a global defined by an evaluation stays";
    EXPECT_EQ(global_int(layer, "counter"), 51);
}

TEST(LoaderEval, TextsThatDoNotCompileAreRefusedAndTheLayerStaysUsable) {
    ScriptLayer script("int counter = 0\n");
    ASSERT_TRUE(script.loaded());
    Layer& layer = script.layer();
    {
        // The capture ends with this block, so its check concerns the syntax error alone.
        LogCapture log;
        EXPECT_EQ(eval_in_layer(layer, "counter = = 1\n"), -1);
        EXPECT_TRUE(log.contains("1 error(s) detected, can't execute"));
    }
    // This text fails at a later stage than the one above but gives the same -1, and the next line
    // shows that evaluation still works afterwards.
    EXPECT_EQ(eval_in_layer(layer, "int late = 1\nlate = 5 every 1\n"), -1) << "a generator error";
    EXPECT_EQ(eval_in_layer(layer, "counter = 4\n"), 0);
    EXPECT_EQ(global_int(layer, "counter"), 4);
    Layer unloaded;
    LogCapture log;
    EXPECT_EQ(eval_in_layer(unloaded, "int x = 1\n"), -1);
    EXPECT_TRUE(log.contains("no script was loaded from source"));
}

TEST(LoaderEval, ScriptsEvaluateThroughTheEvalNative) {
    // The initialisers run in order: the counter is 1 when eval adds 41, giving 42, and result
    // takes eval's own return value, 0 for success. The evaluated text has no newline at its end,
    // unlike the texts in the tests above.
    ScriptLayer script("int counter = 1\nint result = eval(\"counter = counter + 41\")\n");
    ASSERT_TRUE(script.loaded());
    run_main(script.layer());
    EXPECT_EQ(global_int(script.layer(), "counter"), 42);
    EXPECT_EQ(global_int(script.layer(), "result"), 0);
}

// The built-in library with one more function that has no native and no export of its name.
static void declare_library_with_a_missing_native(Types& registry) {
    declare_builtin_library(registry);
    registry.declare_function(nullptr, nullptr, "nowhere_at_all", false, TYPE_VOID, {}, nullptr);
}

// A call of a built-in function that has no code anywhere is refused before the program runs: the
// missing function is reported and nothing of main runs, instead of a call to nowhere.
TEST(LoaderLink, ACallOfABuiltInWithoutCodeIsRefusedBeforeTheProgramRuns) {
    // The declarer is set for the whole process. It has to be in place before the script is
    // loaded, and the ordinary one goes back afterwards so that later tests do not see the extra
    // function.
    set_builtin_library_declarer(declare_library_with_a_missing_native);
    LogCapture log;
    {
        ScriptLayer script("print \"before\"\nnowhere_at_all()\nprint \"after\"\n");
        // The refusal may come from the load or from starting main, and the test accepts both: the
        // log decides.
        if (script.loaded()) run_main(script.layer());
    }
    set_builtin_library_declarer(declare_builtin_library);
    // The symbol is the function's name followed by its return type and its arguments, here void
    // and none.
    EXPECT_TRUE(log.contains("Symbols not found: [ nowhere_at_all__v__v ]"));
    // This print stands ahead of the bad call, so its absence shows that main never started, not
    // merely that it stopped at the call.
    EXPECT_FALSE(log.contains("before"));
    EXPECT_FALSE(log.contains("after"));
}

TEST(LoaderForget, ForgettingALayerDetachesTheEngineTheLoaderMadeButNotOneItWasGiven) {
    std::string error;
    // The given engine is created outside the loop, so it outlives the layer it is attached to.
    std::unique_ptr<JitEngine> given = JitEngine::create(&error);
    ASSERT_NE(given, nullptr) << error;
    struct Case {
        JitEngine* attached;  // attached before the load; null: the loader makes one
        JitEngine* after;     // the layer's engine once the loader forgot it
    };
    // In the first case the layer comes without an engine and ends without one. In the second the
    // caller's engine is there before the load and must still be attached after the loader forgot
    // the layer.
    for (const Case& c : {Case{nullptr, nullptr}, Case{given.get(), given.get()}}) {
        auto* layer = new Layer;
        if (c.attached) layer->attach_engine(c.attached);
        ASSERT_EQ(load_script_text(*layer, "int x = 1\n", "test.u", u""), ScriptLoad::LOADED);
        // Checked in both cases, so that the null expected later in the first one can only come
        // from forgetting.
        ASSERT_NE(layer->engine(), nullptr);
        forget_loaded_script(layer);
        EXPECT_EQ(layer->engine(), c.after) << "a layer never keeps an engine that is gone";
        EXPECT_EQ(loaded_symbol(*layer, "x"), nullptr) << "the loader keeps nothing for it";
        // The layer is deleted next, and the current layer must not be left pointing at freed
        // memory.
        set_current_layer(nullptr);
        delete layer;
    }
}

TEST_F(LoaderFiles, IncludeOnceReadsAFileOnceAndIncludeEveryTime) {
    write("bump.u", "hits = hits + 1\n");
    // The first include_once adds 1, the second is skipped and the two plain includes add 1 each,
    // which makes 3. The included text uses hits, which the including file defines above it.
    write("main.u",
          "int hits = 0\ninclude_once \"bump.u\"\ninclude_once \"bump.u\"\ninclude \"bump.u\"\ninclude \"bump.u\"\n");
    Layer* layer = new Layer;
    ASSERT_EQ(load_script(*layer, path("main.u")), ScriptLoad::LOADED);
    run_main(*layer);
    EXPECT_EQ(global_int(*layer, "hits"), 3);
    EXPECT_EQ(layer->module_name, "main.u");
    // The layer remembers its once-included files for later evaluations too.
    EXPECT_EQ(eval_in_layer(*layer, "include_once \"bump.u\"\ninclude \"bump.u\"\n"), 0);
    // The evaluated include_once is skipped because the load already read the file, so only the
    // plain include counts: 3 + 1 = 4.
    EXPECT_EQ(global_int(*layer, "hits"), 4);
    set_current_layer(nullptr);
    // The loader is told while the layer still exists; the delete comes last.
    forget_loaded_script(layer);
    delete layer;
}

TEST_F(LoaderFiles, MissingFilesAndUrlsAreNotLoaded) {
    struct Case {
        std::u16string path;
        const char* message;
    };
    const Case cases[] = {
        {path("absent.u"), "not found."},
        {u"http://example.org/start.u", "only local script files can be loaded"},
        {u"https://example.org/start.u", "only local script files can be loaded"},
    };
    // Each case has its own layer and its own capture, so the message of one case cannot satisfy
    // the next.
    for (const Case& c : cases) {
        Layer layer;
        LogCapture log;
        EXPECT_EQ(load_script(layer, c.path), ScriptLoad::FAILED);
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        forget_loaded_script(&layer);
    }
    // The main file itself is local and is found; the refusal has to come from its include.
    write("main.u", "include \"http://example.org/x.u\"\nprint 1\n");
    Layer layer;
    LogCapture log;
    load_script(layer, path("main.u"));
    EXPECT_TRUE(log.contains("only local script files can be loaded")) << "includes are local files too";
    set_current_layer(nullptr);
    forget_loaded_script(&layer);
}

TEST_F(LoaderFiles, CompileModeWritesVerifiedBitcodeThatNamesNoHostAddress) {
    QuorelContext& context = *QuorelContext::instance();
    // With a path set here, loading a script writes its bitcode to that file. The layer then
    // reports that it is not loaded, which is the expected outcome of a good compile.
    context.compile_option = (folder_ / "program.bc").string();
    {
        ScriptLayer script("define object counter\n  property int n = 2\nend\ninstance counter c\nend\nprint system\n");
        EXPECT_FALSE(script.loaded());
    }
    auto buffer = llvm::MemoryBuffer::getFile(context.compile_option);
    ASSERT_TRUE(buffer) << "the bitcode file was written";
    // Declared ahead of the module, because a module must not outlive its context.
    llvm::LLVMContext llvm_context;
    auto module = llvm::parseBitcodeFile((*buffer)->getMemBufferRef(), llvm_context);
    // An llvm::Expected has to be tested before its value is used, and the test has to stop here
    // if parsing failed.
    ASSERT_TRUE(static_cast<bool>(module));
    EXPECT_EQ((*module)->getTargetTriple(), "x86_64-pc-linux-gnu");
    EXPECT_EQ((*module)->getDataLayout().getPointerSizeInBits(), 64u);
    // Both need a body in the file: main, and the registration function that fills the registry
    // when the program starts.
    for (const char* defined : {"main__i__v", "typesInit__v__v"}) {
        llvm::Function* f = (*module)->getFunction(defined);
        ASSERT_NE(f, nullptr) << defined;
        EXPECT_FALSE(f->isDeclaration()) << defined;
    }
    llvm::GlobalVariable* system = (*module)->getGlobalVariable("G__system__PZ6SYSTEM");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isDeclaration()) << "the program's storage, bound when it is linked";
    // No constant anywhere turns an integer into an address (offsets into the thread's segment,
    // address space 257, which the stack check reads, are no addresses of the process).
    for (llvm::Function& f : **module)
        for (llvm::BasicBlock& block : f)
            for (llvm::Instruction& instruction : block)
                for (llvm::Value* operand : instruction.operands()) {
                    // The cast gives null for operands that are not constant expressions. The
                    // address space is asked for only after the type proved to be a pointer, since
                    // other types have none.
                    if (auto* e = llvm::dyn_cast<llvm::ConstantExpr>(operand);
                        e && e->getType()->isPointerTy() && e->getType()->getPointerAddressSpace() == 0) {
                        EXPECT_NE(e->getOpcode(), llvm::Instruction::IntToPtr) << f.getName().str();
                    }
                }

    // Code with generator errors is not written.
    fs::remove(context.compile_option);
    {
        LogCapture log;
        ScriptLayer script("int x = 1\nx = 5 every 1\n");
        EXPECT_FALSE(script.loaded());
    }
    // The file of the good compile was removed above and the option is still set, so a file found
    // here could only come from the failed compile.
    EXPECT_FALSE(fs::exists(context.compile_option));
}

// The registry a program rebuilds by running its registration function in a fresh layer matches the
// compiler's record for record.
TEST(LoaderRegistration, ReplayingTypesInitRebuildsEveryOwnRecordUnderItsId) {
    // The script mixes kinds of record: a class with a property, an event and a method, a derived
    // class with its own area, an instance, a free method, and arrays without and with a size.
    ScriptLayer script(
        "define object figure\n"
        "  property string label = \"figure\"\n"
        "  event draw(int scale)\n"
        "  method area() returns real64\n"
        "    return 0\n"
        "  end\n"
        "end\n"
        "define figure square\n"
        "  property real64 side = 2\n"
        "  method area() returns real64\n"
        "    return .side * .side\n"
        "  end\n"
        "end\n"
        "instance square box\nend\n"
        "method twice(int v) returns int\n  return v * 2\nend\n"
        "string names[]\n"
        "real64 corners[4]\n");
    ASSERT_TRUE(script.loaded());
    Layer& compiled = script.layer();
    auto* types_init = reinterpret_cast<void (*)()>(loaded_symbol(compiled, "typesInit__v__v"));
    ASSERT_NE(types_init, nullptr);

    Layer replayed;
    // The registration function takes no arguments and finds the registry to fill through the
    // building layer. The built-ins go in first, so that the program's own ids start at the same
    // number as in the compiler; the assertion stops the test before a replay with shifted ids.
    set_building_layer(&replayed);
    replayed.register_builtins();
    ASSERT_EQ(replayed.first_own_id(), compiled.first_own_id());
    types_init();
    set_building_layer(nullptr);

    // The loop below walks the compiler's records only, so this comparison is what catches
    // additional ones in the replay.
    EXPECT_EQ(replayed.next_id(), compiled.next_id());
    // Starting at the first own id leaves out the built-in records.
    for (auto it = compiled.records().lower_bound(compiled.first_own_id()); it != compiled.records().end(); ++it) {
        const TypeRecord* want = it->second.get();
        const TypeRecord* got = replayed.type_record(it->first);
        ASSERT_NE(got, nullptr) << "id " << it->first << " " << want->name;
        EXPECT_EQ(got->kind, want->kind) << "id " << it->first;
        EXPECT_EQ(got->name, want->name) << "id " << it->first;
        if (want->kind == KIND_CLASS) {
            // Members are compared by position, so their order counts too. The equal size is
            // asserted first to keep the index in range for both.
            ASSERT_EQ(got->members.size(), want->members.size()) << want->name;
            for (size_t i = 0; i < want->members.size(); ++i) {
                EXPECT_EQ(got->members[i]->name, want->members[i]->name);
                EXPECT_EQ(got->members[i]->type, want->members[i]->type);
            }
        }
        // An address is expected only where the compiler generated code for the function.
        if (want->kind == KIND_FUNCTION && want->has_generated_code) {
            EXPECT_NE(got->native_address, nullptr) << "the code of " << want->name;
        }
    }
}

}  // namespace
