// Helpers of the inter-process messaging tests: a private mailslot folder per test and a listener
// that collects what arrives, with generous waits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/core/clock.h"
#include "platform/ipc/ipc.h"

// How long a test waits for something another thread or process does. Generous: only a fault makes
// a test wait that long.
constexpr int kIpcWaitMs = 20000;

// Points XDG_RUNTIME_DIR at a fresh private folder for the test's lifetime, so tests never touch the
// user's real channel and can run in parallel.
class IpcFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old, had_saved_ = true;
        char pattern[] = "/tmp/ipctestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_dir_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_dir_, ignored);
        if (had_saved_)
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    // The mailslot folder inside the private runtime folder.
    std::string slot_folder() const { return runtime_dir_ + "/moorquill"; }

    std::string runtime_dir_;

private:
    std::string saved_;
    bool had_saved_ = false;
};

// Collects texts from either channel; wait_for polls up to kIpcWaitMs for a count.
class CollectingListener : public Ipc::IpcListener, public Ipc::IpcOutOfBandListener {
public:
    void receive(const std::string& text) override { add(text); }
    void on_out_of_band(const std::string& text) override { add(text); }

    bool wait_for(size_t count) {
        std::unique_lock<std::mutex> hold(lock_);
        return arrived_.wait_for(hold, std::chrono::milliseconds(kIpcWaitMs), [&] { return texts_.size() >= count; });
    }
    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> hold(lock_);
        return texts_;
    }

private:
    void add(const std::string& text) {
        std::lock_guard<std::mutex> hold(lock_);
        texts_.push_back(text);
        arrived_.notify_all();
    }
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<std::string> texts_;
};

// Polls condition every 10 ms for up to kIpcWaitMs.
inline bool eventually(const std::function<bool()>& condition) {
    for (int waited = 0; waited < kIpcWaitMs; waited += 10) {
        if (condition()) return true;
        sleep_ms(10);
    }
    return condition();
}
