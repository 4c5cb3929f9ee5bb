// The class table of the built-in library: 111 classes with fixed negative ids, names, bases and
// the hidden flag (a hidden class is stored under its upper-case name, which script source, being
// lower-cased, can never write). Each base is declared earlier in the table than its classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Types;

struct BuiltinClassRow {
    int32_t id;
    const char* name;  // lower case, as scripts would write it
    int32_t base;      // 0 for none
    bool hidden;
};

// The rows in declaration order.
const BuiltinClassRow* builtin_class_rows(size_t* count);
// The row of a lower-case class name / of an id; null when none.
const BuiltinClassRow* builtin_class_row(const std::string& name);
const BuiltinClassRow* builtin_class_row_by_id(int32_t id);

// Declares every row (Types::declare_builtin_class), then runs the per-class declarations in their
// fixed order.
void declare_builtin_classes(Types& registry);
