// The fixed answers for printer states: printer conditions in their order, a stopped printer, the
// first stopped job, and a ready printer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/system/printers.h"

namespace {

PrintJobStatus job(PrintJobState state, std::vector<std::string> reasons = {}) { return {state, std::move(reasons)}; }

TEST(PrinterStatusText, EachStateGivesItsFixedAnswer) {
    const PrinterState idle = PrinterState::idle, processing = PrinterState::processing, stopped = PrinterState::stopped;
    struct Case {
        const char* label;
        PrinterStatus status;
        const char* answer;
    } cases[] = {
        {"idle, no jobs", {idle, true, {"none"}, {}}, "Ready"},
        {"idle, no reasons at all", {idle, true, {}, {}}, "Ready"},
        {"processing its jobs", {processing, true, {"none"}, {job(PrintJobState::processing), job(PrintJobState::pending)}},
         "Ready"},
        {"a held job is no fault", {idle, true, {}, {job(PrintJobState::held, {"job-hold-until-specified"})}}, "Ready"},
        {"warnings that name no condition", {idle, true, {"toner-low-warning", "media-low-report"}, {}}, "Ready"},
        {"paused and processing", {stopped, true, {"paused"}, {job(PrintJobState::processing)}}, "PRINTER_STATUS_ERROR"},
        {"stopped with a fault", {stopped, true, {"other-error"}, {}}, "PRINTER_STATUS_ERROR"},
        {"jam", {processing, true, {"media-jam-error"}, {}}, "PRINTER_STATUS_PAPER_JAM"},
        {"empty tray", {idle, true, {"media-empty"}, {}}, "PRINTER_STATUS_PAPER_OUT"},
        {"paper asked for", {stopped, true, {"media-needed-warning"}, {}}, "PRINTER_STATUS_PAPER_OUT"},
        {"tray missing", {idle, true, {"input-tray-missing-error"}, {}}, "PRINTER_STATUS_PAPER_PROBLEM"},
        {"bin full", {idle, true, {"output-area-full"}, {}}, "PRINTER_STATUS_OUTPUT_BIN_FULL"},
        {"shut down", {stopped, true, {"shutdown"}, {}}, "PRINTER_STATUS_NOT_AVAILABLE"},
        {"spool full", {idle, true, {"spool-area-full"}, {}}, "PRINTER_STATUS_OUT_OF_MEMORY"},
        {"offline report", {idle, true, {"offline-report"}, {}}, "PRINTER_STATUS_OFFLINE"},
        {"refuses jobs", {idle, false, {"none"}, {}}, "PRINTER_STATUS_OFFLINE"},
        {"door", {idle, true, {"door-open-error"}, {}}, "PRINTER_STATUS_DOOR_OPEN"},
        {"cover", {idle, true, {"cover-open"}, {}}, "PRINTER_STATUS_DOOR_OPEN"},
        // The first condition in the answer order wins, whatever order the reasons come in.
        {"door and jam", {stopped, false, {"door-open", "offline", "media-empty", "media-jam"}, {}},
         "PRINTER_STATUS_PAPER_JAM"},
        {"door while refusing jobs", {idle, false, {"door-open"}, {}}, "PRINTER_STATUS_OFFLINE"},
        {"a printer condition before its jobs", {idle, true, {"media-empty"}, {job(PrintJobState::stopped)}},
         "PRINTER_STATUS_PAPER_OUT"},
        // Only a keyword with a severity suffix is graded; a longer keyword is another condition.
        {"a similar keyword", {idle, true, {"media-jammed", "xmedia-jam", "media-jam-"}, {}}, "Ready"},
        {"an empty reason", {idle, true, {""}, {}}, "Ready"},
        // Jobs: the first stopped one decides.
        {"stopped job waiting for its printer",
         {processing, true, {}, {job(PrintJobState::processing), job(PrintJobState::stopped, {"printer-stopped"})}},
         "JOB_STATUS_OFFLINE"},
        {"job out of media", {idle, true, {}, {job(PrintJobState::stopped, {"resources-are-not-ready"})}},
         "JOB_STATUS_PAPEROUT"},
        {"job that cannot be printed", {idle, true, {}, {job(PrintJobState::stopped, {"document-format-error"})}},
         "JOB_STATUS_BLOCKED_DEVQ"},
        {"job data cut short", {idle, true, {}, {job(PrintJobState::stopped, {"job-data-insufficient"})}},
         "JOB_STATUS_BLOCKED_DEVQ"},
        {"job stopped otherwise", {idle, true, {}, {job(PrintJobState::stopped, {"job-interpreting"})}},
         "JOB_STATUS_ERROR"},
        {"first stopped job wins",
         {idle, true, {}, {job(PrintJobState::stopped), job(PrintJobState::stopped, {"printer-stopped"})}},
         "JOB_STATUS_ERROR"},
        {"reasons of a running job do not count",
         {idle, true, {}, {job(PrintJobState::processing, {"printer-stopped"})}}, "Ready"},
    };
    for (const Case& c : cases) EXPECT_STREQ(printer_status_text(c.status), c.answer) << c.label;
}

}  // namespace
