// Classes whose base was named before it was defined (see Types::resolve_later_classes).
//
// The parser declares each class while it reads the definition's header line, looking the base up
// among the classes declared so far. An instance of a class defined further down therefore gets a
// class of the right name but without a base (a stand-in), and a "define" whose base comes later
// gets no base. Once the whole tree is parsed every class of the program is declared, so the names
// are looked up again here, before any class is laid out or any code generated.
#include <unordered_map>
#include <unordered_set>

#include "compiler/codegen/codegen_support.h"

namespace {

std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool is_definition(AstNode node) {
    int type = ast_type(node);
    return (type == TOK_DEFINE || type == TOK_INSTANCE) && node->u != nullptr;
}

TypeRecord* declared_class(AstNode node) { return static_cast<TypeRecord*>(node->u); }

// Every class or instance definition of the tree, in source order (definitions nest).
void collect_definitions(AstNode node, std::vector<AstNode>& out) {
    if (is_definition(node)) out.push_back(node);
    for (int i = 0; i < ast_child_count(node); ++i) collect_definitions(ast_child(node, i), out);
}

// The instances made by statements of the program's top level: definitions and methods are not
// entered, so an instance of a class body or a local one of a method is left out.
void collect_top_level_instances(AstNode node, std::vector<AstNode>& out) {
    for (int i = 0; i < ast_child_count(node); ++i) {
        AstNode c = ast_child(node, i);
        int type = ast_type(c);
        if (type == TOK_INSTANCE && c->u != nullptr) out.push_back(c);
        if (type == TOK_INSTANCE || type == TOK_DEFINE || type == TOK_METHOD) continue;
        collect_top_level_instances(c, out);
    }
}

bool derives_from(const TypeRecord* klass, const TypeRecord* ancestor) {
    for (; klass; klass = klass->base)
        if (klass == ancestor) return true;
    return false;
}

}  // namespace

void Types::resolve_later_classes(AstNode tree) {
    std::vector<AstNode> definitions;
    collect_definitions(tree, definitions);
    std::vector<AstNode> instances;
    collect_top_level_instances(tree, instances);
    for (AstNode node : instances) top_level_instances_[lower_case(ast_text(ast_child(node, 1)))] = declared_class(node);

    // The stand-ins: classes of instances whose class was not declared yet. A stand-in carries the
    // instance's body (its members and methods), so it never means the class its name names: a
    // later instance or class that found it by that name gets the real class instead.
    std::unordered_map<const TypeRecord*, TypeRecord*> stand_ins;
    for (AstNode node : definitions)
        if (ast_type(node) == TOK_INSTANCE && !declared_class(node)->base) stand_ins.emplace(declared_class(node), nullptr);

    // The class a base name means now; null when no class of that name was ever defined.
    auto class_named = [&](AstNode name_node) -> TypeRecord* {
        TypeRecord* found = class_record_by_name(lower_case(ast_text(name_node)));
        return found && found->kind == KIND_CLASS && !stand_ins.count(found) ? found : nullptr;
    };

    std::unordered_set<TypeRecord*> targets;
    bool changed = false;
    // Source order: a stand-in is resolved before any definition that found it by name.
    for (AstNode node : definitions) {
        TypeRecord* klass = declared_class(node);
        TypeRecord* base = klass->base;
        if (base && stand_ins.count(base)) {
            base = stand_ins[base];
        } else if (!base) {
            base = class_named(ast_child(node, 0));
        } else {
            continue;
        }
        // A base that derives from the class itself (two classes naming each other) stays unset.
        if (base && derives_from(base, klass)) base = nullptr;
        if (stand_ins.count(klass)) stand_ins[klass] = base;
        if (base == klass->base) continue;
        klass->base = base;
        changed = true;
        if (base) targets.insert(base);
    }
    if (!changed) return;

    for (auto& [id, record] : records_) record->derivation_cache.clear();
    note_change();
    // A constructor calls its nearest base's constructor, which a class defined further down has
    // not declared yet when the code before its definition is generated.
    for (AstNode node : definitions) {
        TypeRecord* klass = declared_class(node);
        if (ast_type(node) != TOK_DEFINE || klass->constructor || takes_builtin_name(klass)) continue;
        bool needed = false;
        for (TypeRecord* target : targets) needed = needed || derives_from(target, klass);
        if (needed) declare_class_native(klass, nullptr, "C1", TYPE_VOID, {pointer_type_of_record(klass), 0});
    }
}

ValueRecord* Types::early_instance_variable(const std::string& name) {
    auto known = early_instance_variables_.find(name);
    if (known != early_instance_variables_.end()) return known->second;
    auto instance = top_level_instances_.find(name);
    if (instance == top_level_instances_.end()) return nullptr;
    int32_t reference = pointer_type_of_record(instance->second);
    auto* g = new llvm::GlobalVariable(*codegen_->llvm.module, codegen_->llvm.ptr, false, llvm::GlobalValue::ExternalLinkage,
                                       llvm::ConstantPointerNull::get(codegen_->llvm.ptr), name);
    ValueRecord* typed = make_value(pointer_type_of(reference), g);
    // The instance's own declaration finds this placeholder by name and takes its variable over.
    define_predefined_symbol(name, make_value(TYPE_UNKNOWN, g));
    early_instance_variables_[name] = typed;
    return typed;
}
