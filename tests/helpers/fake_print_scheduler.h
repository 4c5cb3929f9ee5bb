// FakePrintScheduler: a print scheduler on 127.0.0.1 that answers the client library's requests
// from a fixed table, for tests of the printer code without a real printing system.
//
// It knows the printers "Lab" and "Office" ("Office" is the default), answers the state of "Office"
// from the state last set (Lab is idle), takes jobs for "Office" only and keeps the bytes of the
// last document sent. One connection is served at a time on its own thread; everything shared
// with it is under its lock.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FakePrintJob {
    int state;                         // IPP job-state
    std::vector<std::string> reasons;  // job-state-reasons
};

// What "Office" reports and how it takes documents.
struct FakePrinterState {
    int printer_state = 3;  // IPP printer-state
    std::vector<std::string> reasons = {"none"};
    bool accepting_jobs = true;
    std::vector<FakePrintJob> jobs;
    bool refuse_documents = false;  // answer Send-Document with a server error
};

class FakePrintScheduler {
public:
    FakePrintScheduler();   // listens on a free port of 127.0.0.1
    ~FakePrintScheduler();  // stops serving and closes every socket
    FakePrintScheduler(const FakePrintScheduler&) = delete;
    FakePrintScheduler& operator=(const FakePrintScheduler&) = delete;

    // "127.0.0.1:<port>", the value for CUPS_SERVER; empty when no socket could be opened.
    std::string address() const;

    // The state "Office" reports from the next request on.
    void set_office(const FakePrinterState& state);

    // The bytes of the last document "Office" received, and the job names of created jobs.
    std::string document() const;
    std::vector<std::string> job_names() const;
    // The number of jobs cancelled.
    int cancelled() const;

private:
    void serve();
    void serve_connection(int connection);
    std::string answer(const std::string& body);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread server_;
    mutable std::mutex lock_;
    FakePrinterState office_;
    std::string document_;
    std::vector<std::string> job_names_;
    int cancelled_ = 0;
};
