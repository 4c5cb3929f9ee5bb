// The parser actions and the parse state they share (see parse_actions.h).
#include "compiler/front/parse_actions.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/front/parser_callbacks.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_tree.h"

namespace {

// Stack a parse may use below its entry rule: some hundreds of nested brackets or blocks.
constexpr std::ptrdiff_t kParseStackBudget = 1024 * 1024;

struct ParseState {
    const char* stack_base = nullptr;  // a frame address near the entry rule's
    bool abandoned = false;            // the input was skipped for nesting too deep
    const char* failing_rule = nullptr;
    TypeRecord* current_class = nullptr;
    bool in_property = false;
    pANTLR3_BASE_TREE last_type = nullptr;
    pANTLR3_BASE_TREE prefix_statements = nullptr;
    pANTLR3_BASE_TREE postfix_statements = nullptr;
    int32_t prefix_postfix_depth = 0;
};

ParseState g_state;

std::string written_text(pANTLR3_COMMON_TOKEN token) {
    return token == nullptr ? std::string() : antlr_text(token->getText(token));
}

// A token's text lower-cased. Identifiers are ASCII, so only A to Z change.
std::string lower_text(pANTLR3_COMMON_TOKEN token) {
    std::string text = written_text(token);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

pANTLR3_BASE_TREE new_node(pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 type, const char* text) {
    return static_cast<pANTLR3_BASE_TREE>(
        adaptor->createTypeText(adaptor, type, reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text))));
}

bool has_children(pANTLR3_BASE_TREE node) {
    return node != nullptr && node->getChildCount(node) > 0;
}

}  // namespace

extern "C" {

void parse_state_reset(void) {
    g_state = ParseState();
    g_state.stack_base = static_cast<const char*>(__builtin_frame_address(0));
}

void parse_guard_depth(pANTLR3_PARSER parser) {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    if (g_state.abandoned || g_state.stack_base == nullptr || g_state.stack_base - here < kParseStackBudget) return;
    g_state.abandoned = true;
    pANTLR3_BASE_RECOGNIZER recognizer = parser->rec;
    recognizer->exConstruct(recognizer);
    recognizer->state->exception->type = ANTLR3_RECOGNITION_EXCEPTION;
    recognizer->state->exception->name = const_cast<char*>(ANTLR3_RECOGNITION_EX_NAME);
    recognizer->state->exception->message = const_cast<char*>("Nesting too deep");
    recognizer->reportError(recognizer);
    recognizer->state->error = ANTLR3_FALSE;
    pANTLR3_INT_STREAM tokens = parser->tstream->istream;
    while (tokens->_LA(tokens, 1) != ANTLR3_TOKEN_EOF) tokens->consume(tokens);
}

void parse_note_failing_rule(const char* rule) { g_state.failing_rule = rule; }

const char* parse_failing_rule(void) { return g_state.failing_rule != nullptr ? g_state.failing_rule : ""; }

TypeRecord* parse_current_class(void) { return g_state.current_class; }

TypeRecord* parse_begin_class(pANTLR3_COMMON_TOKEN base, pANTLR3_COMMON_TOKEN name) {
    TypeRecord* base_class = parser_find_class(lower_text(base).c_str());
    g_state.current_class = parser_declare_class(lower_text(name).c_str(), base_class);
    return g_state.current_class;
}

TypeRecord* parse_begin_instance(pANTLR3_COMMON_TOKEN cls, pANTLR3_COMMON_TOKEN name, TypeRecord* enclosing) {
    // The registry numbers records in creation order, so these calls keep exactly this order.
    std::string class_name = lower_text(cls);
    TypeRecord* found = parser_find_class(class_name.c_str());
    g_state.current_class = parser_declare_class(class_name.c_str(), found);
    parser_declare_class(written_text(name).c_str(), g_state.current_class);
    if (enclosing != nullptr)
        parser_declare_pointer_member(enclosing, lower_text(name).c_str(), g_state.current_class);
    return g_state.current_class;
}

void parse_finish_definition(pANTLR3_BASE_TREE root, TypeRecord* declared, TypeRecord* saved) {
    if (root != nullptr) root->u = declared;
    g_state.current_class = saved;
}

void parse_set_in_property(int on) { g_state.in_property = on != 0; }

void parse_set_last_type(pANTLR3_BASE_TREE type) { g_state.last_type = type; }

pANTLR3_BASE_TREE parse_implied_type(pANTLR3_BASE_TREE_ADAPTOR adaptor) {
    // Without a last type the list's first item failed to parse; the parse already counts an error.
    if (g_state.last_type == nullptr) return new_node(adaptor, ANTLR3_TOKEN_INVALID, "<invalid>");
    return static_cast<pANTLR3_BASE_TREE>(adaptor->dupNode(adaptor, g_state.last_type));
}

void parse_declare_item(pANTLR3_BASE_TREE item, pANTLR3_COMMON_TOKEN name) {
    if (!g_state.in_property) return;
    parser_declare_member(item, g_state.current_class, lower_text(name).c_str());
}

void parse_note_definition(pANTLR3_BASE_TREE definition, pANTLR3_COMMON_TOKEN name, int is_event) {
    TypeRecord* cls = g_state.current_class;
    if (cls != nullptr) parser_declare_member(definition, cls, lower_text(name).c_str());
    if (is_event)
        parser_note_event(definition, cls);
    else
        parser_note_method(definition, cls);
}

pANTLR3_BASE_TREE parse_retyped_node(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 type) {
    if (token == nullptr) return new_node(adaptor, type, "<invalid>");
    return static_cast<pANTLR3_BASE_TREE>(adaptor->createTypeToken(adaptor, type, token));
}

void enter_prefix_postfix(pANTLR3_BASE_TREE_ADAPTOR adaptor) {
    if (g_state.prefix_statements == nullptr)
        g_state.prefix_statements = new_node(adaptor, TOK_STATEMENTS, "PREFIX_STATEMENTS");
    if (g_state.postfix_statements == nullptr)
        g_state.postfix_statements = new_node(adaptor, TOK_STATEMENTS, "POSTFIX_STATEMENTS");
    ++g_state.prefix_postfix_depth;
}

void leave_prefix_postfix(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE root) {
    --g_state.prefix_postfix_depth;
    if (g_state.prefix_postfix_depth != 0) return;
    bool prefix = has_children(g_state.prefix_statements);
    bool postfix = has_children(g_state.postfix_statements);
    if (!prefix && !postfix) return;
    // A rule that built nothing has nothing to wrap; its lists stay for the next level.
    if (root == nullptr || root->getChildCount(root) == 0) return;

    pANTLR3_BASE_TREE wrapper = new_node(adaptor, TOK_PREFIX_POSTFIX, "TOK_PREFIX_POSTFIX");
    if (prefix) {
        adaptor->addChild(adaptor, wrapper, g_state.prefix_statements);
        g_state.prefix_statements = nullptr;
    }
    adaptor->addChild(adaptor, wrapper, root->getChild(root, 0));
    if (postfix) {
        adaptor->addChild(adaptor, wrapper, g_state.postfix_statements);
        g_state.postfix_statements = nullptr;
    }
    adaptor->setChild(adaptor, root, 0, wrapper);
}

void hoist_increment(pANTLR3_BASE_TREE_ADAPTOR adaptor, int prefix, ANTLR3_UINT32 type, pANTLR3_BASE_TREE operand) {
    pANTLR3_BASE_TREE& list = prefix ? g_state.prefix_statements : g_state.postfix_statements;
    if (list == nullptr)
        list = new_node(adaptor, TOK_STATEMENTS, prefix ? "PREFIX_STATEMENTS" : "POSTFIX_STATEMENTS");
    pANTLR3_BASE_TREE statement = new_node(adaptor, type, type == TOK_INC ? "++" : "--");
    if (operand != nullptr) adaptor->addChild(adaptor, statement, operand);
    adaptor->addChild(adaptor, list, statement);
}

}  // extern "C"
