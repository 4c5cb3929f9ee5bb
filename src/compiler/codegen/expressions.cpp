// Expressions: reading tree nodes, the expression dispatcher, literals, comparisons and the
// logical, arithmetic and unary operators.
//
// Every operator works on the common type of its operands (Types::common_type): types whose
// operations are natives call the native named by the operator code, the others get one LLVM
// instruction. Integer literals are uint64 and adapt to the other operand.
#include <cinttypes>
#include <cstdlib>

#include "compiler/codegen/codegen_support.h"
#include "compiler/registry/constant_reading.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/core/text_format.h"

const char* const kOperatorNames[OP_COUNT] = {
    "pl", "an", "aS", "pL", "aN", "oR", "dV", "mL", "mI", "co", "dv", "eq", "ix", "aa", "oo", "ee", "lt", "le",
    "gt", "ge", "rm", "ml", "ne", "ng", "nt", "or", "ls", "rs", "mi", "to", "eo", "C1", "D1", "sF", "cF",
};

std::string constant_fold_text(Types& t, const ValueRecord* v) {
    ConstantReading c = read_constant(t, v);
    switch (c.kind) {
    case ConstantReading::TEXT: return c.text;
    case ConstantReading::INTEGER:
        if (t.is_unsigned_int(v->type)) return format_text("%" PRIu64, static_cast<uint64_t>(c.integer));
        return format_text("%" PRId64, c.integer);
    case ConstantReading::REAL: return format_text(v->type == TYPE_REAL32 ? "%.7g" : "%.15g", c.real);
    default: return std::string();
    }
}

// ---- Reading nodes ----

int Types::node_type(AstNode node) {
    if (!node) return 0;
    int line = ast_line(node);
    if (line != 0) {
        source_line_ = line;
        auto* common = static_cast<pANTLR3_COMMON_TREE>(node->super);
        pANTLR3_COMMON_TOKEN token = common ? common->token : nullptr;
        pANTLR3_INPUT_STREAM stream = token ? token->input : nullptr;
        if (stream && stream != codegen_->last_stream) {
            codegen_->last_stream = stream;
            source_file_ = utf8_string_to_wide(antlr_text(stream->fileName));
        }
    }
    return ast_type(node);
}

int Types::child_count(AstNode node) const { return ast_child_count(node); }

AstNode Types::child(AstNode node, int index) {
    AstNode c = ast_child(node, index);
    if (c) node_type(c);
    return c;
}

std::string Types::node_text(AstNode node) const { return ast_text(node); }

std::string Types::node_name(AstNode node) const {
    std::string text = ast_text(node);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// ---- Literals ----

ValueRecord* Types::const_from_integer(uint64_t n) {
    return make_value(TYPE_UINT64, llvm::ConstantInt::get(codegen_->llvm.i64, n));
}

namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The digits of text in base, kept modulo 2^64 (a literal too large keeps its low 64 bits).
uint64_t parse_unsigned(const std::string& text, int base) {
    uint64_t n = 0;
    for (char c : text) {
        int d = digit_value(c);
        if (d >= base) break;
        n = n * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    return n;
}

void append_utf8(std::string& out, uint32_t unit) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

}  // namespace

std::string Types::unescape_string(const std::string& literal) {
    std::string out;
    if (literal.empty()) return out;
    char quote = literal[0];
    size_t i = 1, n = literal.size();
    while (i < n) {
        char c = literal[i];
        if (c == quote) {  // the closing quote, and any other occurrence of the opening one
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        char e = literal[i + 1];
        i += 2;
        if (e >= '0' && e <= '7') {
            unsigned v = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && i < n && literal[i] >= '0' && literal[i] <= '7'; ++k, ++i)
                v = v * 8 + static_cast<unsigned>(literal[i] - '0');
            out += static_cast<char>(v & 0xFF);
        } else if (e == 'n' || e == 'N') {
            out += '\n';
        } else if (e == 'r' || e == 'R') {
            out += '\r';
        } else if (e == 't' || e == 'T') {
            out += '\t';
        } else if (e == 'x' || e == 'X') {
            unsigned v = 0;
            for (int k = 0; k < 2 && i < n && digit_value(literal[i]) < 16; ++k, ++i)
                v = v * 16 + static_cast<unsigned>(digit_value(literal[i]));
            out += static_cast<char>(v);
        } else if (e == 'u' || e == 'U') {
            uint32_t v = 0;
            int k = 0;
            for (; k < 4 && i < n && digit_value(literal[i]) < 16; ++k, ++i)
                v = v * 16 + static_cast<uint32_t>(digit_value(literal[i]));
            if (k > 0) append_utf8(out, v);
        } else {
            out += e;  // a backslash, a quote or any other character stands for itself
        }
    }
    return out;
}

ValueRecord* Types::compile_string_literal(AstNode node) { return const_string(unescape_string(node_text(node))); }

ValueRecord* Types::dereference(ValueRecord* value) {
    if (!value || !value->value || !is_pointer(value->type)) return value;
    int32_t target = element_type(value->type, 0);
    if (target == TYPE_COLOR) return value;  // the colour channels work on the colour's storage
    llvm::Type* t = llvm_type(target);
    if (!t || !(t->isFloatingPointTy() || t->isIntegerTy() || t->isPointerTy() || t->isVectorTy())) return value;
    return make_value(target, codegen_->llvm.builder->CreateLoad(t, value->value));
}

// ---- The dispatcher ----

ValueRecord* Types::compile_expression(AstNode node) {
    if (!node) return nullptr;
    switch (node_type(node)) {
    case TOK_OR: case TOK_LOGICAL_OR: return compile_logical(node, OP_OO);
    case TOK_XOR: return compile_logical(node, OP_EE);
    case TOK_AND: case TOK_LOGICAL_AND: return compile_logical(node, OP_AA);
    case TOK_BITWISE_OR: return compile_arithmetic(node, OP_OR);
    case TOK_BITWISE_EXCLUSIVE_OR: return compile_arithmetic(node, OP_EO);
    case TOK_BITWISE_AND: return compile_arithmetic(node, OP_AN);
    case TOK_LSHIFT: return compile_arithmetic(node, OP_LS);
    case TOK_RSHIFT: return compile_arithmetic(node, OP_RS);
    case TOK_PLUS: return compile_arithmetic(node, OP_PL);
    case TOK_MINUS: return compile_arithmetic(node, OP_MI);
    case TOK_MUL: return compile_arithmetic(node, OP_ML);
    case TOK_DIV: return compile_arithmetic(node, OP_DV);
    case TOK_MOD: return compile_arithmetic(node, OP_RM);
    case TOK_EQ: return compile_comparison(node, OP_EQ);
    case TOK_NE: return compile_comparison(node, OP_NE);
    case TOK_LT: return compile_comparison(node, OP_LT);
    case TOK_LE: return compile_comparison(node, OP_LE);
    case TOK_GT: return compile_comparison(node, OP_GT);
    case TOK_GE: return compile_comparison(node, OP_GE);
    // NOT is the word form of "!" (the parser gives it its own node).
    case TOK_LOGICAL_NOT: case TOK_NOT: return compile_unary(node, OP_NT);
    case TOK_BITWISE_COMPLIMENT: return compile_unary(node, OP_CO);
    case TOK_UNARY_MINUS: return compile_unary(node, OP_NG);
    case TOK_PREFIX_POSTFIX: {
        // The prefix list, the expression, then the postfix list; the value is the one computed
        // before the postfix statements ran.
        ValueRecord* result = nullptr;
        int n = child_count(node);
        for (int i = 0; i < n; ++i) {
            AstNode c = child(node, i);
            if (node_type(c) == TOK_STATEMENTS) compile_hoisted_statements(c);
            else result = compile_expression(c);
        }
        return result;
    }
    case HEX_INTEGER_CONSTANT: {
        std::string text = node_text(node);
        return const_from_integer(parse_unsigned(text.size() > 2 ? text.substr(2) : std::string(), 16));
    }
    case BIN_INTEGER_CONSTANT: {
        std::string text = node_text(node);
        return const_from_integer(parse_unsigned(text.size() > 2 ? text.substr(2) : std::string(), 2));
    }
    case INTEGER_CONSTANT: return const_from_integer(parse_unsigned(node_text(node), 10));
    case FLOAT_CONSTANT: return const_real64(std::strtod(node_text(node).c_str(), nullptr));
    case STRING_CONSTANT: return compile_string_literal(node);
    // A raise used for its value: the first handler's result as a variant.
    case TOK_RAISE: return compile_raise(node, true);
    default: return compile_name(node, nullptr, false);
    }
}

// ---- Operators ----

namespace {

// Brings both operands to their common type; TYPE_UNKNOWN (operands untouched or failed) when
// there is none or a conversion failed.
int32_t unify_operands(Types& t, ValueRecord*& left, ValueRecord*& right) {
    // A colour variable is a reference to its word: the operation is on the colour it holds.
    for (ValueRecord** v : {&left, &right})
        if (t.is_pointer((*v)->type) && t.element_type((*v)->type, 0) == TYPE_COLOR)
            *v = t.convert_value(*v, TYPE_COLOR);
    int32_t common = t.common_type(left->type, right->type);
    if (common == TYPE_UNKNOWN) return TYPE_UNKNOWN;
    left = t.convert_value(left, common);
    right = t.convert_value(right, common);
    return left && right ? common : TYPE_UNKNOWN;
}

// The values of a binary node's two children, the left one generated first.
std::pair<ValueRecord*, ValueRecord*> operands(Types& t, AstNode node) {
    ValueRecord* left = t.compile_expression(t.child(node, 0));
    ValueRecord* right = t.compile_expression(t.child(node, 1));
    return {left, right};
}

}  // namespace

ValueRecord* Types::native_operator(int op, int32_t wanted_return, const std::vector<ValueRecord*>& args) {
    return emit_call_by_name(kOperatorNames[op], false, wanted_return, args);
}

ValueRecord* Types::compile_comparison(AstNode node, int op) {
    auto [left, right] = operands(*this, node);
    return compile_compare_values(left, right, op);
}

ValueRecord* Types::compile_compare_values(ValueRecord* left, ValueRecord* right, int op) {
    if (!left || !right) return nullptr;
    // Two literals are both addresses of constant bytes: compared as they are, they would order by
    // where the bytes were placed. As strings they compare by the string operators, the same rule
    // a comparison with a variable on either side follows.
    if (left->type == TYPE_CSTR && right->type == TYPE_CSTR) {
        left = convert_value(left, TYPE_STRING);
        right = convert_value(right, TYPE_STRING);
        if (!left || !right) return nullptr;
    }
    if (op == OP_EQ && left->type == TYPE_CSTR && right->type == TYPE_STRING) std::swap(left, right);
    if (op == OP_EQ && left->type == TYPE_STRING && right->type == TYPE_CSTR)
        return native_operator(OP_EQ, TYPE_BOOL, {left, right});
    if (common_type(left->type, right->type) == TYPE_UNKNOWN) {
        // No value would be right: the comparison fails the compile rather than yield nothing.
        const TypeRecord* l = type_record(left->type);
        const TypeRecord* r = type_record(right->type);
        report(LOG_ERROR, "can't compare %s with %s.", l ? l->name.c_str() : "?", r ? r->name.c_str() : "?");
        return nullptr;
    }
    int32_t common = unify_operands(*this, left, right);
    if (common == TYPE_UNKNOWN) return nullptr;
    // Colours compare as their words (the channels packed in an unsigned integer).
    bool colour = common == TYPE_COLOR;
    if (uses_native_operators(common) && !colour) return native_operator(op, TYPE_BOOL, {left, right});
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Value* l = left->value;
    llvm::Value* r = right->value;
    llvm::Value* out = nullptr;
    if (is_real(common)) {
        switch (op) {
        case OP_EQ: out = b.CreateFCmpOEQ(l, r); break;
        case OP_NE: out = b.CreateFCmpONE(l, r); break;
        case OP_LT: out = b.CreateFCmpOLT(l, r); break;
        case OP_LE: out = b.CreateFCmpOLE(l, r); break;
        case OP_GT: out = b.CreateFCmpOGT(l, r); break;
        case OP_GE: out = b.CreateFCmpOGE(l, r); break;
        default: return nullptr;
        }
    } else {
        if (!l->getType()->isIntOrPtrTy()) return nullptr;
        bool u = is_unsigned_int(common) || colour;
        switch (op) {
        case OP_EQ: out = b.CreateICmpEQ(l, r); break;
        case OP_NE: out = b.CreateICmpNE(l, r); break;
        case OP_LT: out = u ? b.CreateICmpULT(l, r) : b.CreateICmpSLT(l, r); break;
        case OP_LE: out = u ? b.CreateICmpULE(l, r) : b.CreateICmpSLE(l, r); break;
        case OP_GT: out = u ? b.CreateICmpUGT(l, r) : b.CreateICmpSGT(l, r); break;
        case OP_GE: out = u ? b.CreateICmpUGE(l, r) : b.CreateICmpSGE(l, r); break;
        default: return nullptr;
        }
    }
    return make_value(TYPE_BOOL, out);
}

namespace {

// The operand tested against zero, as an i1.
llvm::Value* not_zero(Types& t, ValueRecord* v) {
    llvm::IRBuilder<>& b = builder_of(t);
    llvm::Value* x = v->value;
    if (x->getType()->isFloatingPointTy()) return b.CreateFCmpUNE(x, llvm::ConstantFP::get(x->getType(), 0.0));
    if (x->getType()->isPointerTy()) return b.CreateIsNotNull(x);
    return b.CreateICmpNE(x, llvm::ConstantInt::get(x->getType(), 0));
}

// The unsigned types widened to the next signed type that holds them (for subtraction and negation).
ValueRecord* widen(Types& t, ValueRecord* v) {
    if (!v) return v;
    int32_t wider = t.promote_unsigned(v->type);
    return wider == v->type ? v : t.convert_value(v, wider);
}

}  // namespace

ValueRecord* Types::compile_logical(AstNode node, int op) {
    // Both operands are always evaluated: the operators do not short-circuit.
    auto [left, right] = operands(*this, node);
    if (!left || !right) return nullptr;
    int32_t common = common_type(left->type, right->type);
    if (common != TYPE_UNKNOWN && uses_native_operators(common)) return native_operator(op, TYPE_BOOL, {left, right});
    if (common != TYPE_UNKNOWN && is_real(common)) {
        report(LOG_ERROR, "illegal operation.");
        return nullptr;
    }
    // Operands without a common type (an object reference or an event member beside a number) are
    // each taken for their truth, as a condition takes them: set or not null is true.
    if (common == TYPE_UNKNOWN) common = TYPE_BOOL;
    left = convert_value(left, common);
    right = convert_value(right, common);
    if (!left || !right) return nullptr;
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Value* l = not_zero(*this, left);
    llvm::Value* r = not_zero(*this, right);
    llvm::Value* out = op == OP_AA ? b.CreateAnd(l, r) : op == OP_OO ? b.CreateOr(l, r) : b.CreateXor(l, r);
    return make_value(TYPE_BOOL, out);
}

ValueRecord* Types::compile_arithmetic(AstNode node, int op) {
    auto [left, right] = operands(*this, node);
    return arithmetic_values(left, right, op);
}

ValueRecord* Types::arithmetic_values(ValueRecord* left, ValueRecord* right, int op) {
    if (!left || !right) return nullptr;
    if (op == OP_MI) right = widen(*this, right);
    if (!right) return nullptr;
    // A reference to a variable (a colour's) is a constant address, not a constant value: not folded.
    if (op == OP_PL && (left->type == TYPE_CSTR || right->type == TYPE_CSTR) && is_constant_value(left) &&
        is_constant_value(right) && !is_pointer(left->type) && !is_pointer(right->type))
        return const_string(constant_fold_text(*this, left) + constant_fold_text(*this, right));
    int32_t common = unify_operands(*this, left, right);
    if (common == TYPE_UNKNOWN) return nullptr;
    if (uses_native_operators(common)) return native_operator(op, TYPE_ANY_BUT_VOID, {left, right});
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Value* l = left->value;
    llvm::Value* r = right->value;
    bool real = is_real(common);
    bool u = is_unsigned_int(common);
    if (!real && !l->getType()->isIntegerTy()) {
        report(LOG_ERROR, "illegal operation.");
        return nullptr;
    }
    llvm::Value* out = nullptr;
    switch (op) {
    case OP_PL: out = real ? b.CreateFAdd(l, r) : b.CreateAdd(l, r); break;
    case OP_MI: out = real ? b.CreateFSub(l, r) : b.CreateSub(l, r); break;
    case OP_ML: out = real ? b.CreateFMul(l, r) : b.CreateMul(l, r); break;
    case OP_DV: out = real ? b.CreateFDiv(l, r) : emit_integer_division(b, l, r, u, false); break;
    case OP_RM: out = real ? b.CreateFRem(l, r) : emit_integer_division(b, l, r, u, true); break;
    default:
        if (real) {
            report(LOG_ERROR, "illegal operation.");
            return nullptr;
        }
        switch (op) {
        case OP_AN: out = b.CreateAnd(l, r); break;
        case OP_OR: out = b.CreateOr(l, r); break;
        case OP_EO: out = b.CreateXor(l, r); break;
        case OP_LS: out = b.CreateShl(l, r); break;
        // Unsigned values shift in zeros; signed ones keep their sign.
        case OP_RS: out = u ? b.CreateLShr(l, r) : b.CreateAShr(l, r); break;
        default: return nullptr;
        }
    }
    return make_value(common, out);
}

ValueRecord* Types::compile_unary(AstNode node, int op) {
    ValueRecord* v = compile_expression(child(node, 0));
    if (!v) return nullptr;
    if (op == OP_NG) v = widen(*this, v);
    if (!v) return nullptr;
    if (uses_native_operators(v->type)) return native_operator(op, op == OP_NT ? int32_t{TYPE_BOOL} : int32_t{TYPE_ANY_BUT_VOID}, {v});
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Value* x = v->value;
    if (!x) return nullptr;
    bool real = x->getType()->isFloatingPointTy();
    switch (op) {
    case OP_NT: {
        llvm::Value* zero = real ? b.CreateFCmpOEQ(x, llvm::ConstantFP::get(x->getType(), 0.0))
                            : x->getType()->isPointerTy() ? b.CreateIsNull(x)
                                                          : b.CreateICmpEQ(x, llvm::ConstantInt::get(x->getType(), 0));
        return make_value(TYPE_BOOL, zero);
    }
    case OP_CO:
        if (!x->getType()->isIntegerTy()) {
            report(LOG_ERROR, "illegal operation.");
            return nullptr;
        }
        return make_value(v->type, b.CreateNot(x));
    case OP_NG:
        if (real) return make_value(v->type, b.CreateFNeg(x));
        if (!x->getType()->isIntegerTy()) {
            report(LOG_ERROR, "illegal operation.");
            return nullptr;
        }
        return make_value(v->type, b.CreateNeg(x));
    default: return nullptr;
    }
}
