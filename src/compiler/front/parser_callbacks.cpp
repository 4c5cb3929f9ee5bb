// The parser's call-backs and their forwarding to the host's registry operations.
#include "compiler/front/parser_callbacks.h"

#include "support/core/error_log.h"

namespace {

TypeRecord* no_find_class(const char*) { return nullptr; }
TypeRecord* no_declare_class(const char*, TypeRecord*) { return nullptr; }
int32_t no_declare_pointer_member(TypeRecord*, const char*, TypeRecord*) { return 0; }
int32_t no_declare_member(pANTLR3_BASE_TREE, TypeRecord*, const char*) { return 0; }
void no_note(pANTLR3_BASE_TREE, TypeRecord*) {}

void log_report(int level, const std::u16string& file, int line, const char* message) {
    log_printf(level, "%ls(%d) : %s", file.c_str(), line, message);
}

const ParserHostOps kDefaultOps = {
    no_find_class, no_declare_class, no_declare_pointer_member, no_declare_member,
    no_note, no_note, log_report,
};

ParserHostOps g_ops = kDefaultOps;

}  // namespace

void parser_set_host_ops(const ParserHostOps& ops) { g_ops = ops; }
const ParserHostOps& parser_default_host_ops() { return kDefaultOps; }
const ParserHostOps& parser_host_ops() { return g_ops; }

extern "C" {

TypeRecord* parser_find_class(const char* name) { return g_ops.find_class(name); }

TypeRecord* parser_declare_class(const char* name, TypeRecord* base) {
    return g_ops.declare_class(name, base);
}

int32_t parser_declare_pointer_member(TypeRecord* owner, const char* name, TypeRecord* target) {
    return g_ops.declare_pointer_member(owner, name, target);
}

int32_t parser_declare_member(pANTLR3_BASE_TREE declaration, TypeRecord* cls, const char* name) {
    return g_ops.declare_member(declaration, cls, name);
}

void parser_note_method(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    g_ops.note_method(definition, cls);
}

void parser_note_event(pANTLR3_BASE_TREE definition, TypeRecord* cls) {
    g_ops.note_event(definition, cls);
}

}  // extern "C"
