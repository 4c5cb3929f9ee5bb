// The fake print scheduler (see fake_print_scheduler.h): a minimal HTTP/1.1 server for IPP
// requests, with the client library's own IPP coding reading requests and writing answers.
#include "helpers/fake_print_scheduler.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Runs a small HTTP server on its own thread, which accepts a connection, cuts its bytes into
// header block and body, and passes the body to answer(). There the IPP request is decoded,
// matched by operation, and answered from fixed values and the state of "Office"; the encoded
// reply goes back on the same connection, which then waits for another request. The test's setters
// and getters meet the server thread at lock_, and stopping_ ends both the accept loop and a
// pending read.
constexpr ipp_op_t kCupsGetDefault = static_cast<ipp_op_t>(0x4001);
constexpr ipp_op_t kCupsGetPrinters = static_cast<ipp_op_t>(0x4002);

// Reads bytes off a connection as they are asked for; false once it closed, failed, or the
// scheduler stops.
class ConnectionReader {
public:
    ConnectionReader(int socket, const std::atomic<bool>& stopping) : socket_(socket), stopping_(stopping) {}

    // The text up to and without the delimiter, which is consumed.
    bool until(const std::string& delimiter, std::string* text) {
        size_t found;
        // One receive may bring more than was asked for. The surplus stays in buffer_ for the next
        // call: from "5\r\nhello", a read up to the line end yields "5" and leaves "hello".
        while ((found = buffer_.find(delimiter)) == std::string::npos)
            if (!fill()) return false;
        *text = buffer_.substr(0, found);
        buffer_.erase(0, found + delimiter.size());
        return true;
    }
    bool bytes(size_t count, std::string* out) {
        while (buffer_.size() < count)
            if (!fill()) return false;
        // Appends instead of replacing, so successive chunks of a chunked body build up in one
        // string.
        out->append(buffer_, 0, count);
        buffer_.erase(0, count);
        return true;
    }

private:
    bool fill() {
        while (!stopping_) {
            pollfd ready{socket_, POLLIN, 0};
            // Waits in slices of 50 ms so that stopping_ is noticed while a client keeps an idle
            // connection open. A plain blocking recv would hold up the join in the destructor.
            int events = poll(&ready, 1, 50);
            if (events < 0) return false;
            if (events == 0) continue;
            char chunk[4096];
            ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(got));
            return true;
        }
        return false;
    }

    int socket_;
    const std::atomic<bool>& stopping_;
    std::string buffer_;
};

bool send_all(int socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; otherwise SIGPIPE could end the test process.
        ssize_t now = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now <= 0) return false;
        sent += static_cast<size_t>(now);
    }
    return true;
}

// The value of a header in the header block (names without regard to case); empty when absent.
std::string header(const std::string& headers, const char* name) {
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        // The last header line has no line end, because the reader consumed the delimiter with it.
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        size_t colon = line.find(':');
        // The comparison covers only the characters before the colon, so the lengths must match
        // too. A line "Content: x" agrees with "Content-Length" in its first 7 characters but is
        // rejected as 7 is not 14.
        if (colon != std::string::npos && strncasecmp(line.c_str(), name, colon) == 0 && std::strlen(name) == colon) {
            size_t value = line.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
        start = end + 2;
    }
    return {};
}

// Memory source and sink for the IPP coder.
struct MemoryReader {
    const std::string* bytes;
    size_t at = 0;
};
ssize_t read_memory(void* context, ipp_uchar_t* buffer, size_t count) {
    auto* source = static_cast<MemoryReader*>(context);
    // Returns 0 once the bytes are used up. The position left in at also tells answer() where the
    // document begins.
    size_t n = std::min(count, source->bytes->size() - source->at);
    std::memcpy(buffer, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<ssize_t>(n);
}
ssize_t write_memory(void* context, ipp_uchar_t* buffer, size_t count) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
}

// The printer name at the end of a request's printer-uri; empty without one.
std::string requested_printer(ipp_t* request) {
    ipp_attribute_t* uri = ippFindAttribute(request, "printer-uri", IPP_TAG_URI);
    const char* text = uri ? ippGetString(uri, 0, nullptr) : nullptr;
    if (!text) return {};
    std::string path = text;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void add_printer(ipp_t* response, const char* name, int state, bool accepting) {
    std::string uri = std::string("ipp://localhost/printers/") + name;
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, name);
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri.c_str());
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", state);
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", accepting);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
}

void add_keywords(ipp_t* response, ipp_tag_t group, const char* name, const std::vector<std::string>& values) {
    // An empty list leaves the attribute out altogether.
    if (values.empty()) return;
    // Creates the attribute with room for the values, which the loop then fills in one by one.
    // ippSetString takes the pointer by address because it may move the attribute.
    ipp_attribute_t* attribute =
        ippAddStrings(response, group, IPP_TAG_KEYWORD, name, static_cast<int>(values.size()), nullptr, nullptr);
    for (size_t i = 0; i < values.size(); ++i) ippSetString(response, &attribute, static_cast<int>(i), values[i].c_str());
}

}  // namespace

FakePrintScheduler::FakePrintScheduler() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in address is still 0, so bind picks a free one and getsockname reads it back. If a
    // step fails, port_ stays 0, address() is empty and no thread starts.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when listener_ and port_ are final. Clients can connect even before the thread
    // runs, since the socket is already listening.
    server_ = std::thread([this] { serve(); });
}

FakePrintScheduler::~FakePrintScheduler() {
    // The order matters: flag, join, then close. Closing the listener first would leave the thread
    // polling a descriptor that may already be reused.
    stopping_ = true;
    if (server_.joinable()) server_.join();
    if (listener_ >= 0) close(listener_);
}

std::string FakePrintScheduler::address() const { return port_ ? "127.0.0.1:" + std::to_string(port_) : ""; }

void FakePrintScheduler::set_office(const FakePrinterState& state) {
    // answer() holds the same lock while it builds a reply, so a request sees either the old state
    // or the new one, never a mixture.
    std::lock_guard<std::mutex> hold(lock_);
    office_ = state;
}

std::string FakePrintScheduler::document() const {
    std::lock_guard<std::mutex> hold(lock_);
    return document_;
}

std::vector<std::string> FakePrintScheduler::job_names() const {
    std::lock_guard<std::mutex> hold(lock_);
    return job_names_;
}

int FakePrintScheduler::cancelled() const {
    std::lock_guard<std::mutex> hold(lock_);
    return cancelled_;
}

void FakePrintScheduler::serve() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        // The timeout lets the loop check stopping_ again when nobody connects.
        if (poll(&ready, 1, 50) <= 0) continue;
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serve_connection(connection);
        close(connection);
    }
}

void FakePrintScheduler::serve_connection(int connection) {
    ConnectionReader reader(connection, stopping_);
    std::string headers;
    // One turn per request on a kept-alive connection. The request line is part of this block but
    // is not examined; the IPP operation in the body decides the answer.
    while (reader.until("\r\n\r\n", &headers)) {
        // A client that sent this header may hold its body back until it gets the interim reply,
        // so it must go out before the body is read.
        if (strcasecmp(header(headers, "Expect").c_str(), "100-continue") == 0 &&
            !send_all(connection, "HTTP/1.1 100 Continue\r\n\r\n"))
            return;
        std::string body;
        if (strcasecmp(header(headers, "Transfer-Encoding").c_str(), "chunked") == 0) {
            for (;;) {
                std::string size_line, crlf;
                if (!reader.until("\r\n", &size_line)) return;
                // Chunk sizes are hexadecimal: "1a" announces 26 bytes.
                size_t size = std::stoul(size_line, nullptr, 16);
                if (size == 0) {
                    // The zero-size chunk carries no data; the empty line after it must be
                    // consumed or it would become the start of the next header block.
                    if (!reader.until("\r\n", &crlf)) return;
                    break;
                }
                // The two extra bytes are the line end after the chunk's data, kept out of body.
                if (!reader.bytes(size, &body) || !reader.bytes(2, &crlf)) return;
            }
        } else {
            std::string length = header(headers, "Content-Length");
            if (!length.empty() && !reader.bytes(std::stoul(length), &body)) return;
        }
        std::string reply = answer(body);
        std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                               std::to_string(reply.size()) + "\r\n\r\n" + reply;
        if (!send_all(connection, response)) return;
    }
}

std::string FakePrintScheduler::answer(const std::string& body) {
    MemoryReader source{&body};
    ipp_t* request = ippNew();
    // A body that does not decode as a complete IPP request, an empty one included, gives an empty
    // reply, sent as Content-Length 0.
    if (ippReadIO(&source, read_memory, 1, nullptr, request) != IPP_STATE_DATA) {
        ippDelete(request);
        return {};
    }
    // If the attributes took 180 bytes of a 1000-byte body, the remaining 820 are the document.
    const std::string data = body.substr(source.at);  // the document after the request
    // Copies the version and request id the client matches replies by, and starts with a success
    // status that the cases below change only for errors.
    ipp_t* response = ippNewResponse(request);
    const std::string printer = requested_printer(request);
    const bool office = printer == "Office";
    std::lock_guard<std::mutex> hold(lock_);
    switch (ippGetOperation(request)) {
    case kCupsGetDefault:
        add_printer(response, "Office", office_.printer_state, office_.accepting_jobs);
        break;
    case kCupsGetPrinters:
        add_printer(response, "Lab", 3, true);
        // Separates the attribute groups; without it both printers' attributes would run together
        // as one printer.
        ippAddSeparator(response);
        add_printer(response, "Office", office_.printer_state, office_.accepting_jobs);
        break;
    case IPP_OP_GET_PRINTER_ATTRIBUTES:
        if (!office && printer != "Lab") {
            ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
            break;
        }
        add_printer(response, printer.c_str(), office ? office_.printer_state : 3, office ? office_.accepting_jobs : true);
        add_keywords(response, IPP_TAG_PRINTER, "printer-state-reasons", office ? office_.reasons : std::vector<std::string>{"none"});
        break;
    case IPP_OP_GET_JOBS:
        // For a printer other than "Office" the loop never runs, giving a successful reply without
        // jobs. Ids follow the position, so two jobs are 1 and 2.
        for (size_t i = 0; office && i < office_.jobs.size(); ++i) {
            if (i > 0) ippAddSeparator(response);
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", static_cast<int>(i + 1));
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", office_.jobs[i].state);
            add_keywords(response, IPP_TAG_JOB, "job-state-reasons", office_.jobs[i].reasons);
        }
        break;
    case IPP_OP_CREATE_JOB:
        if (!office) {
            ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
            break;
        }
        if (ipp_attribute_t* name = ippFindAttribute(request, "job-name", IPP_TAG_NAME))
            job_names_.push_back(ippGetString(name, 0, nullptr));
        // Created jobs get this fixed id and are not added to office_.jobs, so a later job query
        // does not list them.
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_HELD);
        break;
    case IPP_OP_SEND_DOCUMENT:
        // A refused document leaves the previously stored one in place.
        if (office_.refuse_documents) ippSetStatusCode(response, IPP_STATUS_ERROR_INTERNAL);
        else document_ = data;
        break;
    case IPP_OP_CANCEL_JOB:
        ++cancelled_;
        break;
    default:
        ippSetStatusCode(response, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
    }
    std::string reply;
    // Encodes the response into reply through write_memory, so it must come before the response is
    // deleted.
    ippWriteIO(&reply, write_memory, 1, nullptr, response);
    ippDelete(response);
    ippDelete(request);
    return reply;
}
