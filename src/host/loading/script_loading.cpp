// Loading, compiling and evaluating scripts in a layer (see script_loading.h).
//
// Invariant: a layer's state here exists from its first load until forget_loaded_script; the
// layer-being-built slot is set exactly while a load or an evaluation generates code, and the
// parser's call-backs are bound to the loader's operations only for that time.

// The layer's header first: the parser runtime's headers define macros (HIDDEN) that clash with it.
#include "host/layer/quorel_layer.h"

#include <llvm/Bitcode/BitcodeWriter.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/Verifier.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/raw_ostream.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>

#include "compiler/front/include_context.h"
#include "compiler/front/parser_callbacks.h"
#include "compiler/registry/jit_engine.h"
#include "compiler/registry/llvm_state.h"
#include "compiler/front/script_load_parse.h"
#include "objects/system/program_object.h"
#include "host/startup/quorel_context.h"
#include "host/loading/script_loading.h"
#include "host/loading/script_loading_parts.h"
#include "support/core/runtime_switches.h"
#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"

namespace {

// The target every written program is built for.
const char* const kProgramTriple = "x86_64-pc-linux-gnu";

struct LoadedScript {
    std::unique_ptr<JitEngine> own_engine;  // when the layer had no engine attached
    JitEngine* engine = nullptr;
    IncludeContext includes;
    bool loaded = false;
    int evaluations = 0;
};

std::map<const Layer*, std::unique_ptr<LoadedScript>> g_scripts;
bool g_wrote_program = false;
std::vector<std::u16string> g_search_folders;
std::vector<std::u16string> g_files_read;

void note_file_read(std::u16string real_path) {
    if (std::find(g_files_read.begin(), g_files_read.end(), real_path) == g_files_read.end())
        g_files_read.push_back(std::move(real_path));
}

// The parser's call-backs, bound to the registry of the layer being built.
TypeRecord* host_find_class(const char* name) {
    Types* t = building_types();
    return t ? t->class_record_by_name(name) : nullptr;
}

TypeRecord* host_declare_class(const char* name, TypeRecord* base) {
    Types* t = building_types();
    return t ? t->declare_script_class(nullptr, name, base) : nullptr;
}

int32_t host_declare_pointer_member(TypeRecord* owner, const char* name, TypeRecord* target) {
    Types* t = building_types();
    if (t && owner && target) t->declare_pointer_member(owner, name, target);
    return 0;
}

int32_t host_declare_member(pANTLR3_BASE_TREE declaration, TypeRecord* cls, const char* name) {
    Types* t = building_types();
    if (t && cls) t->declare_member(declaration, cls, name);
    return 0;
}

void host_note_method(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    if (Types* t = building_types()) t->note_method(cls, definition);
}

void host_note_event(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    if (Types* t = building_types()) t->note_event(cls, definition);
}

void host_report(int level, const std::u16string& file, int line, const char* message) {
    log_printf(level, "%ls(%d) : %s", file.c_str(), line, message);
}

const ParserHostOps kHostOps = {host_find_class,  host_declare_class, host_declare_pointer_member, host_declare_member,
                                host_note_method, host_note_event,    host_report};

// For its lifetime: the layer is the one being built and the parser's call-backs reach it.
class Building {
public:
    explicit Building(Layer& layer) : saved_(parser_host_ops()) {
        set_building_layer(&layer);
        parser_set_host_ops(kHostOps);
    }
    ~Building() {
        parser_set_host_ops(saved_);
        set_building_layer(nullptr);
    }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

private:
    ParserHostOps saved_;
};

LoadedScript& state_of(Layer& layer) {
    std::unique_ptr<LoadedScript>& state = g_scripts[&layer];
    if (!state) {
        state = std::make_unique<LoadedScript>();
        state->includes.set_reader(read_script_file);
        state->includes.set_search_folders(g_search_folders);
    }
    return *state;
}

LoadedScript* loaded_state(const Layer& layer) {
    auto it = g_scripts.find(&layer);
    return it != g_scripts.end() && it->second->loaded ? it->second.get() : nullptr;
}

// The layer's engine: the one attached to it, else one the loader makes and keeps.
JitEngine* engine_for(Layer& layer, LoadedScript& state) {
    if (state.engine) return state.engine;
    if (auto* attached = dynamic_cast<JitEngine*>(layer.engine())) {
        state.engine = attached;
        return attached;
    }
    std::string error;
    state.own_engine = JitEngine::create(&error);
    if (!state.own_engine) {
        log_printf(LOG_ERROR, "can't execute: %s", error.c_str());
        return nullptr;
    }
    state.engine = state.own_engine.get();
    layer.attach_engine(state.engine);
    return state.engine;
}

// The noted methods and events declared, the classes laid out, then the tree compiled into
// function, which is closed with a zero return when its code ends open.
void generate_into(Layer& layer, llvm::Function* function, const ScriptParse& parse) {
    layer.begin_function_body(function);
    for (auto& [klass, node] : layer.noted_methods())
        layer.declare_method(klass, static_cast<AstNode>(const_cast<void*>(node)));
    for (auto& [klass, node] : layer.noted_events())
        layer.declare_method(klass, static_cast<AstNode>(const_cast<void*>(node)));
    layer.build_all_class_layouts(false);
    layer.compile_statement(parse.tree());
    layer.finish_function_body();
    layer.define_missing_bodies();
}

// Whether the module verifies; when not, logs the verifier's text.
bool module_verifies(Layer& layer) {
    std::string problems;
    llvm::raw_string_ostream stream(problems);
    if (!llvm::verifyModule(*layer.module(), &stream)) return true;
    log_printf(LOG_ERROR, "llvm module didn't verify. %s", stream.str().c_str());
    return false;
}

void print_module(Layer& layer) {
    std::string text;
    llvm::raw_string_ostream stream(text);
    layer.module()->print(stream, nullptr);
    log_printf(LOG_DEBUG1, "%s", stream.str().c_str());
}

// The functions a compiled program's launcher calls by name.
bool is_program_entry(const llvm::StringRef name) {
    return name == "main__i__v" || name == "typesInit__v__v" || name == "on_init__v__v";
}

// Writes the module as bitcode for the x86-64 Linux target; false (logged) when the file cannot
// be written. What the module defines, apart from the program's entry functions, becomes internal:
// linked into a program, a script global or method must not take the place of a symbol of the
// runtime or the C library that happens to have its name (the registration function passes
// methods to the runtime by address).
bool write_bitcode(Layer& layer, const std::string& path) {
    llvm::Module& module = *layer.module();
    for (llvm::GlobalVariable& global : module.globals())
        if (!global.isDeclaration()) global.setLinkage(llvm::GlobalValue::InternalLinkage);
    for (llvm::Function& function : module)
        if (!function.isDeclaration() && !is_program_entry(function.getName()))
            function.setLinkage(llvm::GlobalValue::InternalLinkage);
    module.setTargetTriple(kProgramTriple);
    module.setDataLayout(kHostDataLayout);
    std::error_code error;
    llvm::raw_fd_ostream out(path, error, llvm::sys::fs::OF_None);
    if (error) {
        log_printf(LOG_ERROR, "Cannot write '%s': %s", path.c_str(), error.message().c_str());
        return false;
    }
    llvm::WriteBitcodeToFile(module, out);
    out.close();
    if (out.has_error()) {
        log_printf(LOG_ERROR, "Cannot write '%s': %s", path.c_str(), out.error().message().c_str());
        out.clear_error();
        return false;
    }
    return true;
}

bool is_bitcode(const std::string& bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0x42 &&
           static_cast<unsigned char>(bytes[1]) == 0x43 && static_cast<unsigned char>(bytes[2]) == 0xC0 &&
           static_cast<unsigned char>(bytes[3]) == 0xDE;
}

}  // namespace

bool last_load_wrote_program() { return g_wrote_program; }

void set_include_search_folders(std::vector<std::u16string> folders) { g_search_folders = std::move(folders); }

const std::vector<std::u16string>& script_files_read() { return g_files_read; }

ScriptLoad load_script(Layer& layer, const std::u16string& path) {
    g_wrote_program = false;
    std::string bytes;
    if (!read_script_file(path, bytes)) {
        if (!is_url(path)) log_printf(LOG_ERROR, "file '%ls' not found.", path.c_str());
        return ScriptLoad::FAILED;
    }
    if (is_bitcode(bytes)) log_printf(LOG_FATAL, "Bitcode files not currently supported");
    note_file_read(IncludeContext::real_path(path));
    size_t slash = path.find_last_of(u'/');
    std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
    layer.module_name = wide_to_utf8_string(slash == std::u16string::npos ? path : path.substr(slash + 1));
    return load_script_text(layer, std::move(bytes), wide_to_utf8_string(path), folder);
}

ScriptLoad load_script_text(Layer& layer, std::string text, const std::string& name, const std::u16string& base_folder,
                            const std::function<void(Layer&)>& prepare) {
    g_wrote_program = false;
    QuorelContext& context = *QuorelContext::instance();
    LoadedScript& state = state_of(layer);
    assert(!state.loaded && "a layer is loaded once");
    JitEngine* engine = engine_for(layer, state);
    if (!engine) return ScriptLoad::FAILED;

    Building building(layer);
    layer.register_builtins();
    layer.push_scope();
    declare_predefined_names(layer);
    if (prepare) prepare(layer);

    state.includes.set_base_folder(base_folder);
    std::unique_ptr<ScriptParse> parse = parse_for_compile(std::move(text), name, state.includes);
    for (const std::u16string& file : state.includes.files_read()) note_file_read(file);
    if (!parse) return ScriptLoad::FAILED;
    int errors_before = layer.error_count();
    generate_into(layer, llvm::cast<llvm::Function>(layer.main_function()->value), *parse);
    layer.emit_registration();
    parse.reset();
    layer.clear_noted();

    if (runtime_switches().show_llvm || runtime_switches().only_llvm) print_module(layer);
    if (runtime_switches().only_llvm) return ScriptLoad::FAILED;
    // Code the generator reported errors in is not run (nor written).
    if (layer.error_count() != errors_before) return ScriptLoad::FAILED;
    if (!module_verifies(layer)) return ScriptLoad::FAILED;

    if (!context.compile_option.empty()) {
        g_wrote_program = write_bitcode(layer, context.compile_option);
        return g_wrote_program ? ScriptLoad::WRITTEN : ScriptLoad::FAILED;
    }
    std::string error;
    if (!engine->add_module(layer, &error)) {
        log_printf(LOG_ERROR, "can't execute: %s", error.c_str());
        return ScriptLoad::FAILED;
    }
    // The entry functions are looked up now, outside every guard: a module that cannot run (a
    // symbol nobody defines, code that cannot be linked or has no memory) fails its load, after the
    // engine logged why, instead of starting a program that runs nothing and ends as if it had run.
    bool has_on_init = !layer.functions_named("on_init").empty();
    if (!engine->address_of("main__i__v") || (has_on_init && !engine->address_of("on_init__v__v")))
        return ScriptLoad::FAILED;
    state.loaded = true;
    set_current_layer(&layer);
    program_object_fill(context.program, context.exe_path, context.start_folder, context.arguments);
    return ScriptLoad::LOADED;
}

void run_on_init(Layer& layer) {
    LoadedScript* state = loaded_state(layer);
    if (!state || layer.functions_named("on_init").empty()) return;
    if (void* code = state->engine->address_of("on_init__v__v")) reinterpret_cast<void (*)()>(code)();
}

int32_t run_main(Layer& layer) {
    LoadedScript* state = loaded_state(layer);
    if (!state) return 0;
    void* code = state->engine->address_of("main__i__v");
    if (!code) return 0;
    set_current_layer(&layer);
    int32_t result = reinterpret_cast<int32_t (*)()>(code)();
    if (runtime_switches().stress_gc) gc_collect__v__v();
    return result;
}

int32_t eval_in_layer(Layer& layer, const std::string& text) {
    LoadedScript* state = loaded_state(layer);
    if (!state) {
        // A compiled program's layer, say: its code was not generated here, so a text cannot reach it.
        log_printf(LOG_ERROR, "Cannot evaluate: no script was loaded from source into this layer");
        return -1;
    }
    // Each evaluation is a function of its own name in a module of its own: the engine keeps every
    // module whole, so what an evaluation defines (globals, methods) stays reachable by name.
    std::string function_name = "eval__i__v." + std::to_string(++state->evaluations);
    // A text that does not compile leaves nothing behind: the names it declared go with its code,
    // so a later text cannot bind to a global or method the engine never received.
    const Types::NameSnapshot names = layer.snapshot_names();
    {
        Building building(layer);
        layer.clear_noted();
        std::unique_ptr<ScriptParse> parse = parse_for_compile(text, "eval", state->includes);
        if (!parse) {
            layer.restore_names(names);
            return -1;
        }
        int errors_before = layer.error_count();
        LlvmState& llvm = layer.llvm_state();
        auto* function = llvm::Function::Create(llvm::FunctionType::get(llvm.i32, false),
                                                llvm::GlobalValue::ExternalLinkage, function_name, layer.module());
        generate_into(layer, function, *parse);
        layer.run_function_passes(function);
        parse.reset();
        layer.clear_noted();
        bool usable = layer.error_count() == errors_before && module_verifies(layer);
        if (!usable) {
            layer.detach_module();  // what the failed text generated is dropped
            layer.restore_names(names);
            return -1;
        }
        std::string error;
        if (!state->engine->add_module(layer, &error)) {
            log_printf(LOG_ERROR, "can't execute: %s", error.c_str());
            layer.restore_names(names);
            return -1;
        }
    }
    void* code = state->engine->address_of(function_name);
    if (!code) return -1;
    set_current_layer(&layer);
    // A fault in the evaluated code ends the evaluation only; what it did up to there stays.
    bool ran = run_guarded("eval", [code] { reinterpret_cast<int32_t (*)()>(code)(); });
    return ran ? 0 : -1;
}

void* loaded_symbol(Layer& layer, const std::string& name) {
    LoadedScript* state = loaded_state(layer);
    return state ? state->engine->address_of(name) : nullptr;
}

void forget_loaded_script(Layer* layer) {
    auto it = g_scripts.find(layer);
    if (it == g_scripts.end()) return;
    assert(layer_is_live(layer) && "the loader forgets a layer before it is destroyed");
    if (it->second->own_engine && layer->engine() == it->second->own_engine.get()) layer->attach_engine(nullptr);
    g_scripts.erase(it);
}
