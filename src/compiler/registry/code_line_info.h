// CodeLineInfo: the line information of one module being generated: which script file and line
// each instruction comes from, in the module's debug metadata (line tables only). The back end
// turns it into the line program of the code it makes, jitted or compiled ahead of time, from which
// a fault's script position is found (code_lines.h). It changes nothing in the code made.
//
// Invariants:
// - Every function given a subprogram here belongs to the module; an instruction of such a
//   function has, after finish, a location of that function's own subprogram.
// - Functions given no subprogram have no locations after finish.
// - Only LLVM-facing sources of the registry include this header.
#pragma once

#include <llvm/IR/DIBuilder.h>
#include <llvm/IR/DebugInfoMetadata.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/Module.h>

#include <string>
#include <unordered_map>

class CodeLineInfo {
public:
    // Starts the line information of module (its unit and the flags that say it has some).
    explicit CodeLineInfo(llvm::Module& module);
    CodeLineInfo(const CodeLineInfo&) = delete;
    CodeLineInfo& operator=(const CodeLineInfo&) = delete;

    // The subprogram of function, made at file and line when it has none yet.
    llvm::DISubprogram* subprogram_of(llvm::Function& function, const std::string& file, int line);
    // The location of a line of file inside the code of subprogram (of any file the body includes).
    llvm::DILocation* location(llvm::DISubprogram* subprogram, const std::string& file, int line);
    // Completes the information once the last body is generated (then keep_own_locations).
    void finish();
    // Each instruction of a function with a subprogram and without a location of that function's
    // gets the one before it in its block (else the function's line); the instructions of functions
    // without one lose theirs (a location left in the builder from another function's code).
    static void keep_own_locations(llvm::Module& module);

private:
    llvm::DIFile* file_node(const std::string& file);

    llvm::Module& module_;
    llvm::DIBuilder builder_;
    llvm::DICompileUnit* unit_ = nullptr;
    llvm::DISubroutineType* no_signature_ = nullptr;  // line tables need no types
    std::unordered_map<std::string, llvm::DIFile*> files_;
};
