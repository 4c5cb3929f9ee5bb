// The line tables of jitted code.
#include "compiler/registry/jit_line_tables.h"

#include <llvm/ExecutionEngine/JITLink/JITLink.h>
#include <llvm/Object/ObjectFile.h>

#include <iterator>

void JitLineTables::notifyMaterializing(llvm::orc::MaterializationResponsibility&, llvm::jitlink::LinkGraph& graph,
                                        llvm::jitlink::JITLinkContext&, llvm::MemoryBufferRef object) {
    NamedRuns named;
    auto file = llvm::object::ObjectFile::createObjectFile(object);
    if (file) {
        std::vector<CodeLineRun> runs = read_script_code_lines(**file);
        for (CodeLineRun& run : runs) {
            for (const llvm::object::SectionRef& section : (*file)->sections()) {
                if (section.getIndex() != run.section_index) continue;
                llvm::Expected<llvm::StringRef> name = section.getName();
                if (name) named.emplace_back(name->str(), std::move(run));
                else llvm::consumeError(name.takeError());
                break;
            }
        }
    } else {
        llvm::consumeError(file.takeError());
    }
    std::lock_guard<std::mutex> hold(lock_);
    // A graph may live where a failed one lived: what that one left is replaced.
    if (named.empty()) reading_.erase(&graph);
    else reading_[&graph] = std::move(named);
}

JitLineTables::NamedRuns JitLineTables::take(const llvm::jitlink::LinkGraph& graph) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = reading_.find(&graph);
    if (found == reading_.end()) return {};
    NamedRuns runs = std::move(found->second);
    reading_.erase(found);
    return runs;
}

void JitLineTables::modifyPassConfig(llvm::orc::MaterializationResponsibility&, llvm::jitlink::LinkGraph&,
                                     llvm::jitlink::PassConfiguration& config) {
    config.PostAllocationPasses.push_back([this](llvm::jitlink::LinkGraph& graph) -> llvm::Error {
        NamedRuns runs = take(graph);
        if (runs.empty()) return llvm::Error::success();
        auto table = std::make_shared<CodeLineTable>();
        for (const auto& [name, run] : runs) {
            // The linker keeps an object section whole as one block: the run's offsets are offsets
            // into that block. A section it split has no known start and gets no lines.
            llvm::jitlink::Section* section = graph.findSectionByName(name);
            if (!section || section->blocks_size() != 1) continue;
            const llvm::jitlink::Block& block = **section->blocks().begin();
            table->add_run(run, block.getAddress().getValue());
        }
        table->finish();
        add_code_lines(std::move(table));
        return llvm::Error::success();
    });
}

llvm::Error JitLineTables::notifyFailed(llvm::orc::MaterializationResponsibility&) {
    // The graph is gone; its entry, if the link failed before placing it, is replaced by the next
    // graph at the same address or stays unread.
    return llvm::Error::success();
}
