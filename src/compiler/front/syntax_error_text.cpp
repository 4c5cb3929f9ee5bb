// The texts of syntax errors (see syntax_error_text.h).
#include "compiler/front/syntax_error_text.h"

#include "compiler/front/script_tokens.h"

namespace {

// Longest stretch of script text a message quotes.
constexpr size_t kQuotedLength = 32;

bool is_keyword(int type) {
    return (type >= TOK_CONSTANT && type <= TOK_WITH) || (type >= TOK_OR && type <= TOK_NOT) ||
           (type >= TOK_BOOL && type <= TOK_SELF);
}

bool is_builtin_type(int type) { return type >= TOK_BOOL && type <= TOK_BONE_WEIGHT; }

// The spelling of a punctuation or operator token; null for the others.
const char* punctuation(int type) {
    switch (type) {
    case TOK_COMMA: return ",";
    case TOK_LOGICAL_OR: return "||";
    case TOK_LOGICAL_AND: return "&&";
    case TOK_BITWISE_OR: return "|";
    case TOK_BITWISE_EXCLUSIVE_OR: return "^";
    case TOK_BITWISE_AND: return "&";
    case TOK_EQ: return "==";
    case TOK_NE: return "!=";
    case TOK_LT: return "<";
    case TOK_LE: return "<=";
    case TOK_GT: return ">";
    case TOK_GE: return ">=";
    case TOK_LSHIFT: return "<<";
    case TOK_RSHIFT: return ">>";
    case TOK_PLUS: return "+";
    case TOK_MINUS: return "-";
    case TOK_MUL: return "*";
    case TOK_DIV: return "/";
    case TOK_MOD: return "%";
    case TOK_INC: return "++";
    case TOK_DEC: return "--";
    case TOK_LOGICAL_NOT: return "!";
    case TOK_BITWISE_COMPLIMENT: return "~";
    case TOK_LPAREN: return "(";
    case TOK_RPAREN: return ")";
    case TOK_LBRACE: return "{";
    case TOK_RBRACE: return "}";
    case TOK_LSQUARE: return "[";
    case TOK_RSQUARE: return "]";
    case TOK_DOT: return ".";
    case TOK_ASSIGN: return "=";
    case TOK_ASSIGN_MUL: return "*=";
    case TOK_ASSIGN_DIV: return "/=";
    case TOK_ASSIGN_ADD: return "+=";
    case TOK_ASSIGN_SUB: return "-=";
    case TOK_ASSIGN_BITWISE_OR: return "|=";
    case TOK_ASSIGN_BITWISE_AND: return "&=";
    case TOK_COLON: return ":";
    default: return nullptr;
    }
}

// A keyword as a script writes it, from its token name: TOK_HASH_END is "#end", TOK_WITH "with".
std::string keyword_spelling(int type) {
    if (type == TOK_DATETIME64) return "datetime";
    std::string name = reinterpret_cast<const char*>(Quorel1ParserTokenNames[type]);
    if (name.rfind("TOK_", 0) == 0) name.erase(0, 4);
    if (name.rfind("HASH_", 0) == 0) name.replace(0, 5, "#");
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// At most kQuotedLength bytes of text, never splitting a UTF-8 character, "..." when cut.
std::string shortened(const std::string& text) {
    if (text.size() <= kQuotedLength) return text;
    size_t end = kQuotedLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

// What a rule expected at its first token, and after its first token in a choice the rule makes
// on two tokens (null: the same). Rules not listed expected what their name says too little about.
struct RuleExpectation {
    const char* rule;
    const char* first;
    const char* second;
};

const RuleExpectation kRuleExpectations[] = {
    {"statement", "a statement", nullptr},  // its second token depends on the first (below)
    {"else_part", "'elseif', 'else' or 'end'", "'if' or the end of the line"},
    {"hash_else_part", "'#elseif', '#else' or '#end'", "'if' or the end of the line"},
    {"case_part", "'case', 'else' or 'end'", nullptr},
    {"switch_statement", "'case' or 'else'", nullptr},
    {"loop_statement", "a condition or the end of the line", nullptr},
    {"directive", "a directive", nullptr},
    {"type", "a type", nullptr},
    {"builtin_type", "a type", nullptr},
    {"optional_types", "a type or the end of the line", nullptr},
    {"optional_type_defs", "a parameter or ')'", nullptr},
    {"implied_type_def", "an identifier or a type", nullptr},
    {"tween_method", "an easing method", nullptr},
    {"tween_clause", "'every' or 'in'", nullptr},
    {"property_definition", "'=' or the end of the line", nullptr},
    {"assignment", "'=' or the end of the line", nullptr},
    {"var_head", "an expression", "a member name"},
    {"var_j", "a member name", nullptr},
    {"constant", "a constant", nullptr},
    {"constant_keyword", "'constant' or 'const'", nullptr},
    {"undefine_keyword", "'#undefine' or '#undef'", nullptr},
};

// The word that closes the block a rule parses, wanted when the input ends inside the block;
// empty for the other rules.
std::string block_closer(const std::string& rule) {
    static const char* const kBlocks[] = {"class_definition", "instance_definition", "if_statement",
                                          "loop_statement", "method_definition", "switch_statement",
                                          "with_statement", "property_definition", "case_part"};
    if (rule == "hash_if") return "'#end'";
    for (const char* block : kBlocks)
        if (rule == block) return "'end'";
    return std::string();
}

// Rules whose failure means an expression was wanted.
const char* const kExpressionRules[] = {
    "print_statement", "var_call", "unary_expression", "multiplicative_expression", "additive_expression",
    "shift_expression", "relational_expression", "equality_expression", "not_expression", "or_expression",
    "and_expression", "expr", "exprs", "expr_i", "exprs_list", "var", "var_dot", "var_postfix",
};

// What the failing rule expected where the found token stands; empty when the rule is unknown.
std::string rule_expectation(const ParserErrorFacts& facts) {
    const bool second = facts.before_found_type != 0;
    if (facts.rule == "statement" && second) {
        // A type keyword begins a declaration; a name begins a declaration, an assignment or a call.
        if (is_builtin_type(facts.before_found_type)) return "an identifier";
        return "an identifier, an assignment or a call";
    }
    for (const RuleExpectation& e : kRuleExpectations) {
        if (facts.rule != e.rule) continue;
        return second && e.second != nullptr ? e.second : e.first;
    }
    for (const char* rule : kExpressionRules)
        if (facts.rule == rule) return "an expression";
    return std::string();
}

// The expected tokens of a set: at most eight, in token order, "a, b or c".
std::string set_expectation(const std::vector<int>& types) {
    std::vector<std::string> names;
    for (int type : types) {
        std::string name = expected_token_text(type);
        if (!name.empty()) names.push_back(name);
        if (names.size() == 8) break;
    }
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out.empty() ? out : (names.size() > 1 ? "one of " : "") + out;
}

std::string lower_first(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

std::string expected_token_text(int type) {
    if (type == kEndOfInputToken) return "the end of the file";
    if (type == NL) return "the end of the line";
    if (type == IDENTIFIER) return "an identifier";
    if (type == STRING_CONSTANT) return "a string";
    if (type == STATEMENT_INCLUDE) return "an include line";
    if (type >= HEX_INTEGER_CONSTANT && type <= FLOAT_CONSTANT) return "a number";
    if (const char* p = punctuation(type)) return quoted(p);
    if (is_keyword(type)) return quoted(keyword_spelling(type));
    return std::string();
}

std::string found_token_text(int type, const std::string& text) {
    if (type == kEndOfInputToken) return "the end of the file";
    if (type == NL) return "the end of the line";
    if (type == STRING_CONSTANT) return "the string " + shortened(text);
    return quoted(shortened(text));
}

std::string parser_error_text(const ParserErrorFacts& facts) {
    const std::string found = found_token_text(facts.found_type, facts.found_text);
    std::string expected;
    switch (facts.exception_type) {
    case ANTLR3_RECOGNITION_EXCEPTION:
        // The runtime's plain kind: a token match that meets the end of the input (inside a block,
        // the block's closing word), or an error of the parse itself, which says what it is.
        if (facts.expecting == 0) {
            if (facts.found_type == kEndOfInputToken) expected = block_closer(facts.rule);
            if (expected.empty() && facts.rule.empty() && !facts.message.empty())
                return "syntax error: " + lower_first(facts.message) + ", at " + found;
            break;
        }
        [[fallthrough]];
    case ANTLR3_MISMATCHED_TOKEN_EXCEPTION:
    case ANTLR3_MISSING_TOKEN_EXCEPTION:
    case ANTLR3_UNWANTED_TOKEN_EXCEPTION:
        // The end of the input expected where the statements stopped: what stopped them is no statement.
        expected = facts.expecting == kEndOfInputToken ? "a statement" : expected_token_text(facts.expecting);
        break;
    case ANTLR3_MISMATCHED_SET_EXCEPTION: expected = set_expectation(facts.expecting_set); break;
    case ANTLR3_REWRITE_EARLY_EXCEPTION:
        // A list the rule needs at least one item of is empty (a switch without a case).
        expected = rule_expectation(facts);
        return "syntax error: expected " + (expected.empty() ? std::string("one more item") : expected) + ", found none";
    default: break;
    }
    if (expected.empty()) expected = rule_expectation(facts);
    if (expected.empty()) return "syntax error: unexpected " + found;

    std::string text = "syntax error: found " + found + ", expected " + expected;
    if (is_keyword(facts.found_type) && expected.find("an identifier") != std::string::npos)
        text += " (" + quoted(facts.found_text) + " is a reserved word)";
    return text;
}

std::string lexer_error_text(const LexerErrorFacts& facts) {
    const std::string& text = facts.text;
    if (facts.at_end) {
        if (!text.empty() && (text[0] == '"' || text[0] == '\'' || text[0] == '`'))
            return "syntax error: found the end of the file, expected " + quoted(text.substr(0, 1)) +
                   " to close the string";
        if (text.rfind("/*", 0) == 0) return "syntax error: found the end of the file, expected '*/' to close the comment";
        return "syntax error: found the end of the file in " + quoted(shortened(text));
    }
    if (text.empty()) return "syntax error: unexpected end of the line";
    return "syntax error: unexpected " + quoted(shortened(text));
}
