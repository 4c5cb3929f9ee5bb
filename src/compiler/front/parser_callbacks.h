/* The parser's link to the type registry of the layer being built.
 *
 * While a script is parsed, the grammar's actions declare the classes, members, methods and events it
 * defines. They do so through the C call-backs below, which forward to the host's registry
 * operations (ParserHostOps). Until a host installs its operations, the defaults answer as if no
 * registry were there: no class is found or declared (null), member declarations return 0, notes are
 * dropped, and reports are written to the error log as "file(line) : message".
 *
 * Names arrive as NUL-terminated 8-bit text, already lower-cased by the actions where the grammar
 * says so. Class records are the registry's; the parser only passes them through. Everything here
 * runs on the parsing thread, one parse at a time.
 *
 * This header is shared with the generated C parser, so it is plain C.
 */
#ifndef QUOREL_COMPILER_PARSER_CALLBACKS_H
#define QUOREL_COMPILER_PARSER_CALLBACKS_H

#include <antlr3.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct TypeRecord;

/* The class record registered under name, or null. */
struct TypeRecord* parser_find_class(const char* name);
/* A new class record named name and derived from base (base may be null). */
struct TypeRecord* parser_declare_class(const char* name, struct TypeRecord* base);
/* Declares in owner a member named name whose type is a reference to target. */
int32_t parser_declare_pointer_member(struct TypeRecord* owner, const char* name, struct TypeRecord* target);
/* Declares in cls a member named name, described by a declaration tree ^(name ^(type dims...)). */
int32_t parser_declare_member(pANTLR3_BASE_TREE declaration, struct TypeRecord* cls, const char* name);
/* Remembers a method definition (and its class, null outside any class) for code generation. */
void parser_note_method(pANTLR3_BASE_TREE definition, struct TypeRecord* cls);
/* Remembers an event definition (and its class, null outside any class) for code generation. */
void parser_note_event(pANTLR3_BASE_TREE definition, struct TypeRecord* cls);

#ifdef __cplusplus
}  /* extern "C" */

#include <string>

// What the call-backs forward to. Every entry must be set; parser_set_host_ops installs a whole set
// (the host fills it from the layer being built, found through the thread's slot).
struct ParserHostOps {
    TypeRecord* (*find_class)(const char* name);
    TypeRecord* (*declare_class)(const char* name, TypeRecord* base);
    int32_t (*declare_pointer_member)(TypeRecord* owner, const char* name, TypeRecord* target);
    int32_t (*declare_member)(pANTLR3_BASE_TREE declaration, TypeRecord* cls, const char* name);
    void (*note_method)(pANTLR3_BASE_TREE definition, TypeRecord* cls);
    void (*note_event)(pANTLR3_BASE_TREE definition, TypeRecord* cls);
    // Writes one diagnostic of the parse at a level, positioned at file (UTF-16) and line. The layer's
    // version reports through its diagnostics and leaves its own current position as it was.
    void (*report)(int level, const std::u16string& file, int line, const char* message);
};

// Installs ops for every later parse; installing parser_default_host_ops() puts the defaults back.
void parser_set_host_ops(const ParserHostOps& ops);
const ParserHostOps& parser_default_host_ops();
const ParserHostOps& parser_host_ops();
#endif

#endif /* QUOREL_COMPILER_PARSER_CALLBACKS_H */
