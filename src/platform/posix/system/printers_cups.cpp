// Printers through the CUPS client library. Every call goes to the server the library is set up for
// (CUPS_SERVER, client.conf or the local scheduler) over the calling thread's default connection and
// holds nothing afterwards. Printer names are checked before they become part of a request path.
#include "platform/system/printers.h"

#include <cups/cups.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "support/core/error_log.h"

namespace {

// A name the scheduler could hold: 1 to 127 bytes, no spaces, control characters, '/', '\\', '#' or
// '?' (so it stays one path element of the request's address).
bool acceptable_printer_name(const std::string& name) {
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '#' || c == '?') return false;
    return true;
}

// The scheduler's address of the printer (or class) of that name.
std::string printer_uri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.c_str());
    return uri;
}

// The destinations the library lists, freed with the holder.
class Destinations {
public:
    Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + (dests_ ? count_ : 0); }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// An IPP response, freed with the holder.
struct Response {
    explicit Response(ipp_t* response) : ipp(response) {}
    ~Response() { ippDelete(ipp); }
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;
    // True when the request reached the server and it answered with success.
    bool ok() const { return ipp && cupsLastError() <= IPP_STATUS_OK_CONFLICTING; }
    ipp_t* ipp;
};

// The keywords of a multi-valued attribute.
std::vector<std::string> keywords(ipp_attribute_t* attribute) {
    std::vector<std::string> values;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i)
        if (const char* value = ippGetString(attribute, i, nullptr)) values.emplace_back(value);
    return values;
}

// Logs a failed status read in the system's failure form.
void log_status_failure() {
    log_printf(LOG_WARN, "GetPrinter failed with error %d: %s", static_cast<int>(cupsLastError()),
               cupsLastErrorString());
}

// The printer's own state, reasons and whether it accepts jobs; false when it cannot be read.
bool read_printer_attributes(const std::string& uri, PrinterStatus* status, bool* known) {
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    Response response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    ipp_status_t error = cupsLastError();
    *known = error != IPP_STATUS_ERROR_NOT_FOUND && error != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    if (!response.ok()) return false;
    ipp_attribute_t* state = ippFindAttribute(response.ipp, "printer-state", IPP_TAG_ENUM);
    if (!state) return false;
    status->state = static_cast<PrinterState>(ippGetInteger(state, 0));
    status->reasons = keywords(ippFindAttribute(response.ipp, "printer-state-reasons", IPP_TAG_KEYWORD));
    ipp_attribute_t* accepting = ippFindAttribute(response.ipp, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    status->accepting_jobs = !accepting || ippGetBoolean(accepting, 0);
    return true;
}

// The printer's unfinished jobs with their states and reasons; false when they cannot be read.
bool read_printer_jobs(const std::string& uri, std::vector<PrintJobStatus>* jobs) {
    static const char* const wanted[] = {"job-id", "job-state", "job-state-reasons"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    Response response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response.ok()) return false;
    // Each job is one job group; groups are separated by an attribute without name.
    ipp_attribute_t* attribute = ippFirstAttribute(response.ipp);
    while (attribute) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_JOB) attribute = ippNextAttribute(response.ipp);
        if (!attribute) break;
        PrintJobStatus job;
        for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_JOB && ippGetName(attribute);
             attribute = ippNextAttribute(response.ipp)) {
            std::string_view name = ippGetName(attribute);
            if (name == "job-state" && ippGetValueTag(attribute) == IPP_TAG_ENUM)
                job.state = static_cast<PrintJobState>(ippGetInteger(attribute, 0));
            else if (name == "job-state-reasons")
                job.reasons = keywords(attribute);
        }
        jobs->push_back(std::move(job));
    }
    return true;
}

}  // namespace

bool default_printer_name(std::string* name) {
    assert(name);
    for (const cups_dest_t& dest : Destinations()) {
        if (dest.is_default && dest.name) {
            *name = dest.name;
            return true;
        }
    }
    return false;
}

std::vector<std::string> printer_names() {
    std::vector<std::string> names;
    // Instances are option sets of a printer listed under its name: each printer once.
    for (const cups_dest_t& dest : Destinations())
        if (dest.name && !dest.instance) names.emplace_back(dest.name);
    return names;
}

bool print_raw_document(const std::string& printer, const std::string& document_name, const std::string& bytes) {
    if (!acceptable_printer_name(printer)) return false;
    const char* name = printer.c_str();
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name, document_name.c_str(), 0, nullptr);
    if (job <= 0) return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name, job, document_name.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
        return false;
    }
    bool written = bytes.empty() ||
                   cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    // The request is finished either way so that the connection can serve the next one.
    bool submitted = cupsFinishDocument(CUPS_HTTP_DEFAULT, name) <= IPP_STATUS_OK_CONFLICTING;
    if (written && submitted) return true;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
    return false;
}

bool read_printer_status(const std::string& printer, PrinterStatus* status) {
    assert(status);
    if (!acceptable_printer_name(printer)) return false;
    std::string uri = printer_uri(printer);
    PrinterStatus read;
    bool known = false;
    if (!read_printer_attributes(uri, &read, &known)) {
        // An unknown printer, or no scheduler to ask, is a printer that cannot be opened: no message.
        if (known) log_status_failure();
        return false;
    }
    if (!read_printer_jobs(uri, &read.jobs)) {
        log_status_failure();
        return false;
    }
    *status = std::move(read);
    return true;
}
