// The per-class declarations of the built-in library: the members, constants and methods of each
// built-in class and value type, and their declaration into a registry.
//
// Each class's declaration keeps the record it last declared, with the registry it belongs to; a
// second declaration into the same registry returns that record and adds nothing. Registries are
// told apart by their serial number, never by address, since a new registry may reuse the address
// of a destroyed one.
#pragma once

#include <string>
#include <vector>

#include "builtins/declaration_types.h"

// Every class and value type that has a declaration, in no particular order.
const std::vector<ClassDeclaration>& class_declarations();
// The declaration of a lower-case class or value-type name; null when it has none yet.
const ClassDeclaration* find_class_declaration(const std::string& name);
// Declares the entries of one class into the registry once; returns the class's record.
TypeRecord* declare_class(Types& registry, const ClassDeclaration& declaration);
