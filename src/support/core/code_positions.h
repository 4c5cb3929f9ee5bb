// Script positions of generated machine code: which script file and line an instruction address of
// generated code belongs to, for the report of a fault. The code generator's runtime answers from
// the line tables of the code it made (jitted or linked into the program); the fault guard asks,
// after a fault, with the faulting instruction and the calls that led to it.
//
// Nothing is asked on the normal path: the tables are built when code is linked or on the first
// question, and generated code does nothing to keep a position.
#pragma once

#include <cstdint>
#include <string>

// A script position; file is null when the address is not generated code with a known line. The
// file text lives as long as the process.
struct CodePosition {
    const char* file = nullptr;
    int line = 0;
};

// Answers for one instruction address (not a return address: a caller passes the address of the
// call instruction, one byte before the return address will do). May take locks and read files:
// never called from a signal handler.
using CodePositionFinder = CodePosition (*)(uintptr_t address);

// Wired once at start-up; null (the default) leaves every address without position.
void set_code_position_finder(CodePositionFinder finder);

// The position of address through the finder wired; no position when none is.
CodePosition find_code_position(uintptr_t address);

// " at <file>(<line>)" for the generated code that called a native, from the return address the
// native was given (__builtin_return_address(0), taken in the native itself); the empty text when
// the caller is not generated code with a known line. For a native's warning about what its caller
// asked, so that the log names the script line to mend.
std::string caller_position_text(const void* return_address);
