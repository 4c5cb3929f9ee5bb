// Grammar of the script language: lexer and parser in one file, compiled by the ANTLR 3 tool into C
// for the ANTLR 3 C runtime.
//
// Token numbers come from Quorel1Vocabulary.tokens and never change: the code generator switches on
// them. The input stream is opened with upper-case look-ahead, so every literal below is written in
// capitals and matches in any letter case while tokens keep the text as written.
//
// Actions stay thin: the parse state (current class, in-property flag, last type, the lists of hoisted
// increments) and the calls into the host live in parse_actions.cpp, reached through parse_actions.h;
// the include line's work is in lexer_actions.cpp. Every rule through which the grammar recurses
// (statements, else_part, hash_else_part, unary_expression, tween_method) starts with
// parse_guard_depth, which ends a parse nested too deeply with an error instead of a stack overflow.
grammar Quorel1;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    tokenVocab = Quorel1Vocabulary;
}

tokens {
    TOK_LOCALS;
    TOK_STATEMENTS;
    TOK_TWEEN_METHODS;
    TOK_TYPES;
    TOK_PREFIX_POSTFIX;
    TOK_EXPRS;
    TOK_VARS;
    TOK_DIM;
    TOK_SET;
    TOK_TYPE_DEFS;
    TOK_UNARY_MINUS;
    TOK_IDS;
}

@lexer::members {
#include "compiler/front/lexer_actions.h"
}

@parser::members {
#include "compiler/front/parse_actions.h"
/* A rule that fails notes its name (its generated function's) before it reports: the error display
 * says what that rule expected. */
#undef PREPORTERROR
#define PREPORTERROR() (parse_note_failing_rule(__func__), RECOGNIZER->reportError(RECOGNIZER))
}

// ---------------------------------------------------------------------------------------------
// Statements

// The whole input must be statements: a token that cannot begin one (a stray END, say) is an error
// rather than the silent end of the script.
program
@init { parse_state_reset(); }
    : statements end_of_input!
    ;

// The end is tested rather than matched (the runtime's recovery from a mismatched end of input is
// unsafe), and the error is reported here, so that the program keeps its statements as its tree.
end_of_input
    : {
          if (LA(1) != ANTLR3_TOKEN_EOF) {
              CONSTRUCTEX();
              EXCEPTION->type = ANTLR3_MISMATCHED_TOKEN_EXCEPTION;
              EXCEPTION->name = (void *)ANTLR3_MISMATCHED_EX_NAME;
              EXCEPTION->expecting = ANTLR3_TOKEN_EOF;
              PREPORTERROR();
              PRECOVER();
          }
      }
    ;

statements
@init { parse_guard_depth(PARSER); }
    : statement* -> ^(TOK_STATEMENTS statement*)
    ;

statement
    : NL!
    | STATEMENT_INCLUDE!
    | constant_statement
    | class_definition
    | if_statement
    | local_statement
    | loop_statement
    | method_definition
    | return_statement
    | instance_definition
    | switch_statement
    | directive
    | assignment_statement
    | property_definition
    | print_statement
    | delete_statement
    | event_definition
    | raise_statement
    | with_statement
    ;

constant_statement
    : constant_keyword type_defs (TOK_ASSIGN exprs)? NL
        -> ^(constant_keyword type_defs exprs?)
    ;

// CONSTANT or CONST, as a TOK_CONSTANT node made from the keyword as written.
constant_keyword
    : k=(TOK_CONSTANT | TOK_CONST) { root_0 = parse_retyped_node(ADAPTOR, $k, TOK_CONSTANT); }
    ;

class_definition
@init { struct TypeRecord* saved_class = parse_current_class(); struct TypeRecord* declared = NULL; }
@after { parse_finish_definition(retval.tree, declared, saved_class); }
    : r=TOK_DEFINE super_part=IDENTIFIER class_part=IDENTIFIER NL
        { declared = parse_begin_class($super_part, $class_part); }
      statements TOK_END TOK_DEFINE? NL
        -> ^($r $super_part $class_part statements)
    ;

if_statement
    : r=TOK_IF cond=expr NL statements else_part TOK_END TOK_IF? NL
        -> ^($r $cond statements else_part?)
    ;

else_part
@init { parse_guard_depth(PARSER); }
    : TOK_ELSEIF cond=expr NL statements else_part
        -> ^(TOK_IF $cond statements else_part?)
    | TOK_ELSE TOK_IF cond=expr NL statements else_part
        -> ^(TOK_IF $cond statements else_part?)
    | TOK_ELSE NL statements
        -> statements
    |
    ;

local_statement
    : TOK_LOCAL? type_defs (TOK_ASSIGN exprs)? NL
        -> ^(TOK_LOCALS type_defs exprs?)
    ;

loop_statement
    : r=TOK_LOOP pre=expr? NL statements TOK_END TOK_LOOP? post=expr? NL
        -> ^($r $pre? statements $post?)
    | TOK_EXITLOOP NL!
    ;

method_definition
@after { parse_note_definition(retval.tree, $name, 0); }
    : r=TOK_METHOD name=IDENTIFIER TOK_LPAREN optional_type_defs TOK_RPAREN TOK_NOCONSUME? TOK_RETURNS?
      optional_types NL statements e=TOK_END TOK_METHOD? NL
        -> ^($r $name optional_type_defs optional_types statements $e)
    ;

return_statement
    : TOK_RETURN^ exprs? NL!
    ;

instance_definition
@init { struct TypeRecord* saved_class = parse_current_class(); struct TypeRecord* declared = NULL; }
@after { parse_finish_definition(retval.tree, declared, saved_class); }
    : r=TOK_INSTANCE class_part=IDENTIFIER subclass_part=IDENTIFIER NL
        { declared = parse_begin_instance($class_part, $subclass_part, saved_class); }
      statements TOK_END TOK_INSTANCE? NL
        -> ^($r $class_part $subclass_part statements)
    ;

switch_statement
    : r=TOK_SWITCH cond=expr NL case_part* TOK_END TOK_SWITCH? NL
        -> ^($r $cond case_part+)
    ;

case_part
    : TOK_ELSE^ NL! statements
    | TOK_CASE^ exprs (TOK_COLON!)? NL! statements
    ;

assignment_statement
@init { enter_prefix_postfix(ADAPTOR); }
    : assignment (tween_clause^)? NL! { leave_prefix_postfix(ADAPTOR, root_0); }
    ;

assignment
    : vars ( ( TOK_ASSIGN^ | TOK_ASSIGN_MUL^ | TOK_ASSIGN_DIV^ | TOK_ASSIGN_ADD^ | TOK_ASSIGN_SUB^
             | TOK_ASSIGN_BITWISE_OR^ | TOK_ASSIGN_BITWISE_AND^ ) exprs )?
    ;

tween_clause
    : TOK_EVERY^ exprs
    | TOK_IN^ exprs (TOK_TWEEN! tween_methods)?
    ;

tween_methods
    : tween_method (TOK_COMMA tween_method)* -> ^(TOK_TWEEN_METHODS tween_method+)
    ;

tween_set
    : TOK_LBRACE tween_method (TOK_COMMA tween_method)* TOK_RBRACE -> ^(TOK_SET tween_method+)
    ;

tween_method
@init { parse_guard_depth(PARSER); }
    : tween_set
    | IDENTIFIER
    | TOK_NONE
    | TOK_LINEAR -> TOK_UNIFORM
    | TOK_UNIFORM
    | TOK_EASE_IN
    | TOK_EASE_OUT
    | TOK_EASE_BOTH
    | TOK_EASE_IN_STRONG
    | TOK_EASE_OUT_STRONG
    | TOK_EASE_BOTH_STRONG
    | TOK_ELASTIC_IN
    | TOK_ELASTIC_OUT
    | TOK_ELASTIC_BOTH
    | TOK_BACK_IN
    | TOK_BACK_OUT
    | TOK_BACK_BOTH
    | TOK_BOUNCE_IN
    | TOK_BOUNCE_OUT
    | TOK_BOUNCE_BOTH
    ;

property_definition
@init { parse_set_in_property(1); }
@after { parse_set_in_property(0); }
    : r=TOK_PROPERTY type_defs
      ( TOK_ASSIGN exprs NL
          -> ^($r type_defs exprs)
      | NL statements TOK_END TOK_PROPERTY? NL
          -> ^($r type_defs statements)
      )
    ;

print_statement
    : (TOK_PRINT^ | TOK_PRINTLN^) exprs NL!
    ;

delete_statement
    : TOK_DELETE^ exprs NL!
    ;

with_statement
    : r=TOK_WITH ids TOK_ASSIGN exprs NL statements TOK_END TOK_WITH? NL
        -> ^($r ids exprs statements)
    ;

event_definition
@after { parse_note_definition(retval.tree, $name, 1); }
    : r=TOK_EVENT name=IDENTIFIER TOK_LPAREN optional_type_defs TOK_RPAREN TOK_RETURNS? optional_types NL
        -> ^($r $name optional_type_defs optional_types)
    ;

raise_statement
    : TOK_RAISE^ var_dot NL!
    ;

// ---------------------------------------------------------------------------------------------
// Directives

directive
    : TOK_HASH_OPTIMIZE NL!
    | TOK_HASH_NO_OPTIMIZE NL!
    | TOK_HASH_LINE_NUMBERS NL!
    | TOK_HASH_NO_LINE_NUMBERS NL!
    | hash_if
    | TOK_HASH_DEFINE IDENTIFIER TOK_ASSIGN? expr? NL
        -> ^(TOK_HASH_DEFINE IDENTIFIER expr?)
    | undefine_keyword IDENTIFIER NL
        -> ^(undefine_keyword IDENTIFIER)
    ;

// #UNDEFINE or #UNDEF, as a TOK_HASH_UNDEFINE node made from the directive as written.
undefine_keyword
    : k=(TOK_HASH_UNDEFINE | TOK_HASH_UNDEF) { root_0 = parse_retyped_node(ADAPTOR, $k, TOK_HASH_UNDEFINE); }
    ;

hash_if
    : r=TOK_HASH_IF cond=expr NL statements hash_else_part TOK_HASH_END TOK_IF? NL
        -> ^($r $cond statements hash_else_part?)
    ;

hash_else_part
@init { parse_guard_depth(PARSER); }
    : TOK_HASH_ELSE NL statements
        -> statements
    |
    | TOK_HASH_ELSEIF cond=expr NL statements hash_else_part
        -> ^(TOK_HASH_IF $cond statements hash_else_part?)
    | TOK_HASH_ELSE TOK_IF cond=expr NL statements hash_else_part
        -> ^(TOK_HASH_IF $cond statements hash_else_part?)
    ;

// ---------------------------------------------------------------------------------------------
// Declarations and types

optional_type_defs
    : type_defs
    | -> TOK_TYPE_DEFS
    ;

type_defs
@init { parse_set_last_type(NULL); }
    : type_def (TOK_COMMA implied_type_def)* -> ^(TOK_TYPE_DEFS type_def implied_type_def*)
    ;

type_def
@after { parse_declare_item(retval.tree, $name); }
    : type { parse_set_last_type($type.tree); } name=IDENTIFIER array_define*
        -> ^($name ^(type array_define*))
    ;

implied_type_def
@after { parse_declare_item(retval.tree, $name); }
    : type { parse_set_last_type($type.tree); } name=IDENTIFIER array_define*
        -> ^($name ^(type array_define*))
    | name=IDENTIFIER implied_type array_define*
        -> ^($name ^(implied_type array_define*))
    ;

// Matches nothing: yields a fresh copy of the last type's node for a name declared without a type.
implied_type
    : { root_0 = parse_implied_type(ADAPTOR); }
    ;

array_define
    : TOK_LSQUARE expr? TOK_RSQUARE -> ^(TOK_DIM expr?)
    ;

optional_types
    : type (TOK_COMMA type)* -> ^(TOK_TYPES type+)
    | -> TOK_TYPES
    ;

type
    : IDENTIFIER
    | builtin_type
    ;

builtin_type
    : TOK_BOOL
    | TOK_INT -> TOK_INT32
    | TOK_INT8
    | TOK_INT16
    | TOK_INT32
    | TOK_INT64
    | TOK_UINT -> TOK_UINT32
    | TOK_UINT8
    | TOK_UINT16
    | TOK_UINT32
    | TOK_UINT64
    | TOK_REAL -> TOK_REAL32
    | TOK_FLOAT -> TOK_REAL32
    | TOK_REAL32
    | TOK_DOUBLE -> TOK_REAL64
    | TOK_REAL64
    | TOK_STRING
    | TOK_VAR
    | TOK_VARIANT -> TOK_VAR
    | TOK_VEC2
    | TOK_VEC3
    | TOK_VEC4
    | TOK_QUAT
    | TOK_MAT3
    | TOK_MAT4
    | TOK_COLOR
    | TOK_COLOUR -> TOK_COLOR
    | TOK_DATETIME64
    | TOK_TIME_UNIX
    | TOK_VERTEX
    | TOK_MESH_COMPONENT
    | TOK_ANGLE32
    | TOK_BONE
    | TOK_VEC3_TRACK
    | TOK_QUAT_TRACK
    | TOK_BONE_WEIGHT
    ;

ids
    : IDENTIFIER (TOK_COMMA IDENTIFIER)* -> ^(TOK_IDS IDENTIFIER+)
    ;

// ---------------------------------------------------------------------------------------------
// Expressions

vars
    : var (TOK_COMMA var)* -> ^(TOK_VARS var+)
    ;

exprs
@init { enter_prefix_postfix(ADAPTOR); }
    : exprs_list { leave_prefix_postfix(ADAPTOR, root_0); }
    ;

exprs_list
    : expr_i (TOK_COMMA expr_i)* -> ^(TOK_EXPRS expr_i+)
    ;

expr
@init { enter_prefix_postfix(ADAPTOR); }
    : expr_i { leave_prefix_postfix(ADAPTOR, root_0); }
    ;

expr_i
    : or_expression
    ;

or_expression
    : and_expression ( (TOK_OR^ | TOK_XOR^) and_expression )*
    ;

and_expression
    : not_expression ( TOK_AND^ not_expression )*
    ;

not_expression
    : TOK_NOT^ logical_or_expression
    | logical_or_expression
    ;

logical_or_expression
    : logical_and_expression ( TOK_LOGICAL_OR^ logical_and_expression )*
    ;

logical_and_expression
    : bitwise_or_expression ( TOK_LOGICAL_AND^ bitwise_or_expression )*
    ;

bitwise_or_expression
    : bitwise_xor_expression ( TOK_BITWISE_OR^ bitwise_xor_expression )*
    ;

bitwise_xor_expression
    : bitwise_and_expression ( TOK_BITWISE_EXCLUSIVE_OR^ bitwise_and_expression )*
    ;

bitwise_and_expression
    : equality_expression ( TOK_BITWISE_AND^ equality_expression )*
    ;

equality_expression
    : relational_expression ( (TOK_EQ^ | TOK_NE^) relational_expression )*
    ;

relational_expression
    : shift_expression ( (TOK_LT^ | TOK_LE^ | TOK_GT^ | TOK_GE^) shift_expression )*
    ;

shift_expression
    : additive_expression ( (TOK_LSHIFT^ | TOK_RSHIFT^) additive_expression )*
    ;

additive_expression
    : multiplicative_expression ( (TOK_PLUS^ | TOK_MINUS^) multiplicative_expression )*
    ;

multiplicative_expression
    : unary_expression ( (TOK_MUL^ | TOK_DIV^ | TOK_MOD^) unary_expression )*
    ;

unary_expression
@init { parse_guard_depth(PARSER); }
    : v=var_dot ( TOK_INC! { hoist_increment(ADAPTOR, 0, TOK_INC, $v.tree); }
                | TOK_DEC! { hoist_increment(ADAPTOR, 0, TOK_DEC, $v.tree); } )*
    | TOK_PLUS! unary_expression
    | TOK_BITWISE_COMPLIMENT^ unary_expression
    | TOK_LOGICAL_NOT^ unary_expression
    | prefix_inc
    | prefix_dec
    | TOK_MINUS unary_expression -> ^(TOK_UNARY_MINUS unary_expression)
    | TOK_LPAREN! expr TOK_RPAREN!
    | TOK_LBRACE expr (TOK_COMMA expr)* TOK_RBRACE -> ^(TOK_SET expr+)
    | constant
    | TOK_RAISE^ var_dot
    ;

var
    : (TOK_INC^ | TOK_DEC^)* var_postfix
    ;

var_postfix
    : var_dot (TOK_INC^ | TOK_DEC^)*
    ;

prefix_inc
    : TOK_INC! u=unary_expression { hoist_increment(ADAPTOR, 1, TOK_INC, $u.tree); }
    ;

prefix_dec
    : TOK_DEC! u=unary_expression { hoist_increment(ADAPTOR, 1, TOK_DEC, $u.tree); }
    ;

constant
    : HEX_INTEGER_CONSTANT
    | BIN_INTEGER_CONSTANT
    | INTEGER_CONSTANT
    | FLOAT_CONSTANT
    | STRING_CONSTANT
    ;

var_dot
    : var_head (TOK_DOT^ var_j)*
    ;

var_head
    : TOK_DOT! TOK_SELF
    | TOK_DOT var_j -> ^(TOK_DOT TOK_SELF var_j)
    | var_call
    | builtin_type
    ;

var_j
    : var_call
    | TOK_END -> IDENTIFIER["END"]
    | TOK_DELETE -> IDENTIFIER["DELETE"]
    | TOK_RETURN -> IDENTIFIER["RETURN"]
    | TOK_COLOR -> IDENTIFIER["COLOR"]
    | TOK_COLOUR -> IDENTIFIER["COLOUR"]
    ;

var_call
    : IDENTIFIER
    | IDENTIFIER ( TOK_LSQUARE^ expr TOK_RSQUARE!
                 | TOK_LPAREN^ exprs? TOK_RPAREN! )+
    ;

// ---------------------------------------------------------------------------------------------
// Lexer: keywords and operators first (an earlier rule wins a tie), then the patterned tokens.

TOK_CONSTANT : 'CONSTANT' ;
TOK_CONST : 'CONST' ;
TOK_DEFINE : 'DEFINE' ;
TOK_END : 'END' ;
TOK_INCLUDE : 'INCLUDE' ;
TOK_INCLUDE_ONCE : 'INCLUDE_ONCE' ;
TOK_IF : 'IF' ;
TOK_ELSEIF : 'ELSEIF' ;
TOK_ELSE : 'ELSE' ;
TOK_LOCAL : 'LOCAL' ;
TOK_LOOP : 'LOOP' ;
TOK_EXITLOOP : 'EXITLOOP' ;
TOK_METHOD : 'METHOD' ;
TOK_NOCONSUME : 'NOCONSUME' ;
TOK_RETURNS : 'RETURNS' ;
TOK_RETURN : 'RETURN' ;
TOK_BYREF : 'BYREF' ;
TOK_EVENT : 'EVENT' ;
TOK_RAISE : 'RAISE' ;
TOK_INSTANCE : 'INSTANCE' ;
TOK_SWITCH : 'SWITCH' ;
TOK_CASE : 'CASE' ;
TOK_PROPERTY : 'PROPERTY' ;
TOK_PRINT : 'PRINT' ;
TOK_PRINTLN : 'PRINTLN' ;
TOK_DELETE : 'DELETE' ;
TOK_WITH : 'WITH' ;
TOK_COMMA : ',' ;
TOK_OR : 'OR' ;
TOK_XOR : 'XOR' ;
TOK_AND : 'AND' ;
TOK_NOT : 'NOT' ;
TOK_LOGICAL_OR : '||' ;
TOK_LOGICAL_AND : '&&' ;
TOK_BITWISE_OR : '|' ;
TOK_BITWISE_EXCLUSIVE_OR : '^' ;
TOK_BITWISE_AND : '&' ;
TOK_EQ : '==' ;
TOK_NE : '!=' ;
TOK_LT : '<' ;
TOK_LE : '<=' ;
TOK_GT : '>' ;
TOK_GE : '>=' ;
TOK_LSHIFT : '<<' ;
TOK_RSHIFT : '>>' ;
TOK_PLUS : '+' ;
TOK_MINUS : '-' ;
TOK_MUL : '*' ;
TOK_DIV : '/' ;
TOK_MOD : '%' ;
TOK_INC : '++' ;
TOK_DEC : '--' ;
TOK_LOGICAL_NOT : '!' ;
TOK_BITWISE_COMPLIMENT : '~' ;
TOK_LPAREN : '(' ;
TOK_RPAREN : ')' ;
TOK_LBRACE : '{' ;
TOK_RBRACE : '}' ;
TOK_LSQUARE : '[' ;
TOK_RSQUARE : ']' ;
TOK_DOT : '.' ;
TOK_ASSIGN : '=' ;
TOK_ASSIGN_MUL : '*=' ;
TOK_ASSIGN_DIV : '/=' ;
TOK_ASSIGN_ADD : '+=' ;
TOK_ASSIGN_SUB : '-=' ;
TOK_ASSIGN_BITWISE_OR : '|=' ;
TOK_ASSIGN_BITWISE_AND : '&=' ;
TOK_COLON : ':' ;
TOK_BOOL : 'BOOL' ;
TOK_INT : 'INT' ;
TOK_INT8 : 'INT8' ;
TOK_INT16 : 'INT16' ;
TOK_INT32 : 'INT32' ;
TOK_INT64 : 'INT64' ;
TOK_UINT : 'UINT' ;
TOK_UINT8 : 'UINT8' ;
TOK_UINT16 : 'UINT16' ;
TOK_UINT32 : 'UINT32' ;
TOK_UINT64 : 'UINT64' ;
TOK_REAL : 'REAL' ;
TOK_FLOAT : 'FLOAT' ;
TOK_REAL32 : 'REAL32' ;
TOK_DOUBLE : 'DOUBLE' ;
TOK_REAL64 : 'REAL64' ;
TOK_STRING : 'STRING' ;
TOK_VAR : 'VAR' ;
TOK_VARIANT : 'VARIANT' ;
TOK_VEC2 : 'VEC2' ;
TOK_VEC3 : 'VEC3' ;
TOK_VEC4 : 'VEC4' ;
TOK_QUAT : 'QUAT' ;
TOK_MAT3 : 'MAT3' ;
TOK_MAT4 : 'MAT4' ;
TOK_COLOR : 'COLOR' ;
TOK_COLOUR : 'COLOUR' ;
TOK_DATETIME64 : 'DATETIME' ;
TOK_TIME_UNIX : 'TIME_UNIX' ;
TOK_VERTEX : 'VERTEX' ;
TOK_MESH_COMPONENT : 'MESH_COMPONENT' ;
TOK_ANGLE32 : 'ANGLE32' ;
TOK_BONE : 'BONE' ;
TOK_VEC3_TRACK : 'VEC3_TRACK' ;
TOK_QUAT_TRACK : 'QUAT_TRACK' ;
TOK_BONE_WEIGHT : 'BONE_WEIGHT' ;
TOK_HASH_OPTIMIZE : '#OPTIMIZE' ;
TOK_HASH_NO_OPTIMIZE : '#NO_OPTIMIZE' ;
TOK_HASH_IF : '#IF' ;
TOK_HASH_ELSE : '#ELSE' ;
TOK_HASH_ELSEIF : '#ELSEIF' ;
TOK_HASH_END : '#END' ;
TOK_HASH_DEFINE : '#DEFINE' ;
TOK_HASH_UNDEFINE : '#UNDEFINE' ;
TOK_HASH_UNDEF : '#UNDEF' ;
TOK_HASH_LINE_NUMBERS : '#LINE_NUMBERS' ;
TOK_HASH_NO_LINE_NUMBERS : '#NO_LINE_NUMBERS' ;
TOK_TWEEN : 'TWEEN' ;
TOK_IN : 'IN' ;
TOK_EVERY : 'EVERY' ;
TOK_NONE : 'NONE' ;
TOK_LINEAR : 'LINEAR' ;
TOK_UNIFORM : 'UNIFORM' ;
TOK_EASE_IN : 'EASE_IN' ;
TOK_EASE_OUT : 'EASE_OUT' ;
TOK_EASE_BOTH : 'EASE_BOTH' ;
TOK_EASE_IN_STRONG : 'EASE_IN_STRONG' ;
TOK_EASE_OUT_STRONG : 'EASE_OUT_STRONG' ;
TOK_EASE_BOTH_STRONG : 'EASE_BOTH_STRONG' ;
TOK_ELASTIC_IN : 'ELASTIC_IN' ;
TOK_ELASTIC_OUT : 'ELASTIC_OUT' ;
TOK_ELASTIC_BOTH : 'ELASTIC_BOTH' ;
TOK_BACK_IN : 'BACK_IN' ;
TOK_BACK_OUT : 'BACK_OUT' ;
TOK_BACK_BOTH : 'BACK_BOTH' ;
TOK_BOUNCE_IN : 'BOUNCE_IN' ;
TOK_BOUNCE_OUT : 'BOUNCE_OUT' ;
TOK_BOUNCE_BOTH : 'BOUNCE_BOTH' ;
TOK_SELF : 'SELF' ;

// An include line is carried out here: the named file's tokens follow in place of the line, which
// itself goes to the hidden channel together with its line end.
STATEMENT_INCLUDE
@init { int once = 0; }
    : 'INCLUDE' ( '_ONCE' { once = 1; } )?
      (' ' | '\t' | '\f')+
      f=STRING_CONSTANT
      (' ' | '\t' | '\f' | COMMENT)*
      LINE_COMMENT?
      (NL | EOF)
        { lexer_include_statement(LEXER, $f, once); }
    ;

STRING_CONSTANT
    : '"' ( EscapeSequence | ~('\\' | '"') )* '"'
    | '\'' ( EscapeSequence | ~('\\' | '\'') )* '\''
    | '`' ( EscapeSequence | ~('\\' | '`') )* '`'
    ;

IDENTIFIER
    : ('$' | 'A'..'Z' | '_') ('$' | 'A'..'Z' | '0'..'9' | '_')*
    ;

HEX_INTEGER_CONSTANT
    : '0' 'X' HexDigit+
    ;

BIN_INTEGER_CONSTANT
    : '0' 'B' ('0' | '1')+
    ;

INTEGER_CONSTANT
    : ('0'..'9')+
    ;

FLOAT_CONSTANT
    : ('0'..'9')+ ('.' ('0'..'9')+)? ('E' '-'? ('0'..'9')+)?
    ;

fragment
EscapeSequence
    : '\\' ( OctalEscape
           | HexEscape
           | UnicodeEscape
           | ~('0'..'7' | 'X' | 'U')
           )
    ;

fragment
OctalEscape
    : OctalDigit (options { greedy = true; } : OctalDigit (options { greedy = true; } : OctalDigit)?)?
    ;

fragment
HexEscape
    : 'X' HexDigit (options { greedy = true; } : HexDigit)?
    ;

fragment
UnicodeEscape
    : 'U' HexDigit (options { greedy = true; } : HexDigit
        (options { greedy = true; } : HexDigit (options { greedy = true; } : HexDigit)?)?)?
    ;

fragment
OctalDigit
    : '0'..'7'
    ;

fragment
HexDigit
    : '0'..'9' | 'A'..'F'
    ;

NL
    : '\n'
    | '\r' '\n'
    ;

WS
    : (' ' | '\t' | '\f') { $channel = HIDDEN; }
    ;

COMMENT
    : '/*' (options { greedy = false; } : .)* '*/' { $channel = HIDDEN; }
    ;

LINE_COMMENT
    : ('//' | ';') ~('\n')* { $channel = HIDDEN; }
    ;
