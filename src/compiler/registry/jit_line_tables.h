// JitLineTables: gives each piece of jitted code its line table (code_lines.h) as it is linked.
//
// The object the back end made carries the line information of its functions, as offsets into its
// sections; the linker places the sections, and once they have addresses the table of the graph is
// added, before any of its code can run. Tables of code later removed stay until code linked at
// the same addresses replaces them: a stale table answers only for addresses no code runs at.
#pragma once

#include <llvm/ExecutionEngine/Orc/ObjectLinkingLayer.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "compiler/registry/code_lines.h"

class JitLineTables final : public llvm::orc::ObjectLinkingLayer::Plugin {
public:
    // Reads the line information of the object about to be linked into graph.
    void notifyMaterializing(llvm::orc::MaterializationResponsibility& responsibility, llvm::jitlink::LinkGraph& graph,
                             llvm::jitlink::JITLinkContext& context, llvm::MemoryBufferRef object) override;
    // Adds the pass that makes the graph's table once its sections have addresses.
    void modifyPassConfig(llvm::orc::MaterializationResponsibility& responsibility, llvm::jitlink::LinkGraph& graph,
                          llvm::jitlink::PassConfiguration& config) override;
    llvm::Error notifyFailed(llvm::orc::MaterializationResponsibility& responsibility) override;
    llvm::Error notifyRemovingResources(llvm::orc::JITDylib&, llvm::orc::ResourceKey) override {
        return llvm::Error::success();
    }
    void notifyTransferringResources(llvm::orc::JITDylib&, llvm::orc::ResourceKey, llvm::orc::ResourceKey) override {}

private:
    // The runs of one object with the name of the section each lies in.
    using NamedRuns = std::vector<std::pair<std::string, CodeLineRun>>;
    NamedRuns take(const llvm::jitlink::LinkGraph& graph);

    std::mutex lock_;
    std::map<const llvm::jitlink::LinkGraph*, NamedRuns> reading_;  // read, not yet placed
};
