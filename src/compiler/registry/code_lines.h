// Line tables of generated machine code: which script file and line each instruction of generated
// code belongs to, read from the line information the code generator has the back end write beside
// the code (the DWARF line program of the units the generator made).
//
// Jitted code gets its table as it is linked (JitLineTables); a program compiled ahead of time reads
// the tables of its own file on the first question (add_program_code_lines). Nothing is done on the
// normal path of generated code. find_generated_code_position is the fault guard's finder
// (set_code_position_finder, wired at start-up).
//
// Invariants:
// - Tables do not overlap: a table added over the addresses of an earlier one (code linked where
//   removed code was) takes its place.
// - File names live as long as the process (interned once each).
// - Safe from any thread; never called from a signal handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/core/code_positions.h"

namespace llvm::object {
class ObjectFile;
}

// The producer the code generator names in its units' debug information; the units of other
// compilers in the same file (a program's launcher, say) are not script code.
extern const char* const kScriptCodeProducer;

// One run of code of one section: rows of (address, line, file), each up to the next; the last row
// ends the run (its line is 0). Addresses are those of the object file: offsets into their section
// in a relocatable object, addresses before load in a program.
struct CodeLineRun {
    uint64_t section_index = 0;
    struct Row {
        uint64_t address;
        uint32_t line;
        const char* file;  // interned
    };
    std::vector<Row> rows;
};

// The runs of the script units of object (the whole units when it has no units of another
// producer); empty when it has no line information. Problems in the information are not reported:
// what cannot be read gives no rows.
std::vector<CodeLineRun> read_script_code_lines(const llvm::object::ObjectFile& object);

// An address-sorted table of one piece of linked code.
class CodeLineTable {
public:
    // Adds the rows of run, their addresses moved by offset (where the run's section or file was put).
    void add_run(const CodeLineRun& run, uint64_t offset);
    // Sorts the rows; call once after the last add_run, before the table is shared.
    void finish();
    bool empty() const { return rows_.empty(); }
    uintptr_t begin() const { return rows_.empty() ? 0 : rows_.front().address; }
    uintptr_t end() const { return rows_.empty() ? 0 : rows_.back().address; }
    // The position of an instruction address; no position outside the table's runs.
    CodePosition find(uintptr_t address) const;

private:
    struct Row {
        uintptr_t address;
        const char* file;  // null: no script code from here (the end of a run)
        uint32_t line;
    };
    std::vector<Row> rows_;
};

// Makes table the answer for its addresses.
void add_code_lines(std::shared_ptr<const CodeLineTable> table);

// Notes that the program file holding code_address (the code of a program compiled ahead of time)
// has line tables of script units: they are read on the first question about an address in that
// file's code.
void add_program_code_lines(const void* code_address);

// The position of an instruction address of generated code, from the tables added (the fault
// guard's finder).
CodePosition find_generated_code_position(uintptr_t address);
