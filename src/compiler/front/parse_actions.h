/* What the grammar's parser actions do, kept out of the generated code.
 *
 * The parse state is process-wide and belongs to the one parse running (the front end lets one
 * parse run at a time): the declaration state (current class, in-property flag, last type of the
 * declaration list) and the hoisting state (the lists of ++/-- statements lifted out of expressions
 * and the depth of open hoisting levels). The entry rule resets it all before it parses; nodes the
 * state points at belong to the running parse's tree adaptor.
 *
 * Hoisting: every expr, exprs and assignment statement opens a level. A "++"/"--" inside an
 * expression leaves its operand in the expression and appends ^(TOK_INC operand) or
 * ^(TOK_DEC operand) to the prefix or postfix list. When the outermost level closes, child 0 of its
 * rule's tree is replaced by ^(TOK_PREFIX_POSTFIX PREFIX_STATEMENTS? child POSTFIX_STATEMENTS?)
 * when anything was hoisted.
 *
 * This header is included by the generated C parser, so it is plain C.
 */
#ifndef QUOREL_COMPILER_PARSE_ACTIONS_H
#define QUOREL_COMPILER_PARSE_ACTIONS_H

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

struct TypeRecord;

/* Clears the declaration and hoisting state; run by the entry rule before it parses. */
void parse_state_reset(void);

/* Run on entry to every rule through which the grammar recurses. When the parse has used more than
 * its stack budget (nesting far beyond any real script), reports one syntax error "Nesting too
 * deep" and skips the rest of the input, so that every open rule ends at the end of the input
 * instead of exhausting the thread's stack. */
void parse_guard_depth(pANTLR3_PARSER parser);

/* The rule whose syntax error is being reported (the generated rule function's name, a static
 * text), noted by the rule just before it reports; parse_failing_rule answers it until the display
 * forgets it (parse_note_failing_rule(NULL)). Errors the runtime reports by itself (a token it
 * inserts or deletes to recover) come with no rule: "". */
void parse_note_failing_rule(const char* rule);
const char* parse_failing_rule(void);

/* The class record of the innermost class or instance definition being parsed, or null. */
struct TypeRecord* parse_current_class(void);

/* After the header line of "define base name": looks the base up, declares the class (both names
 * lower-cased), makes it current and returns it. */
struct TypeRecord* parse_begin_class(pANTLR3_COMMON_TOKEN base, pANTLR3_COMMON_TOKEN name);

/* After the header line of "instance cls name": declares a class named cls derived from the class
 * found under that name and makes it current; declares a class named after the instance (as
 * written) derived from it; inside an enclosing class, declares the instance as a pointer member of
 * the enclosing class. Returns the class made current. */
struct TypeRecord* parse_begin_instance(pANTLR3_COMMON_TOKEN cls, pANTLR3_COMMON_TOKEN name,
                                        struct TypeRecord* enclosing);

/* On completion of a class or instance definition without an exception: stores the declared class
 * in the root's user field and makes saved the current class again. */
void parse_finish_definition(pANTLR3_BASE_TREE root, struct TypeRecord* declared, struct TypeRecord* saved);

/* The in-property flag: while set, every declared name is also declared a member of the current class. */
void parse_set_in_property(int on);

/* The type node of the latest declaration in the current declaration list (null to start a list). */
void parse_set_last_type(pANTLR3_BASE_TREE type);

/* A fresh childless node with the last type's token type and text, for a name declared without one. */
pANTLR3_BASE_TREE parse_implied_type(pANTLR3_BASE_TREE_ADAPTOR adaptor);

/* On completion of one declared item ^(name ^(type dims...)): inside a property, declares the name
 * (lower-cased) as a member of the current class. */
void parse_declare_item(pANTLR3_BASE_TREE item, pANTLR3_COMMON_TOKEN name);

/* On completion of a method (is_event 0) or event (is_event 1) definition: inside a class, declares
 * it as a member named after it (lower-cased); then notes it, with its class or null, for code
 * generation. */
void parse_note_definition(pANTLR3_BASE_TREE definition, pANTLR3_COMMON_TOKEN name, int is_event);

/* A node of the given token type made from token: its text and position as written. */
pANTLR3_BASE_TREE parse_retyped_node(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 type);

/* Opens a hoisting level, creating the prefix and postfix lists when there are none. */
void enter_prefix_postfix(pANTLR3_BASE_TREE_ADAPTOR adaptor);

/* Closes a hoisting level; at the outermost level, wraps child 0 of root as described above. */
void leave_prefix_postfix(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE root);

/* Appends ^(type operand) (type TOK_INC, text "++", or TOK_DEC, text "--") to the prefix list
 * (prefix != 0) or the postfix list. */
void hoist_increment(pANTLR3_BASE_TREE_ADAPTOR adaptor, int prefix, ANTLR3_UINT32 type, pANTLR3_BASE_TREE operand);

#ifdef __cplusplus
}
#endif

#endif /* QUOREL_COMPILER_PARSE_ACTIONS_H */
