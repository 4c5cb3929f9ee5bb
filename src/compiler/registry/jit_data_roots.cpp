// The collector roots of jitted code's writable data.
#include "compiler/registry/jit_data_roots.h"

#include <llvm/ADT/BitmaskEnum.h>
#include <llvm/ExecutionEngine/JITLink/JITLink.h>

#include <algorithm>

#include "support/core/gc.h"

namespace {

LLVM_ENABLE_BITMASK_ENUMS_IN_NAMESPACE();

// Sections of one segment are placed one after the other with at most their alignment between
// them: ranges closer than this are registered as one.
constexpr size_t kMergeGap = 64;

bool holds_writable_data(const llvm::jitlink::Section& section) {
    return section.getMemLifetime() == llvm::orc::MemLifetime::Standard &&
           (section.getMemProt() & llvm::orc::MemProt::Write) != llvm::orc::MemProt::None;
}

}  // namespace

JitDataRoots::~JitDataRoots() {
    for (const auto& [responsibility, ranges] : linking_) release(ranges);
    for (const auto& [key, ranges] : linked_) release(ranges);
}

void JitDataRoots::modifyPassConfig(llvm::orc::MaterializationResponsibility& responsibility,
                                    llvm::jitlink::LinkGraph&, llvm::jitlink::PassConfiguration& config) {
    config.PostAllocationPasses.push_back([this, &responsibility](llvm::jitlink::LinkGraph& graph) -> llvm::Error {
        std::vector<Range> ranges;
        for (llvm::jitlink::Section& section : graph.sections()) {
            if (!holds_writable_data(section)) continue;
            llvm::jitlink::SectionRange range(section);
            if (range.empty() || range.getSize() == 0) continue;
            ranges.push_back({range.getStart().toPtr<char*>(), static_cast<size_t>(range.getSize())});
        }
        if (ranges.empty()) return llvm::Error::success();
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
        std::vector<Range> merged{ranges.front()};
        for (size_t i = 1; i < ranges.size(); ++i) {
            Range& last = merged.back();
            char* end = last.start + last.length;
            if (ranges[i].start <= end + kMergeGap)
                last.length = std::max<size_t>(last.length, ranges[i].start + ranges[i].length - last.start);
            else
                merged.push_back(ranges[i]);
        }
        for (const Range& range : merged) gc_add_roots(range.start, range.length);
        std::lock_guard<std::mutex> hold(lock_);
        auto& pending = linking_[&responsibility];
        pending.insert(pending.end(), merged.begin(), merged.end());
        return llvm::Error::success();
    });
}

std::vector<JitDataRoots::Range> JitDataRoots::take_linking(llvm::orc::MaterializationResponsibility& responsibility) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = linking_.find(&responsibility);
    if (found == linking_.end()) return {};
    std::vector<Range> ranges = std::move(found->second);
    linking_.erase(found);
    return ranges;
}

llvm::Error JitDataRoots::notifyEmitted(llvm::orc::MaterializationResponsibility& responsibility) {
    std::vector<Range> ranges = take_linking(responsibility);
    if (ranges.empty()) return llvm::Error::success();
    return responsibility.withResourceKeyDo([&](llvm::orc::ResourceKey key) {
        std::lock_guard<std::mutex> hold(lock_);
        auto& owned = linked_[key];
        owned.insert(owned.end(), ranges.begin(), ranges.end());
    });
}

llvm::Error JitDataRoots::notifyFailed(llvm::orc::MaterializationResponsibility& responsibility) {
    release(take_linking(responsibility));
    return llvm::Error::success();
}

llvm::Error JitDataRoots::notifyRemovingResources(llvm::orc::JITDylib&, llvm::orc::ResourceKey key) {
    std::vector<Range> ranges;
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = linked_.find(key);
        if (found == linked_.end()) return llvm::Error::success();
        ranges = std::move(found->second);
        linked_.erase(found);
    }
    release(ranges);
    return llvm::Error::success();
}

void JitDataRoots::notifyTransferringResources(llvm::orc::JITDylib&, llvm::orc::ResourceKey to,
                                               llvm::orc::ResourceKey from) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = linked_.find(from);
    if (found == linked_.end()) return;
    std::vector<Range> ranges = std::move(found->second);
    linked_.erase(found);
    auto& owned = linked_[to];
    owned.insert(owned.end(), ranges.begin(), ranges.end());
}

void JitDataRoots::release(const std::vector<Range>& ranges) {
    for (const Range& range : ranges) gc_remove_roots(range.start, range.length);
}
