// The fixed answers for a printer's state (see printers.h). A pure function of the record: the
// printer's own conditions come first, in a fixed order, then a stopped printer, then its first
// stopped job.
#include "platform/system/printers.h"

#include <array>
#include <string_view>

namespace {

// The keyword without the severity suffix that grades it ("media-jam-error" is "media-jam").
std::string_view reason_keyword(std::string_view reason) {
    for (std::string_view suffix : {"-error", "-warning", "-report"}) {
        if (reason.size() > suffix.size() && reason.substr(reason.size() - suffix.size()) == suffix)
            return reason.substr(0, reason.size() - suffix.size());
    }
    return reason;
}

// True when one of the reasons names one of the keywords, with or without a severity suffix.
template <size_t N>
bool has_reason(const std::vector<std::string>& reasons, const std::array<std::string_view, N>& keywords) {
    for (const std::string& reason : reasons) {
        std::string_view keyword = reason_keyword(reason);
        // Some keywords end in a severity word themselves ("document-format-error").
        for (std::string_view wanted : keywords)
            if (!wanted.empty() && (keyword == wanted || reason == wanted)) return true;
    }
    return false;
}

struct ConditionAnswer {
    std::array<std::string_view, 2> keywords;  // an empty keyword matches no reason
    const char* answer;
    bool when_refusing_jobs = false;  // also the answer for a printer that does not accept jobs
};

// The printer conditions in the order they are answered.
constexpr ConditionAnswer kPrinterConditions[] = {
    {{"media-jam", ""}, "PRINTER_STATUS_PAPER_JAM"},
    {{"media-empty", "media-needed"}, "PRINTER_STATUS_PAPER_OUT"},
    {{"input-tray-missing", ""}, "PRINTER_STATUS_PAPER_PROBLEM"},
    {{"output-area-full", ""}, "PRINTER_STATUS_OUTPUT_BIN_FULL"},
    {{"shutdown", ""}, "PRINTER_STATUS_NOT_AVAILABLE"},
    {{"spool-area-full", ""}, "PRINTER_STATUS_OUT_OF_MEMORY"},
    {{"offline", ""}, "PRINTER_STATUS_OFFLINE", true},
    {{"door-open", "cover-open"}, "PRINTER_STATUS_DOOR_OPEN"},
};

constexpr std::array<std::string_view, 2> kJobPrinterStopped = {"printer-stopped", "printer-stopped-partly"};
constexpr std::array<std::string_view, 1> kJobResourcesMissing = {"resources-are-not-ready"};
constexpr std::array<std::string_view, 6> kJobUnprintable = {
    "document-format-error",   "document-unprintable-error", "unsupported-document-format",
    "unsupported-compression", "compression-error",          "job-data-insufficient",
};

const char* job_status_text(const PrintJobStatus& job) {
    if (has_reason(job.reasons, kJobPrinterStopped)) return "JOB_STATUS_OFFLINE";
    if (has_reason(job.reasons, kJobResourcesMissing)) return "JOB_STATUS_PAPEROUT";
    if (has_reason(job.reasons, kJobUnprintable)) return "JOB_STATUS_BLOCKED_DEVQ";
    return "JOB_STATUS_ERROR";
}

}  // namespace

const char* printer_status_text(const PrinterStatus& status) {
    for (const ConditionAnswer& condition : kPrinterConditions) {
        bool refused = condition.when_refusing_jobs && !status.accepting_jobs;
        if (refused || has_reason(status.reasons, condition.keywords)) return condition.answer;
    }
    if (status.state == PrinterState::stopped) return "PRINTER_STATUS_ERROR";
    for (const PrintJobStatus& job : status.jobs)
        if (job.state == PrintJobState::stopped) return job_status_text(job);
    return "Ready";
}
