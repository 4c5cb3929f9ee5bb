// The system's printers: their names, the default one, raw print jobs and a printer's state.
//
// The state of a printer is read into a small record of the printing system's terms (the printer's
// state, its state reasons and its unfinished jobs); printer_status_text turns such a record into
// one of a fixed set of answers and depends on nothing else, so the answers do not depend on how
// the record was read. Printer names are UTF-8. Every call may wait for the printing system; none
// keeps state between calls.
#pragma once

#include <string>
#include <vector>

// The printer states of the printing system (the values of the IPP printer-state attribute).
enum class PrinterState { idle = 3, processing = 4, stopped = 5 };
// The job states of the printing system (the values of the IPP job-state attribute).
enum class PrintJobState { pending = 3, held = 4, processing = 5, stopped = 6, canceled = 7, aborted = 8, completed = 9 };

struct PrintJobStatus {
    PrintJobState state = PrintJobState::pending;
    std::vector<std::string> reasons;  // job-state-reasons keywords as the system gives them
};

struct PrinterStatus {
    PrinterState state = PrinterState::idle;
    bool accepting_jobs = true;
    // printer-state-reasons keywords as the system gives them; a "-error", "-warning" or "-report"
    // suffix only grades the condition the keyword names.
    std::vector<std::string> reasons;
    std::vector<PrintJobStatus> jobs;  // the printer's unfinished jobs, oldest first
};

// The answer for a printer in this state, the first that applies:
//   a printer condition, in the order "PRINTER_STATUS_PAPER_JAM" (media-jam),
//   "PRINTER_STATUS_PAPER_OUT" (media-empty, media-needed), "PRINTER_STATUS_PAPER_PROBLEM"
//   (input-tray-missing), "PRINTER_STATUS_OUTPUT_BIN_FULL" (output-area-full),
//   "PRINTER_STATUS_NOT_AVAILABLE" (shutdown), "PRINTER_STATUS_OUT_OF_MEMORY" (spool-area-full),
//   "PRINTER_STATUS_OFFLINE" (offline, or the printer does not accept jobs),
//   "PRINTER_STATUS_DOOR_OPEN" (door-open, cover-open);
//   else "PRINTER_STATUS_ERROR" for a stopped printer (paused, or stopped for another reason);
//   else the first stopped job: "JOB_STATUS_OFFLINE" (printer-stopped, printer-stopped-partly),
//   "JOB_STATUS_PAPEROUT" (resources-are-not-ready), "JOB_STATUS_BLOCKED_DEVQ" (the document cannot
//   be printed: document-format-error, document-unprintable-error, unsupported-document-format,
//   unsupported-compression, compression-error, job-data-insufficient), else "JOB_STATUS_ERROR";
//   else "Ready". An idle or processing printer without conditions is ready.
const char* printer_status_text(const PrinterStatus& status);

// The default printer's name; false when there is none or the printing system cannot be reached.
bool default_printer_name(std::string* name);
// The printers' names in the printing system's order (each printer once); empty when there are
// none or the printing system cannot be reached.
std::vector<std::string> printer_names();
// Sends the bytes as one raw job (no conversion by the printing system) named document_name to the
// printer. True when the job was made, every byte was written and the job was submitted; a job
// that failed part way is cancelled.
bool print_raw_document(const std::string& printer, const std::string& document_name, const std::string& bytes);
// Reads the printer's state and unfinished jobs into *status. False for an unknown printer or an
// empty name (nothing logged) and when the state or the jobs cannot be read (logged at WARN as
// "GetPrinter failed with error <code>: <text>").
bool read_printer_status(const std::string& printer, PrinterStatus* status);
