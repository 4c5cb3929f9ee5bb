// The compile-and-run path of a script text: layer, built-ins, parse, code generation, JIT, main.
#include "compiler/codegen/script_compile.h"

// The layer's header first: the parser runtime's headers define macros (HIDDEN) that clash with it.
#include "host/quorel_layer.h"

#include <llvm/IR/Function.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/Verifier.h>
#include <llvm/Support/raw_ostream.h>

#include <memory>

#include "builtins/declaration_types.h"
#include "compiler/include_context.h"
#include "compiler/parser_callbacks.h"
#include "compiler/registry/jit_engine.h"
#include "compiler/registry/types.h"
#include "compiler/script_parse.h"
#include "objects/object_exports.h"
#include "support/error_log.h"
#include "support/library_globals.h"
#include "support/text_codecs.h"

namespace {

// The parser's call-backs, bound to the registry of the layer being built.
TypeRecord* host_find_class(const char* name) {
    // Each call-back looks the layer up anew through building_types(). Without a layer being built
    // the lookup gives null, and the parser gets a null class or nothing is declared.
    Types* t = building_types();
    return t ? t->class_record_by_name(name) : nullptr;
}

TypeRecord* host_declare_class(const char* name, TypeRecord* base) {
    Types* t = building_types();
    return t ? t->declare_script_class(nullptr, name, base) : nullptr;
}

// Returns 0 whether or not the member was declared, so the result tells the parser nothing. A null
// owner or target is skipped silently.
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

// Only notes the definition while parsing goes on. generate() declares the noted methods and
// events once the whole text has been read.
void host_note_method(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    if (Types* t = building_types()) t->note_method(cls, definition);
}

void host_note_event(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    if (Types* t = building_types()) t->note_event(cls, definition);
}

void host_report(int level, const std::u16string& file, int line, const char* message) {
    log_printf(level, "%ls(%d) : %s", file.c_str(), line, message);
}

// The initializer is positional, so its order must follow the fields of ParserHostOps.
// host_note_method and host_note_event have the same signature: swapping them would still compile.
const ParserHostOps kHostOps = {host_find_class,  host_declare_class, host_declare_pointer_member, host_declare_member,
                                host_note_method, host_note_event,    host_report};

// The object header and the object natives that generated code calls while it builds objects
// (constructor, type, name, tree), declared unless the built-in declarations already did.
void declare_object_basics(Types& t) {
    TypeRecord* object = t.type_record(TYPE_OBJECT);
    // The header members are added together, and only to an object type that has no members at
    // all; a partly declared header is left as it stands.
    if (object->members.empty()) {
        t.declare_property(object, "NAMEREF", TYPE_INT32, nullptr, nullptr);
        t.declare_property(object, "LAYER", TYPE_VOID_POINTER, nullptr, nullptr);
        t.declare_property(object, "type", TYPE_INT32, nullptr, nullptr);
    }
    if (!object->constructor) t.set_constructor(object, native_address(C1__v__PZ6object));
    int32_t ref = t.pointer_type_of(TYPE_OBJECT);
    // Tests the name alone, not the signature: one existing overload is enough to skip a
    // registration. For "rename" it skips both the TYPE_CSTR and the TYPE_STRING form.
    auto missing = [&](const char* name) { return t.functions_named(name).empty(); };
    // The argument types are a list of varying length that the final 0 closes.
    if (missing("set_ty")) t.register_native(native_address(set_ty__v__PZ6objecti), "set_ty", TYPE_VOID, ref, TYPE_INT32, 0);
    if (missing("Attach")) t.register_native(native_address(Attach__v__PZ6objectPZ6object), "Attach", TYPE_VOID, ref, ref, 0);
    if (missing("rename")) {
        t.register_native(native_address(rename__v__PZ6objectPKc), "rename", TYPE_VOID, ref, TYPE_CSTR, 0);
        t.register_native(native_address(rename__v__PZ6objectPZ6string), "rename", TYPE_VOID, ref, TYPE_STRING, 0);
    }
    if (missing("nameof"))
        t.register_native(native_address(nameof__PZ6string__PZ6object), "nameof", TYPE_STRING, ref, 0);
    t.register_native(native_address(typeof__PZ6string__PZ6object), "typeof", TYPE_STRING, ref, 0);
}

// Generates the whole tree into the module's main function.
void generate(Layer& layer, const ScriptParse& parse) {
    auto* main = llvm::cast<llvm::Function>(layer.main_function()->value);
    layer.begin_function_body(main);
    // Declaring everything noted before any statement is compiled lets a statement call a method
    // whose definition stands further down. The nodes point into the parse tree, which must still
    // exist here.
    for (auto& [klass, node] : layer.noted_methods())
        layer.declare_method(klass, static_cast<AstNode>(const_cast<void*>(node)));
    for (auto& [klass, node] : layer.noted_events())
        layer.declare_method(klass, static_cast<AstNode>(const_cast<void*>(node)));
    // Layouts follow the declarations and come before the statements, whose code works with the
    // finished classes.
    layer.build_all_class_layouts(false);
    layer.compile_statement(parse.tree());
    layer.finish_function_body();
    layer.define_missing_bodies();
}

}  // namespace

ScriptCompilation::ScriptCompilation(const std::string& text, const std::string& name,
                                     const std::u16string& base_folder, const std::function<void(Layer&)>& prepare) {
    layer_ = new Layer;
    layer_->resume();
    // Must precede the parse: the parser's call-backs reach this layer's registry only through the
    // building layer.
    set_building_layer(layer_);
    layer_->register_builtins();
    // Comes after register_builtins() because it fills in only what it finds undeclared.
    declare_object_basics(*layer_);
    if (prepare) prepare(*layer_);
    // The call-backs are shared by all parsing, so the previous set is kept and put back at the
    // end of the constructor.
    ParserHostOps saved_ops = parser_host_ops();
    parser_set_host_ops(kHostOps);
    layer_->push_scope();
    layer_->define_predefined_symbol("pi", layer_->const_real64(3.141592653589793));

    IncludeContext includes;
    includes.set_base_folder(base_folder);
    parse_ = ScriptParse::run(text, name, &includes);
    if (!parse_ || parse_->error_count() > 0) {
        // No code is generated after a syntax error, and compiled_ stays false. Three syntax
        // errors give errors_ 3; a parse that yields no result counts as 1.
        errors_ = parse_ ? parse_->error_count() : 1;
        log_printf(LOG_ERROR, "%d error(s) detected, can't execute", errors_);
    } else {
        generate(*layer_, *parse_);
        std::string problems;
        llvm::raw_string_ostream stream(problems);
        // verifyModule returns true when the module is broken. It runs even after generator
        // errors, so two of those plus a broken module give errors_ 3.
        bool broken = llvm::verifyModule(*layer_->module(), &stream);
        if (broken) log_printf(LOG_ERROR, "llvm module didn't verify. %s", stream.str().c_str());
        errors_ = layer_->error_count() + (broken ? 1 : 0);
        compiled_ = errors_ == 0;
    }
    parser_set_host_ops(saved_ops);
    set_building_layer(nullptr);
}

// The layer was given a plain pointer to the engine in run(), so the engine must outlive it and
// goes last.
ScriptCompilation::~ScriptCompilation() {
    parse_.reset();
    delete layer_;
    engine_.reset();
}

std::string ScriptCompilation::module_text() const {
    // run() sets the flag before it creates the engine, so the text is also empty after a run that
    // failed.
    if (handed_over_) return std::string();
    std::string text;
    llvm::raw_string_ostream stream(text);
    layer_->module()->print(stream, nullptr);
    return stream.str();
}

bool ScriptCompilation::run(int* result) {
    if (!compiled_ || handed_over_) return false;
    // Set before anything can fail: a failed attempt uses up the single run, and a second call
    // returns false.
    handed_over_ = true;
    std::string error;
    engine_ = JitEngine::create(&error);
    void* main = nullptr;
    if (engine_) {
        // The engine is attached before the module is added. The lookup needs main's mangled name,
        // and the cast below must agree with main's signature: no arguments, an int32_t result.
        layer_->attach_engine(engine_.get());
        if (engine_->add_module(*layer_, &error)) main = engine_->address_of("main__i__v");
    }
    if (!main) {
        // An empty error means that the engine was made and took the module, but the symbol was
        // not found.
        log_printf(LOG_ERROR, "can't execute: %s", error.empty() ? "main not found" : error.c_str());
        return false;
    }
    set_current_layer(layer_);
    int32_t value = reinterpret_cast<int32_t (*)()>(main)();
    set_current_layer(nullptr);
    // Written only after main returned; on failure the caller's value stays untouched, which
    // leaves main_result at 0.
    if (result) *result = value;
    return true;
}

void* ScriptCompilation::engine_address(const std::string& symbol) {
    return engine_ ? engine_->address_of(symbol) : nullptr;
}

ScriptRunOutcome compile_and_run_script(const std::string& text, const std::string& name,
                                        const std::u16string& base_folder) {
    ScriptCompilation compilation(text, name, base_folder);
    ScriptRunOutcome out;
    out.compiled = compilation.compiled();
    // Read before run(), so a failure to execute is not counted: the outcome is then compiled
    // true, errors 0 and ran false.
    out.errors = compilation.errors();
    out.ran = compilation.run(&out.main_result);
    return out;
}

ScriptRunOutcome compile_and_run_file(const std::string& path) {
    std::u16string wide = utf8_string_to_wide(path);
    std::string bytes;
    if (!IncludeContext::read_regular_file(wide, bytes)) {
        log_printf(LOG_ERROR, "file '%ls' not found.", wide.c_str());
        ScriptRunOutcome out;
        out.errors = 1;
        return out;
    }
    // For "scripts/a.txt" the last slash is at 7 and the folder is "scripts"; a bare "a.txt" gives
    // an empty folder.
    size_t slash = wide.find_last_of(u'/');
    std::u16string folder = slash == std::u16string::npos ? std::u16string() : wide.substr(0, slash);
    return compile_and_run_script(bytes, path, folder);
}
