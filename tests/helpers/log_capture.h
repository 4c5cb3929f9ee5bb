// LogCapture: collects, as UTF-8, every line the runtime's log writes while the capture is alive.
// One sink is added to the process's log on first use; captures may be nested and used from any thread.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

class LogCapture {
public:
    LogCapture() {
        Hub& h = hub();
        std::lock_guard<std::mutex> hold(h.lock);
        h.active.push_back(this);
    }
    ~LogCapture() {
        Hub& h = hub();
        std::lock_guard<std::mutex> hold(h.lock);
        h.active.erase(std::find(h.active.begin(), h.active.end(), this));
    }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> hold(hub().lock);
        return lines_;
    }

    // True when some captured line contains the text.
    bool contains(const std::string& text) const {
        for (auto& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    struct Hub {
        std::mutex lock;
        std::vector<LogCapture*> active;
    };
    class Sink : public ErrorLog::LogSink {
    public:
        void write(int, const std::u16string& line) override {
            Hub& h = hub();
            std::lock_guard<std::mutex> hold(h.lock);
            for (auto* c : h.active) c->lines_.push_back(wide_to_utf8_string(line));
        }
    };
    static Hub& hub() {
        static Hub* made = [] {
            auto* h = new Hub();
            ErrorLog::instance()->add_sink(std::make_shared<Sink>());
            return h;
        }();
        return *made;
    }

    std::vector<std::string> lines_;
};
