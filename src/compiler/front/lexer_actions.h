/* What the grammar's lexer actions do, kept out of the generated code.
 *
 * This header is included by the generated C lexer, so it is plain C.
 */
#ifndef QUOREL_COMPILER_LEXER_ACTIONS_H
#define QUOREL_COMPILER_LEXER_ACTIONS_H

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Carries out an include line whose string constant is name (once != 0 for include_once): opens
 * the file through the include openers and, when it opens, makes it the lexer's input until it
 * ends. The include line itself becomes one STATEMENT_INCLUDE token on the hidden channel, made
 * here over the including stream before the switch. Includes nested deeper than
 * IncludeStreams::kMaxDepth are skipped with an error in the log. */
void lexer_include_statement(pANTLR3_LEXER lexer, pANTLR3_COMMON_TOKEN name, int once);

#ifdef __cplusplus
}
#endif

#endif /* QUOREL_COMPILER_LEXER_ACTIONS_H */
