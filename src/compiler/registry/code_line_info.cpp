// The line information of a module being generated.
#include "compiler/registry/code_line_info.h"

#include <llvm/BinaryFormat/Dwarf.h>
#include <llvm/IR/DebugLoc.h>
#include <llvm/IR/Instruction.h>

#include "compiler/registry/code_lines.h"

CodeLineInfo::CodeLineInfo(llvm::Module& module) : module_(module), builder_(module) {
    // Version 4: file names of the line program stay as the parser gave them, without a folder.
    if (!module.getModuleFlag("Dwarf Version")) module.addModuleFlag(llvm::Module::Warning, "Dwarf Version", 4);
    // LLVM discards the debug metadata of a module whose version flag is missing or differs from
    // its own. A flag the module already has is left as it is.
    if (!module.getModuleFlag("Debug Info Version"))
        module.addModuleFlag(llvm::Module::Warning, "Debug Info Version", llvm::DEBUG_METADATA_VERSION);
    unit_ = builder_.createCompileUnit(llvm::dwarf::DW_LANG_C, file_node("script"), kScriptCodeProducer, true, "", 0,
                                       "", llvm::DICompileUnit::LineTablesOnly);
    // Line tables describe no parameters or types, so one empty signature serves every subprogram.
    no_signature_ = builder_.createSubroutineType(builder_.getOrCreateTypeArray({}));
}

llvm::DIFile* CodeLineInfo::file_node(const std::string& file) {
    // A reference into the map, so the assignment below fills the cache. File nodes are uniqued by
    // LLVM: "" and "script" are two keys but give the same node, which the pointer comparison in
    // location relies on.
    llvm::DIFile*& node = files_[file];
    if (!node) node = builder_.createFile(file.empty() ? "script" : file, "");
    return node;
}

// The first call for a function decides its file and line; later calls return that subprogram and
// ignore both arguments.
llvm::DISubprogram* CodeLineInfo::subprogram_of(llvm::Function& function, const std::string& file, int line) {
    if (llvm::DISubprogram* existing = function.getSubprogram()) return existing;
    unsigned at = line > 0 ? static_cast<unsigned>(line) : 0;
    llvm::DIFile* node = file_node(file);
    llvm::DISubprogram* subprogram =
        builder_.createFunction(node, function.getName(), "", node, at, no_signature_, at, llvm::DINode::FlagZero,
                                llvm::DISubprogram::SPFlagDefinition | llvm::DISubprogram::SPFlagOptimized);
    function.setSubprogram(subprogram);
    return subprogram;
}

llvm::DILocation* CodeLineInfo::location(llvm::DISubprogram* subprogram, const std::string& file, int line) {
    unsigned at = line > 0 ? static_cast<unsigned>(line) : 0;
    llvm::DIScope* scope = subprogram;
    // A body's lines from another file (the top-level code of an included module) are in a scope of
    // that file.
    llvm::DIFile* node = file_node(file);
    // The block changes only the file. Its getSubprogram still leads to the function's own
    // subprogram, so keep_own_locations keeps these lines.
    if (node != subprogram->getFile()) scope = llvm::DILexicalBlockFile::get(module_.getContext(), subprogram, node, 0);
    return llvm::DILocation::get(module_.getContext(), at, 0, scope);
}

void CodeLineInfo::finish() {
    builder_.finalize();
    keep_own_locations(module_);
}

void CodeLineInfo::keep_own_locations(llvm::Module& module) {
    for (llvm::Function& function : module) {
        if (function.isDeclaration()) continue;
        llvm::DISubprogram* subprogram = function.getSubprogram();
        for (llvm::BasicBlock& block : function) {
            // Starts empty in each block, since the block before it in the list need not be the
            // one that ran before it.
            llvm::DebugLoc last;
            for (llvm::Instruction& instruction : block) {
                const llvm::DebugLoc& here = instruction.getDebugLoc();
                if (!subprogram) {
                    if (here) instruction.setDebugLoc(llvm::DebugLoc());
                    continue;
                }
                if (here && here->getScope()->getSubprogram() == subprogram && !here->getInlinedAt()) {
                    last = here;
                    continue;
                }
                // Nothing of the function's own came earlier in this block, so the line of the
                // function itself stands in.
                instruction.setDebugLoc(last ? last
                                             : llvm::DebugLoc(llvm::DILocation::get(module.getContext(),
                                                                                    subprogram->getLine(), 0,
                                                                                    subprogram)));
            }
        }
    }
}
