// The declarations of the text classes: `style` (a named bundle of text properties, each assignment
// recorded in CHANGED), `text_static_2d` (styled markup laid out in lines) and `text_editable_2d`
// (editable text with a caret, a selection and clipboard commands).
//
// The member order of each entry list is the record layout compiled code uses and the host's
// records mirror (objects/text/text_records.h).
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

std::vector<ClassDeclaration> text_class_declarations();
