// JitDataRoots: makes the writable data of jitted code part of the collector's roots.
//
// A script's module-level variables (strings, variants, objects, records and arrays of them) live in
// the writable sections of the code the engine links, in memory the engine maps itself and the
// collector knows nothing of. Each linked graph's writable sections are registered as roots once,
// merged where they touch, right after the linker places them and before any code of the graph can
// run; they stay roots until the module's resources are removed. One registration per linked graph,
// not per variable, keeps the collector's fixed table of root sets far from full.
#pragma once

#include <llvm/ExecutionEngine/Orc/ObjectLinkingLayer.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

class JitDataRoots final : public llvm::orc::ObjectLinkingLayer::Plugin {
public:
    JitDataRoots() = default;
    ~JitDataRoots() override;

    // Adds the pass that registers the graph's writable sections once they have addresses.
    void modifyPassConfig(llvm::orc::MaterializationResponsibility& responsibility, llvm::jitlink::LinkGraph& graph,
                          llvm::jitlink::PassConfiguration& config) override;
    // The graph's roots now belong to its resource tracker.
    llvm::Error notifyEmitted(llvm::orc::MaterializationResponsibility& responsibility) override;
    // The link failed: its memory goes, and so do its roots.
    llvm::Error notifyFailed(llvm::orc::MaterializationResponsibility& responsibility) override;
    // The tracker's modules are being removed: their roots go before their memory.
    llvm::Error notifyRemovingResources(llvm::orc::JITDylib& dylib, llvm::orc::ResourceKey key) override;
    void notifyTransferringResources(llvm::orc::JITDylib& dylib, llvm::orc::ResourceKey to,
                                     llvm::orc::ResourceKey from) override;

private:
    struct Range {
        char* start;
        size_t length;
    };
    static void release(const std::vector<Range>& ranges);
    // Takes the ranges placed for responsibility out of the linking table (none when it has none).
    std::vector<Range> take_linking(llvm::orc::MaterializationResponsibility& responsibility);

    std::mutex lock_;
    std::map<llvm::orc::MaterializationResponsibility*, std::vector<Range>> linking_;  // placed, not yet emitted
    std::map<llvm::orc::ResourceKey, std::vector<Range>> linked_;                    // by owning tracker
};
