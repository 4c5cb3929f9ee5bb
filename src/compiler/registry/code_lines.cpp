// The line tables of generated code and the finder the fault guard asks.
#include "compiler/registry/code_lines.h"

#include <link.h>

#include <llvm/DebugInfo/DIContext.h>
#include <llvm/DebugInfo/DWARF/DWARFContext.h>
#include <llvm/DebugInfo/DWARF/DWARFDebugLine.h>
#include <llvm/DebugInfo/DWARF/DWARFFormValue.h>
#include <llvm/Object/ObjectFile.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

const char* const kScriptCodeProducer = "quorel";

namespace {

const char* intern_file(const std::string& name) {
    static std::mutex lock;
    static auto* names = new std::unordered_set<std::string>;  // never freed: positions keep pointers
    std::lock_guard<std::mutex> hold(lock);
    return names->insert(name).first->c_str();
}

// A program file whose code holds script units, read on the first question about its code.
struct ProgramFile {
    uintptr_t low;   // its executable segment, as loaded
    uintptr_t high;
    uintptr_t bias;  // what loading added to the file's addresses
    std::string path;
    bool read = false;
};

struct Tables {
    std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<const CodeLineTable>> by_begin;
    std::vector<ProgramFile> programs;
};

Tables& tables() {
    static auto* all = new Tables;  // outlives every thread that may fault during exit
    return *all;
}

void insert_locked(Tables& all, std::shared_ptr<const CodeLineTable> table) {
    uintptr_t begin = table->begin();
    uintptr_t end = table->end();
    auto it = all.by_begin.lower_bound(begin);
    if (it != all.by_begin.begin() && std::prev(it)->second->end() > begin) --it;
    while (it != all.by_begin.end() && it->first < end) it = all.by_begin.erase(it);
    all.by_begin.emplace(begin, std::move(table));
}

CodePosition find_locked(const Tables& all, uintptr_t address) {
    auto it = all.by_begin.upper_bound(address);
    if (it == all.by_begin.begin()) return {};
    return std::prev(it)->second->find(address);
}

void read_program_locked(Tables& all, ProgramFile& program) {
    program.read = true;
    auto file = llvm::object::ObjectFile::createObjectFile(program.path);
    if (!file) {
        llvm::consumeError(file.takeError());
        return;
    }
    auto table = std::make_shared<CodeLineTable>();
    for (const CodeLineRun& run : read_script_code_lines(*file->getBinary())) table->add_run(run, program.bias);
    table->finish();
    if (!table->empty()) insert_locked(all, std::move(table));
}

}  // namespace

std::vector<CodeLineRun> read_script_code_lines(const llvm::object::ObjectFile& object) {
    std::vector<CodeLineRun> runs;
    bool has_lines = false;
    for (const llvm::object::SectionRef& section : object.sections()) {
        llvm::Expected<llvm::StringRef> name = section.getName();
        if (name && *name == ".debug_line") has_lines = true;
        else if (!name) llvm::consumeError(name.takeError());
    }
    if (!has_lines) return runs;
    auto quiet = [](llvm::Error error) { llvm::consumeError(std::move(error)); };
    std::unique_ptr<llvm::DWARFContext> context = llvm::DWARFContext::create(
        object, llvm::DWARFContext::ProcessDebugRelocations::Process, nullptr, "", quiet, quiet);
    for (const std::unique_ptr<llvm::DWARFUnit>& unit : context->compile_units()) {
        llvm::DWARFDie die = unit->getUnitDIE(true);
        if (std::string_view(llvm::dwarf::toString(die.find(llvm::dwarf::DW_AT_producer), "")) != kScriptCodeProducer)
            continue;
        const llvm::DWARFDebugLine::LineTable* lines = context->getLineTableForUnit(unit.get());
        if (!lines) continue;
        std::unordered_map<uint64_t, const char*> files;
        auto file_of = [&](uint64_t index) {
            auto [found, added] = files.emplace(index, nullptr);
            if (added) {
                std::string name;
                if (!lines->getFileNameByIndex(index, "", llvm::DILineInfoSpecifier::FileLineInfoKind::RawValue,
                                               name))
                    name = "?";
                found->second = intern_file(name);
            }
            return found->second;
        };
        for (const llvm::DWARFDebugLine::Sequence& sequence : lines->Sequences) {
            CodeLineRun run;
            run.section_index = sequence.SectionIndex;
            for (unsigned i = sequence.FirstRowIndex; i < sequence.LastRowIndex; ++i) {
                const llvm::DWARFDebugLine::Row& row = lines->Rows[i];
                if (row.EndSequence) {
                    run.rows.push_back({row.Address.Address, 0, nullptr});
                    break;
                }
                // Code of no line (made by the back end) belongs to the line before it.
                if (row.Line == 0) continue;
                run.rows.push_back({row.Address.Address, row.Line, file_of(row.File)});
            }
            if (run.rows.size() > 1) runs.push_back(std::move(run));
        }
    }
    return runs;
}

void CodeLineTable::add_run(const CodeLineRun& run, uint64_t offset) {
    for (const CodeLineRun::Row& row : run.rows)
        rows_.push_back({static_cast<uintptr_t>(row.address + offset), row.file, row.line});
}

void CodeLineTable::finish() {
    // The end of one run and the start of the next may share an address: the end goes first, so the
    // address belongs to the run that starts there.
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        return a.address != b.address ? a.address < b.address : (a.file == nullptr && b.file != nullptr);
    });
}

CodePosition CodeLineTable::find(uintptr_t address) const {
    auto it = std::upper_bound(rows_.begin(), rows_.end(), address,
                               [](uintptr_t a, const Row& row) { return a < row.address; });
    if (it == rows_.begin()) return {};
    const Row& row = *std::prev(it);
    if (!row.file) return {};
    return {row.file, static_cast<int>(row.line)};
}

void add_code_lines(std::shared_ptr<const CodeLineTable> table) {
    if (!table || table->empty()) return;
    Tables& all = tables();
    std::lock_guard<std::mutex> hold(all.lock);
    insert_locked(all, std::move(table));
}

void add_program_code_lines(const void* code_address) {
    struct Search {
        uintptr_t address;
        ProgramFile found;
        bool ok = false;
    } search{reinterpret_cast<uintptr_t>(code_address), {}, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                uintptr_t low = info->dlpi_addr + segment.p_vaddr;
                if (s->address < low || s->address >= low + segment.p_memsz) continue;
                // The program itself has no name in the loader's list.
                std::string path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "/proc/self/exe";
                s->found = {low, low + segment.p_memsz, info->dlpi_addr, path};
                s->ok = true;
                return 1;
            }
            return 0;
        },
        &search);
    if (!search.ok) return;
    Tables& all = tables();
    std::lock_guard<std::mutex> hold(all.lock);
    for (const ProgramFile& program : all.programs)
        if (program.low == search.found.low) return;
    all.programs.push_back(search.found);
}

CodePosition find_generated_code_position(uintptr_t address) {
    Tables& all = tables();
    std::lock_guard<std::mutex> hold(all.lock);
    CodePosition found = find_locked(all, address);
    if (found.file) return found;
    for (ProgramFile& program : all.programs) {
        if (program.read || address < program.low || address >= program.high) continue;
        read_program_locked(all, program);
        return find_locked(all, address);
    }
    return {};
}
