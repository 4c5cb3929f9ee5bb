// Types: the type registry of one program, its symbol tables, and the operations of its code
// generator; what code generation keeps between calls (CodegenState) and the running of script
// functions from the host (RuntimeInvoker) live in classes of their own that a registry owns.
//
// Invariants:
// - Records are created with a fixed negative id or with the counter's next value (from 1), in
//   creation order, and are never removed while the registry lives. A compiled program replays the
//   compiler's creation order through the registration exports and so gets the same ids.
// - Each type has at most one pointer type and one map type (cached in the target's record), and at
//   most one fixed-array type per element count.
// - After register_builtins the first own id is the counter's value at that moment; every record at
//   or above it belongs to the program.
// - What the code generator keeps between its operations (the LLVM context, module and builder, the
//   body being generated, statement temporaries, directives) lives in the CodegenState the registry
//   owns for its whole life, behind a pointer so that this header stays free of LLVM headers.
//   Pointers are opaque in LLVM, so the records are the only source of pointee types.
// - Every layer is a registry (Layer derives from Types); code that holds a Layer* reaches its
//   registry through types_of, which converts where Layer is known, never by reinterpreting the
//   pointer.
// - A registry is used by one thread at a time.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/registry/runtime_invoker.h"
#include "compiler/registry/type_records.h"

namespace llvm {
class Function;
class LLVMContext;
class Module;
}  // namespace llvm

// A node of the parser's syntax tree (the parser runtime's base tree; see compiler/front/syntax_tree.h).
struct ANTLR3_BASE_TREE_struct;
using AstNode = ANTLR3_BASE_TREE_struct*;

// The largest fixed array, in bytes: its elements are indexed and it is measured in int32.
constexpr int64_t kLargestFixedArray = INT32_MAX;

struct LlvmState;
class CodeEngine;
class CodegenState;

// The registry of a layer; null for null. Defined with the layer, where Layer is a complete type.
Types* types_of(Layer* layer);
const Types* types_of(const Layer* layer);

// The registry of the layer being built on the calling thread (the registration exports and the
// code generators stored in records work on it); null when none is being built.
Types* building_types();
// The registry of the calling thread's current layer; null when none.
Types* current_types();

// The interned id of a name (support/core/symbol_names.h); names are compared by these ids.
int32_t intern_name(const std::string& name);

// The value handed to declare_constant, read by the constant's type. raw() is the 8-byte value:
// integers by the type's width and signedness, real64 as double bits, real32 as float bits in the low
// word, string as the address of UTF-8 text, pointer types as a host address, bool as "not zero".
// real() gives a number that is stored in the constant's own type.
struct ConstantInput {
    bool is_real = false;
    uint64_t bits = 0;
    double number = 0;

    static ConstantInput raw(uint64_t bits) { return {false, bits, 0}; }
    static ConstantInput integer(int64_t v) { return {false, static_cast<uint64_t>(v), 0}; }
    static ConstantInput real(double v) { return {true, 0, v}; }
    static ConstantInput text(const char* utf8) { return {false, reinterpret_cast<uintptr_t>(utf8), 0}; }
    static ConstantInput address(const void* p) { return {false, reinterpret_cast<uintptr_t>(p), 0}; }
};

// A symbol table: names (interned ids) and values in definition order; the last definition wins.
struct SymbolTable {
    std::vector<int32_t> names;
    std::vector<ValueRecord*> values;
};

class Types {
public:
    Types();
    virtual ~Types();
    Types(const Types&) = delete;
    Types& operator=(const Types&) = delete;

    // ---- Built-ins ----

    // When register_builtins declares the LLVM functions of the built-in natives (about 1,350 of
    // them). A program compiled ahead of time generates no code into its own registry (its code is
    // linked in; a script it loads gets a registry of its own), so its start leaves them waiting:
    // the records, ids, names, types and native addresses are made at once either way, and a waiting
    // declaration is made, with the attributes it would have had, as soon as code is generated.
    enum class NativeDeclarations { NOW, ON_FIRST_CODE };
    // The built-in types, their members and natives, then every built-in declaration (through the
    // installed library declarer, see set_builtin_library_declarer); fixes the first own id. Runs once
    // per registry.
    void register_builtins(NativeDeclarations when = NativeDeclarations::NOW);
    // Declares the LLVM functions left waiting, in the order their natives were registered (and binds
    // their values to them); nothing when none waits. Every way into code generation calls it first:
    // module(), main_function(), begin_function_body() and a declaration made after the built-ins.
    void declare_waiting_natives();
    // How many LLVM declarations wait.
    size_t waiting_native_count() const { return waiting_natives_.size(); }
    // -1 until register_builtins has finished, then the counter's value at that moment.
    int32_t first_own_id() const { return first_own_id_; }
    // The id the next counted record will take.
    int32_t next_id() const { return counter_; }
    // A number no other registry of this process has had (addresses may be reused).
    uint64_t serial() const { return serial_; }
    // Changes whenever what a name resolves to may have changed: a record made, a member declared
    // or typed, code handed to an engine or an engine attached, the built-ins finished. Those who
    // keep answers found in the registry (the run-time call resolution) compare it to drop them.
    uint64_t generation() const { return generation_; }
    void note_change() { ++generation_; }

    // ---- Making records ----

    // A basic type record with a fixed id.
    TypeRecord* new_type_record(const std::string& name, const std::string& mangled, int32_t id,
                                llvm::Type* type);
    // The pointer type record of a target (next id); prefer pointer_type_of, which caches.
    TypeRecord* new_pointer_type(TypeRecord* target);
    // A function record (next id), entered under its plain name in the function-name multimap.
    TypeRecord* new_function_record(const std::string& name, bool varargs, int32_t return_type,
                                    const std::vector<int32_t>& args, InlineGenerator generator);
    int32_t new_function_id(const std::string& name, bool varargs, int32_t return_type,
                            const std::vector<int32_t>& args, InlineGenerator generator);
    // A class record with a fixed id / with the next id, its LLVM type a new opaque structure.
    TypeRecord* new_class_record_with_id(int32_t id, const std::string& name, TypeRecord* base);
    TypeRecord* new_class_record(const std::string& name, TypeRecord* base);
    TypeRecord* declare_class(const std::string& name, TypeRecord* base) { return new_class_record(name, base); }
    // The map / fixed-array record of an element (next id), without members; prefer map_type_of
    // and array_type_of.
    TypeRecord* new_map_type(TypeRecord* element);
    TypeRecord* new_array_type(TypeRecord* element, int32_t count);

    // ---- Finding records ----

    // The record of an id; null for 0, -3, -4 and ids without record.
    TypeRecord* type_record(int32_t id) const;
    llvm::Type* llvm_type(int32_t id) const;
    // The pointer type id of a record / id, made (next id) on first use and cached.
    int32_t pointer_type_of_record(TypeRecord* record);
    int32_t pointer_type_of(int32_t id);
    int32_t pointer_to(int32_t id) { return pointer_type_of(id); }
    // The map type of an element with its built-in members (eleven ids, or ten when the element
    // already has a pointer type); cached.
    int32_t map_type_of(int32_t element);
    // The fixed-array type of an element and count, with its pointer type and its clear and length
    // members (four ids); count 0 gives map_type_of. An existing array of that count is reused.
    int32_t array_type_of(int32_t element, int32_t count);
    // The typed map the untyped map (-97) stands for where a typed one is wanted: keys and values
    // give arrays of strings, so the string map; -4 before that map type exists.
    int32_t untyped_map_as_typed() const;
    // The id of the record's element at index; -4 for no record or an index out of range.
    int32_t element_type(int32_t id, int32_t index) const;
    // Classes by name (only classes are in the class-name map); -4 / null when unknown.
    int32_t type_id_by_symbol(int32_t symbol) const;
    int32_t type_id_by_name(const std::string& name) const;
    TypeRecord* class_record_by_name(const std::string& name) const;
    // Every record in increasing id order.
    const std::map<int32_t, std::unique_ptr<TypeRecord>>& records() const { return records_; }
    // The function ids entered under a plain name, in registration order.
    std::vector<int32_t> functions_named(const std::string& name) const;

    // ---- Type predicates ----

    bool is_signed_int(int32_t id) const;    // int8, int16, int32, int64, datetime
    bool is_unsigned_int(int32_t id) const;  // uint8, uint16, uint32, uint64, bool
    bool is_integer(int32_t id) const;
    bool is_real(int32_t id) const;          // real32, real64, angle32
    bool is_map(int32_t id) const;
    bool is_array(int32_t id) const;
    bool is_not_array(int32_t id) const;
    bool is_pointer(int32_t id) const;       // the void pointer or kind pointer
    bool is_record(int32_t id) const;        // a value of several fields (vectors, matrices), not a class
    bool uses_native_operators(int32_t id) const;
    // Whether the type is the class or derives from it; cached in the class's record.
    bool is_kind_of(int32_t class_id, int32_t type_id);
    bool class_derives_from(int32_t type_id, int32_t class_id) const;
    bool record_derives_from(const TypeRecord* record, int32_t class_id) const;
    bool is_animation_mixer(int32_t id) { return is_kind_of(TYPE_ANIMATION_MIXER, id); }
    bool is_browser(int32_t id) { return is_kind_of(TYPE_BROWSER, id); }
    bool is_layer(int32_t id) { return is_kind_of(TYPE_LAYER, id); }
    bool is_light(int32_t id) { return is_kind_of(TYPE_LIGHT, id); }
    bool is_pass(int32_t id) { return is_kind_of(TYPE_PASS, id); }
    bool is_technique(int32_t id) { return is_kind_of(TYPE_TECHNIQUE, id); }
    bool is_native_window(int32_t id) { return is_kind_of(TYPE_NATIVE_WINDOW, id); }
    bool is_visobj_2d(int32_t id) { return is_kind_of(TYPE_VISOBJ_2D, id); }
    bool is_visobj_3d(int32_t id) { return is_kind_of(TYPE_VISOBJ_3D, id); }
    bool is_visobj_camera(int32_t id) { return is_kind_of(TYPE_VISOBJ_CAMERA, id); }
    bool is_visobj_camera_and_3d(int32_t id) { return is_kind_of(TYPE_VISOBJ_CAMERA_AND_3D, id); }
    bool is_uniform(int32_t id) { return is_kind_of(TYPE_UNIFORM, id); }
    bool is_uniform_texture(int32_t id) { return is_kind_of(TYPE_UNIFORM_TEXTURE, id); }

    // ---- Sizes and layout ----

    // LLVM allocation size in bytes of a type id (0 without record) / of an LLVM type.
    int64_t size_of(int32_t id) const;
    int64_t alloc_size_of_llvm_type(llvm::Type* type) const;
    // Byte offset of a class's storage member (index among all fields, base first = field 0);
    // -1 when the class is not laid out or the index is out of range.
    int64_t field_offset(int32_t class_id, int32_t field) const;
    // Resolves a class's opaque type to its structure: 0 when settled, -1 when it must wait.
    int build_class_layout(TypeRecord* record, bool name_flag);
    // Lays out every class until no class makes progress.
    void build_all_class_layouts(bool name_flag);

    // ---- Mangling ----

    // "G__" + name + "__" + the code of the pointer type of the variable's type.
    std::string mangle_global_name(const std::string& name, int32_t type);
    // name + "__" + return code + "__" + argument codes ("v" without arguments, "z" appended
    // when variadic).
    std::string mangle_function_name(const std::string& name, bool varargs, int32_t return_type,
                                     const std::vector<int32_t>& args) const;
    // Argument ids as a 0-terminated list.
    std::string mangle_function_name_varargs(const std::string& name, bool varargs, int32_t return_type, ...) const;

    // ---- Declarations ----

    // A built-in class with a fixed id; with upper_case the name is stored in upper case.
    TypeRecord* declare_builtin_class(int32_t id, const std::string& name, int32_t base_id, bool upper_case);
    // A class the script declares (base may be null). A name a built-in class holds is noted
    // (takes_builtin_name), for the class's definition to be refused where it stands.
    TypeRecord* declare_script_class(const void* declaring_node, const std::string& name, TypeRecord* base);
    // Whether the script class was declared under the name of a built-in class.
    bool takes_builtin_name(const TypeRecord* klass) const { return builtin_named_classes_.count(klass) != 0; }
    MemberRecord* declare_member(const void* declared_type_node, TypeRecord* klass, const std::string& name);
    MemberRecord* declare_pointer_member(TypeRecord* klass, const std::string& name, TypeRecord* target);
    // A storage member; a non-null setter / getter is registered as the native on_set_<name> /
    // on_get_<name> (void, one argument: the class reference).
    MemberRecord* declare_property(TypeRecord* klass, const std::string& name, int32_t type,
                                   void* setter, void* getter);
    MemberRecord* declare_property_of_record(TypeRecord* klass, const std::string& name, TypeRecord* type,
                                             void* setter, void* getter);
    MemberRecord* declare_generated_member(TypeRecord* klass, const std::string& name, int32_t type,
                                           MemberGenerator address_generator, MemberGenerator value_generator);
    // An alias member with an index path into the class's own storage members.
    MemberRecord* declare_member_with_types(TypeRecord* klass, const std::string& name, int32_t type,
                                            const std::vector<int32_t>& path);
    ConstantRecord* declare_constant_value(TypeRecord* klass, const std::string& name, int32_t type,
                                           llvm::Value* value);
    // A constant read by its type from the input; a type without constant form gets no value.
    ConstantRecord* declare_constant(TypeRecord* klass, const std::string& name, int32_t type, ConstantInput input);
    // The function record with its LLVM function; a non-null address is kept and mapped for the
    // code engine. Returns make_value(function id, LLVM function).
    ValueRecord* declare_function(const void* declaring_node, void* address, const std::string& name,
                                  bool varargs, int32_t return_type, const std::vector<int32_t>& args,
                                  InlineGenerator generator);
    // A native function: argument ids up to a 0; -163 ends the list and makes it variadic.
    ValueRecord* register_native(void* address, const char* name, int32_t return_type, ...);
    ValueRecord* register_native_list(void* address, const std::string& name, int32_t return_type,
                                      const std::vector<int32_t>& args_with_marker);
    // A native method owned by a class. "C1" and "D1" become the constructor and destructor (a
    // second declaration returns the first), "sF" and "cF" the focus handlers; any other name also
    // adds a member of the function's pointer type.
    ValueRecord* declare_class_native(TypeRecord* klass, void* address, const std::string& name,
                                      int32_t return_type, const std::vector<int32_t>& args_with_marker);
    ValueRecord* set_constructor(TypeRecord* klass, void* address);
    ValueRecord* set_destructor(TypeRecord* klass, void* address);

    // The (class, method tree) and (class, event tree) pairs the parser notes while it reads class
    // bodies, in the order it meets them; the code generator compiles them later.
    void note_method(TypeRecord* klass, const void* tree) { noted_methods_.emplace_back(klass, tree); }
    void note_event(TypeRecord* klass, const void* tree) { noted_events_.emplace_back(klass, tree); }
    const std::vector<std::pair<TypeRecord*, const void*>>& noted_methods() const { return noted_methods_; }
    const std::vector<std::pair<TypeRecord*, const void*>>& noted_events() const { return noted_events_; }
    // Forgets both lists (before an evaluation notes its own).
    void clear_noted() {
        noted_methods_.clear();
        noted_events_.clear();
    }

    // ---- Values and constants ----

    ValueRecord* make_value(int32_t type, llvm::Value* value);
    ValueRecord* clone_value(const ValueRecord* value);
    ValueRecord* const_int32(int32_t v);
    ValueRecord* const_int64(int64_t v);
    ValueRecord* const_uint32(uint32_t v);
    ValueRecord* const_uint64(uint64_t v);
    ValueRecord* const_real32(float v);
    ValueRecord* const_real64(double v);
    ValueRecord* const_bool(bool v);
    // An address as a constant of the given pointer type / as cstr.
    ValueRecord* const_pointer(const void* address, int32_t type);
    ValueRecord* const_cstr_pointer(const char* address);
    // A live object's address typed as the pointer to the class in its header.
    ValueRecord* const_object_pointer(const struct object* obj);
    // A cstr constant of a text, one internal global per text and module.
    ValueRecord* const_string(const std::string& text);
    void remember_string_constant(const std::string& text, ValueRecord* value);
    ValueRecord* find_string_constant(const std::string& text) const;
    // The null (zero) value, the one value and an integer constant of a type, as LLVM constants.
    llvm::Value* null_value(int32_t type);
    llvm::Value* one_value(int32_t type);
    llvm::Value* make_int_constant(int32_t type, int64_t v);
    // The integer of a signed-type integer constant, cut to 32 bits; 0 otherwise.
    int32_t const_int_value(const ValueRecord* value) const;
    // The text of a constant value for the dumps.
    std::string value_to_text(const ValueRecord* value) const;

    // ---- Symbols and scopes ----

    void define_symbol(const std::string& name, ValueRecord* value);
    ValueRecord* find_defined_symbol(const std::string& name) const;
    void undefine_symbol(const std::string& name);
    void define_predefined_symbol(const std::string& name, ValueRecord* value);
    ValueRecord* find_outer_symbol(const std::string& name) const;
    // Binds a host object or variable (at address, or unbound when null) as a predefined symbol.
    void declare_external_global(const std::string& name, int32_t type, void* address);
    void push_scope();
    void define_in_scope(const std::string& name, ValueRecord* value);
    // Reports names still of unknown type in the innermost scope and drops it; returns 0.
    int pop_scope();
    ValueRecord* lookup_name(const std::string& name) const;
    ValueRecord* find_in_scope(const std::string& name) const;
    ValueRecord* find_scope_value_of_types(const std::vector<int32_t>& types) const;
    // A module global (outside a method) of the type, zero-initialised; rooted for the collector
    // when the builder has an insertion point and the type is string, var, a map or an array.
    ValueRecord* declare_variable(int32_t type, const std::string& name);
    const std::vector<SymbolTable>& scopes() const { return scopes_; }
    int32_t scope_depth() const { return static_cast<int32_t>(scopes_.size()); }
    // What makes code reachable by name: the scopes, the #DEFINE symbols and the class and function
    // name tables. An evaluation that fails puts back the names it started with, so nothing it
    // declared (a global, a method, a class whose code was dropped) can be found by later code.
    struct NameSnapshot {
        std::vector<SymbolTable> scopes;
        SymbolTable defined_symbols;
        std::unordered_map<int32_t, int32_t> class_names;
        std::multimap<int32_t, int32_t> function_names;
    };
    NameSnapshot snapshot_names() const;
    void restore_names(const NameSnapshot& snapshot);

    // ---- Conversions and overloads ----

    int32_t conversion_cost(int32_t from, int32_t to) const;
    int32_t match_score(const TypeRecord* function, bool varargs_allowed, int32_t wanted_return,
                        const std::vector<int32_t>& args) const;
    int32_t match_score_values(const TypeRecord* function, bool varargs_allowed, int32_t wanted_return,
                               const std::vector<ValueRecord*>& args) const;
    ValueRecord* resolve_function(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                                  const std::vector<int32_t>& args, bool report_missing);
    // The warning of a call with several best candidates, naming the call as the script wrote it:
    // "operator '=' is ambiguous", "the conversion of string to vec2 is ambiguous", "method 'f' is
    // ambiguous" (each ", using the first method.").
    void report_ambiguous(const std::string& name, int32_t wanted_return, const std::vector<int32_t>& args);
    ValueRecord* find_function(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                               const std::vector<ValueRecord*>& args, bool report_missing);
    int32_t common_type(int32_t a, int32_t b) const;
    int32_t promote_unsigned(int32_t id) const;

    // ---- Run-time calls ----

    // Running script functions now, from the host (see RuntimeInvoker); Types forwards the calls
    // the layer makes.
    RuntimeInvoker& invoker() { return invoker_; }
    bool handles_event(const std::string& kind, const struct object* target) {
        return invoker_.handles_event(kind, target);
    }
    int invoke(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
               const std::vector<CallValue>& args, RunResult* first_result = nullptr) {
        return invoker_.invoke(klass, name, varargs_allowed, wanted_return, args, first_result);
    }
    int invoke_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                       const std::vector<ValueRecord*>& args) {
        return invoker_.invoke_by_name(klass, name, varargs_allowed, wanted_return, args);
    }
    RunResult call_at_run_time(ValueRecord* function, const std::vector<ValueRecord*>& args) {
        return invoker_.call(function, args);
    }

    // ---- Code engine ----

    // The engine that runs generated code; not owned. Natives and host globals declared before
    // and after attaching are mapped in it.
    void attach_engine(CodeEngine* engine);
    CodeEngine* engine() const { return engine_; }
    // Takes the module to hand it to an engine and starts a fresh one. Function records keep
    // working: each function of the old module is declared again in the new one (calls then reach
    // the engine's code by name) and remembers whether it had a body; values naming a global
    // variable with a name visible outside the module (script and host globals) are declared again
    // the same way. Values of other kinds taken from the old module must not be used afterwards.
    std::unique_ptr<llvm::Module> detach_module();
    // Binds a symbol name to a host address for generated code (natives, host globals, helpers the
    // code generator calls by name).
    void map_host_symbol(const std::string& name, void* address);
    // Every (symbol name, host address) pair declared so far, in declaration order.
    const std::vector<std::pair<std::string, void*>>& host_symbols() const { return host_symbols_; }

    // ---- Diagnostics and dumps ----

    // One log line "%ls(%d) : %s" with the current source file and line.
    void report(int level, const char* format, ...);
    // A construct the compile survives but that is likely a mistake (a name not defined, an unknown
    // type, an ambiguous call, an expression statement without effect, a method defined twice): a
    // warning, or under the strict switch an error, which fails the compile like any other.
    void report_suspect(const char* format, ...);
    void set_source_position(const std::u16string& file, int32_t line) { source_file_ = file; source_line_ = line; }
    // The source position the messages name: the file as the loader named it, and the line.
    const std::u16string& source_file() const { return source_file_; }
    int32_t source_line() const { return source_line_; }
    // The types dump to standard error (text, or a graph with use-dot).
    void dump_types();
    void dump_class(TypeRecord* klass);
    // The global-variables dump at shutdown: every module global of the first scope with its value
    // (maps and fixed arrays element by element), as level-0 log lines. Storage is read where the
    // engine placed it; a global the engine does not know shows its initial (zero) value.
    void dump_globals();
    void dump_map_variable(TypeRecord* element, const std::string& path, const std::string& header, const void* map);
    void dump_array_variable(TypeRecord* element, const std::string& path, const std::string& header,
                             const void* storage, int32_t array_type);
    void dump_map_contents(const std::string& path, const void* map);
    void dump_array_contents(const std::string& path, const void* storage, int32_t array_type);
    // Where the dumps write; standard error unless a test redirects it.
    void set_dump_stream(std::FILE* stream) { dump_stream_ = stream; }

    // ---- LLVM access for the code generators ----

    llvm::LLVMContext& llvm_context() const;
    // The registry's module, with every waiting native declared in it.
    llvm::Module* module();
    LlvmState& llvm_state() const;
    // What the code generator keeps between its operations.
    CodegenState& codegen() const { return *codegen_; }

    // The runtime functions register_builtins declares: main and typesInit (bodies generated per
    // module), eval, and the collector natives gcroot, gcmalloc and gcfree.
    ValueRecord* main_function() {
        declare_waiting_natives();
        return main_;
    }
    ValueRecord* types_init_function() const { return types_init_; }
    ValueRecord* eval_function() const { return eval_; }
    ValueRecord* gcroot_function() const { return gcroot_; }
    ValueRecord* gcmalloc_function() const { return gcmalloc_; }
    ValueRecord* gcfree_function() const { return gcfree_; }

    // ==== Code generation: syntax trees to LLVM IR ====
    //
    // Every operation below works at the builder's insertion point of the registry's module and
    // reports failures through report(); none throws. A failed expression yields null, and the
    // statement that needed it skips what depends on it.

    // -- Reading tree nodes (each read of a node's type moves the source position to its line) --

    // The node's token type; updates the current line (and file, when the node comes from another
    // input stream than the last one seen).
    int node_type(AstNode node);
    int child_count(AstNode node) const;
    // Child index of node, or null; an existing child updates the source position.
    AstNode child(AstNode node, int index);
    // The node's text lower-cased: every identifier the compiler looks up goes through here.
    std::string node_name(AstNode node) const;
    // The node's text as written.
    std::string node_text(AstNode node) const;

    // -- Expressions --

    // The value of an expression subtree; null for no node or a failed expression.
    ValueRecord* compile_expression(AstNode node);
    // Both children compared with the operator ("eq", "ne", "lt", "le", "gt", "ge"); a bool value.
    ValueRecord* compile_comparison(AstNode node, int op);
    // The bool value of comparing two values with a comparison operator code; null without a
    // common type or for another operator.
    ValueRecord* compile_compare_values(ValueRecord* left, ValueRecord* right, int op);
    // A uint64 constant: the type of every integer literal.
    ValueRecord* const_from_integer(uint64_t n);
    // The UTF-8 text of a string literal as written (opening quote first), escapes resolved.
    static std::string unescape_string(const std::string& literal);
    // A string literal as a pooled cstr constant.
    ValueRecord* compile_string_literal(AstNode node);
    // The value itself, or the loaded value when it is a reference to a scalar (colour references
    // and references to aggregates stay references).
    ValueRecord* dereference(ValueRecord* value);
    // The logical operators "aa", "oo", "ee" (both operands always evaluated).
    ValueRecord* compile_logical(AstNode node, int op);
    // The arithmetic and bitwise operators on the node's two children / on two values.
    ValueRecord* compile_arithmetic(AstNode node, int op);
    ValueRecord* arithmetic_values(ValueRecord* left, ValueRecord* right, int op);
    // The unary operators "nt", "co", "ng" on the node's child.
    ValueRecord* compile_unary(AstNode node, int op);
    // The operation named by op on values of a type whose operators are natives: a call of the
    // native named by the operator code; null (after "method '%s' not found.") when none fits.
    ValueRecord* native_operator(int op, int32_t wanted_return, const std::vector<ValueRecord*>& args);

    // -- Names, members, indexing and calls --

    // The value (or, with want_address, the address) that a name, member access, index or call
    // node denotes, looked up in context when given; null after a diagnostic.
    ValueRecord* compile_name(AstNode node, ValueRecord* context, bool want_address);
    // The values (or addresses) of a list node, or of one expression, appended in order to out.
    void compile_expression_list(AstNode node, std::vector<ValueRecord*>& out, bool as_addresses);
    // A call node: arguments evaluated (object first when given), resolved by name and emitted.
    ValueRecord* compile_call(AstNode node, bool result_wanted, ValueRecord* object);
    // A raise node (a method of an object called by name): every matching handler runs. With
    // result_wanted, a variant (a temporary of the statement) holding the first handler's result,
    // null inside when none ran; otherwise null.
    ValueRecord* compile_raise(AstNode node, bool result_wanted);
    // The address of a data member or alias named name (interned) of the object's class and bases;
    // with want_setter a member's setter is queued in the pending setters. Null when none.
    ValueRecord* member_address(int32_t name, ValueRecord* object, bool want_setter);
    ValueRecord* member_address_by_name(const std::string& name, ValueRecord* object, bool want_setter);
    // The same over event members only.
    ValueRecord* event_member_address(int32_t name, ValueRecord* object);
    ValueRecord* event_member_address_by_name(const std::string& name, ValueRecord* object);
    // The search behind both: klass's own members (last declared first; only event members, or
    // only the others), then its aliases, then its base, appending element indexes to indices
    // (which starts as {0}); the address of what was found in object, or null.
    ValueRecord* member_address_in(TypeRecord* klass, int32_t name, ValueRecord* object, std::vector<int32_t>& indices,
                                   bool want_setter, bool events_only);
    // The address of member number index (counted among klass's own members) of object, whose
    // static class is top and derives from klass.
    ValueRecord* member_address_at(TypeRecord* top, TypeRecord* klass, size_t index, ValueRecord* object);
    // A stack slot of a type at the current method's alloca point, zero-initialised there.
    llvm::Value* stack_slot(int32_t type, const std::string& name);
    llvm::Value* borrowed_text_copy(ValueRecord* argument);
    // The address of the member a property declaration node made in the class of object.
    ValueRecord* member_address_of_node(const void* declaring_node, ValueRecord* object);
    // A constant of the class of base (not of its bases) named name; null when none.
    ValueRecord* find_constant(int32_t name, ValueRecord* base);
    ValueRecord* find_constant_by_name(const std::string& name, ValueRecord* base);
    // The address of the event member of klass (or its nearest base) that has exactly the given
    // signature after the object argument; null when none.
    ValueRecord* find_event_handler(TypeRecord* klass, ValueRecord* object, int32_t name, bool varargs,
                                    int32_t return_type, const std::vector<int32_t>& arg_types);
    // The event member of klass (or its nearest base that has one of that name) whose signature
    // accepts the arguments best; the member's function record through *function. Null when none.
    MemberRecord* find_event_handlers(TypeRecord* klass, int32_t name, bool varargs_allowed, int32_t wanted_return,
                                      const std::vector<ValueRecord*>& args, TypeRecord** function,
                                      TypeRecord** owner);
    MemberRecord* find_event_handlers_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                              int32_t wanted_return, const std::vector<ValueRecord*>& args,
                                              TypeRecord** function, TypeRecord** owner);

    // -- Conversions and calls --

    // The value converted to the target type; the value unchanged after "needs cast."; null after
    // "casting to unknown type.".
    ValueRecord* convert_value(ValueRecord* value, int32_t target);
    // Emits a call of a function value (a function id, or a pointer to a function type) with the
    // arguments converted to its parameters; the result as a value of its return type.
    ValueRecord* emit_call(ValueRecord* callee, const std::vector<ValueRecord*>& args);
    // Resolves name among the declared functions and natives, then emit_call; null when none fits.
    ValueRecord* emit_call_by_name(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                                   const std::vector<ValueRecord*>& args);
    // Emits D1 on every statement temporary in recording order and forgets them.
    void release_temporaries();
    // Gives a parameter a stack slot holding its value; the parameter's record becomes a reference
    // to the slot and every earlier read of the parameter reads the slot.
    void copy_parameter_locally(ValueRecord* parameter);
    // Whether a value is a method parameter still read straight from its argument.
    bool is_parameter(const ValueRecord* value) const;
    // Whether values of the type are records kept by value (vec2, mat4, quat, bone, ...): an
    // aggregate that is not an object. A record travels to a method as a pointer to a copy.
    bool is_record_type(int32_t id) const;
    // The type id a type node denotes (a class name denotes the class's pointer type; dimensions
    // make fixed arrays or maps); -4 when unknown.
    int32_t type_from_ast(AstNode node);
    // The element count of a fixed array dimension written with count, its elements of element_size
    // bytes: count itself (0 stays 0, a map), or 1 after reporting an error (level 8, on the
    // declaration's line) when the count is negative or the array would be larger than
    // kLargestFixedArray bytes.
    int32_t fixed_array_count(int64_t count, int64_t element_size);
    // Settles the type of a member the parser declared: the pointer to the function type of a
    // method or event node (an event also gets the event flag), else type_from_ast of the declared
    // type; "Unknown type" (level 7) when it cannot be resolved.
    void resolve_member_type(MemberRecord* member);
    // The structure element of a class's first own member (1 after the base part, else 0).
    static int32_t first_member_field(const TypeRecord* klass) { return klass && klass->base ? 1 : 0; }

    // -- Statements and methods --

    void compile_statement(AstNode node);
    // The increments the parser lifted out of an expression (a statement list), generated without
    // line markers of their own.
    void compile_hoisted_statements(AstNode list);
    // Declares a method's (or event's) function before any body is generated.
    void declare_method(TypeRecord* klass, AstNode method);
    // Generates a method's body into the function declare_method made for it.
    void compile_method(AstNode method);
    // The function value declare_method made for a method or event node; null before.
    ValueRecord* method_value(AstNode method) const;
    void compile_hash_define(AstNode node);
    void compile_hash_undefine(AstNode node);

    // -- Classes, objects, properties and constants --

    void compile_define(AstNode node);
    void compile_instance(AstNode node);
    // Before any code of a parsed tree is generated: gives the classes whose base was named before
    // it was defined (an instance of a class defined further down, a class derived from one) the
    // class their base name means once the whole program is declared, and declares the
    // constructors those classes will call. Runs before the classes are laid out.
    void resolve_later_classes(AstNode tree);
    // The module variable of the program's top-level instance of that name when a method compiled
    // before the instance names it (a module included before the main module makes the instance):
    // declared here, early, and taken over by the instance when it is made. Null for any other name.
    ValueRecord* early_instance_variable(const std::string& name);
    void compile_property(AstNode node);
    void compile_constant_statement(AstNode node);

    // -- Driving one module --

    // Makes function the current one with a fresh "entry" block and no method state.
    void begin_function_body(llvm::Function* function);
    // Closes the current body: when its block is open, releases temporaries and returns zero.
    void finish_function_body();
    // Gives every script-declared function that still has no body one that returns zero, so that a
    // module whose events were declared but never defined links.
    void define_missing_bodies();
    // Completes the module's line information (the script line of each instruction, from which a
    // fault's position is found); after its last body, before it is verified, written or run.
    void finish_code_lines();
    // -- The registration function of a compiled program --

    // Fills the body of typesInit: one registration call per own record in increasing id order
    // (pointer, array, map, function without inline generator, class), then, class by class, the
    // members (AddProperty, AddPropertyOnSet) and aliases (AddMockProperty). Called once per module
    // after every method, main included, has its body.
    void emit_registration();
    // The registration call of one record, chosen by its kind (nothing for other kinds).
    void emit_type_registration(TypeRecord* record);
    void emit_add_pointer(TypeRecord* record);
    void emit_add_array(TypeRecord* record);
    void emit_add_map(TypeRecord* record);
    void emit_add_functor(TypeRecord* record);
    void emit_add_object(TypeRecord* record);
    // The member registrations of one class.
    void emit_class_members(TypeRecord* klass);
    void emit_add_property(TypeRecord* klass, MemberRecord* member);
    void emit_add_mock_property(TypeRecord* klass, MemberRecord* alias);
    // An internal constant array ".arr" of int32 values; its address typed as pointer to int32.
    ValueRecord* const_int32_array(const std::vector<int32_t>& values);
    // Runs the function passes on a function (when the optimise directive is in force). The passes delete
    // instructions and blocks; a value record that names one of them forgets it (its value becomes
    // null) instead of keeping an address a later value may reuse. Every record is looked at: an
    // older one may have been pointed at the function's code (a parameter copied to a local slot).
    void run_function_passes(llvm::Function* function);
    // An #IF condition: unknown names are 0; the result converted to bool.
    ValueRecord* compile_constant_condition(AstNode node);
    // Errors (level 8) reported through report() since the registry was made.
    int error_count() const { return error_count_; }

private:
    friend struct RegistryBuiltins;

    TypeRecord* add_record(std::unique_ptr<TypeRecord> record, bool fixed_id);
    // The LLVM declaration of a function record, made in the module (or the module's function of that
    // name, when it has one). hidden_result: the result comes back through the first parameter.
    llvm::Function* declare_llvm_function(TypeRecord* record, bool hidden_result, llvm::Type* declared_result);
    ValueRecord* declare_named_function(const std::string& name, int32_t return_type,
                                        const std::vector<int32_t>& args);
    void add_map_members(TypeRecord* map);
    void add_array_members(TypeRecord* array);
    // report() and report_suspect() at a chosen level, the arguments taken from ap.
    void report_text(int level, const char* format, va_list ap);
    // Reports a method definition that repeats an earlier one of the same owner (a class, or none
    // at module level), name, result and parameter types, naming where the earlier one stands.
    void report_repeated_definition(TypeRecord* owner, const std::string& name, int32_t result,
                                    const std::vector<int32_t>& args);

    // Cached built-in records (the rest are found through the id map).
    TypeRecord *angle32_ = nullptr, *bool_ = nullptr, *color_ = nullptr, *cstr_ = nullptr, *int16_ = nullptr,
               *int32_ = nullptr, *int64_ = nullptr, *int8_ = nullptr, *map_ = nullptr, *mat3_ = nullptr,
               *mat4_ = nullptr, *real32_ = nullptr, *real64_ = nullptr, *string_ = nullptr,
               *time_unix_ = nullptr, *uint16_ = nullptr, *uint32_ = nullptr, *uint64_ = nullptr,
               *uint8_ = nullptr, *var_ = nullptr, *vec2_ = nullptr, *vec3_track_ = nullptr, *vec3_ = nullptr,
               *vec4_ = nullptr, *vertex_ = nullptr, *void_pointer_ = nullptr, *void_ = nullptr;

    std::map<int32_t, std::unique_ptr<TypeRecord>> records_;  // owns the records, in id order
    // The records of ids from 0 up, indexed by id: every type test of compiled code and of run-time
    // calls asks by id, often several times a call, and a tree lookup over thousands of records
    // cost more than the rest of a raise. Ids outside it are found in records_.
    std::vector<TypeRecord*> records_by_id_;
    static constexpr int32_t kIndexedIds = 1 << 20;
    int32_t counter_ = 1;
    uint64_t serial_ = 0;
    uint64_t generation_ = 0;
    std::unordered_map<int32_t, int32_t> class_names_;        // interned class name -> class id
    std::unordered_set<const TypeRecord*> builtin_named_classes_;  // script classes named like a built-in
    std::multimap<int32_t, int32_t> function_names_;          // interned plain name -> function id
    std::unique_ptr<CodegenState> codegen_;
    RuntimeInvoker invoker_{*this};
    CodeEngine* engine_ = nullptr;
    std::vector<std::pair<std::string, void*>> host_symbols_;
    // The runtime functions declared by register_builtins.
    ValueRecord *gcroot_ = nullptr, *gcmalloc_ = nullptr, *gcfree_ = nullptr, *main_ = nullptr,
                *types_init_ = nullptr, *eval_ = nullptr, *local_block_ = nullptr,
                *local_data_block_ = nullptr;
    int32_t first_own_id_ = -1;
    // A native whose LLVM declaration waits (NativeDeclarations::ON_FIRST_CODE), with what decides its
    // attributes as it stood when the native was registered (a class's layout may be built since).
    struct WaitingNative {
        TypeRecord* record;
        ValueRecord* value;
        bool hidden_result;
        llvm::Type* declared_result;
    };
    bool natives_wait_ = false;  // while register_builtins runs with ON_FIRST_CODE
    std::vector<WaitingNative> waiting_natives_;
    SymbolTable defined_symbols_;
    SymbolTable predefined_symbols_;
    // The instances the program's top level makes (not those of a class body or a method), by name,
    // and the module variables declared for them before they were made.
    std::unordered_map<std::string, TypeRecord*> top_level_instances_;
    std::unordered_map<std::string, ValueRecord*> early_instance_variables_;
    std::vector<SymbolTable> scopes_;
    std::unordered_map<int32_t, ValueRecord*> string_constants_;  // interned text -> cstr value
    std::u16string source_file_;
    int32_t source_line_ = 0;
    std::multimap<llvm::Value*, ValueRecord*> values_;  // make_value's interning
    std::vector<std::pair<TypeRecord*, const void*>> noted_methods_;
    std::vector<std::pair<TypeRecord*, const void*>> noted_events_;
    std::FILE* dump_stream_ = stderr;
    int error_count_ = 0;  // errors reported through report()
    // The (from, to) pairs of the native "to" conversions being generated, innermost last.
    std::vector<std::pair<int32_t, int32_t>> native_conversions_;

    // Stable storage for members, constants and value records.
    std::deque<MemberRecord> member_store_;
    std::deque<ConstantRecord> constant_store_;
    std::deque<ValueRecord> value_store_;
};

// What register_builtins runs to declare the built-in library (its classes, natives and global
// functions) into a registry. The runtime's wiring installs it when the library is loaded; without
// one, a registry holds only the built-in types.
using BuiltinLibraryDeclarer = void (*)(Types& registry);
void set_builtin_library_declarer(BuiltinLibraryDeclarer declarer);
