#include "platform/ipc/ipc.h"

#include <algorithm>
#include <cassert>

Ipc::Ipc() : delegate_(make_ipc_delegate(*this)) { assert(delegate_); }

Ipc::~Ipc() {
    // The reader thread must end before the lists and the queue it dispatches into are freed.
    delegate_.reset();
}

bool Ipc::start() { return delegate_->start(); }

std::vector<std::u16string> Ipc::peers() { return delegate_->peers(); }

bool Ipc::send(const std::u16string& target, const std::string& text, int flag) {
    return send_with_result(target, text, flag) == IpcSendResult::delivered;
}

IpcSendResult Ipc::send_with_result(const std::u16string& target, const std::string& text, int flag) {
    return delegate_->send(target, text, flag);
}

bool Ipc::broadcast(const std::string& text, int flag) { return delegate_->broadcast(text, flag); }

const std::u16string& Ipc::own_name() const { return delegate_->own_name(); }

void Ipc::add_listener(IpcListener* listener) {
    MutexGuard hold(lock_);
    listeners_.push_back(listener);
    flush_queue();
}

void Ipc::remove_listener(IpcListener* listener) {
    MutexGuard hold(lock_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Ipc::add_out_of_band_listener(IpcOutOfBandListener* listener) {
    MutexGuard hold(lock_);
    out_of_band_listeners_.push_back(listener);
}

void Ipc::set_delivery(bool on) {
    MutexGuard hold(lock_);
    delivery_ = on;
    flush_queue();
}

void Ipc::dispatch(const std::string& text, int flag) {
    MutexGuard hold(lock_);
    if (flag != 0) {
        auto listeners = out_of_band_listeners_;  // a listener may change the list
        for (auto* listener : listeners) listener->on_out_of_band(text);
        return;
    }
    if (can_deliver()) {
        deliver(text);
    } else {
        pending_.push_back(text);
    }
}

void Ipc::flush_queue() {
    MutexGuard hold(lock_);
    while (can_deliver() && !pending_.empty()) {
        std::string text = std::move(pending_.front());
        pending_.pop_front();
        deliver(text);
    }
}

void Ipc::deliver(const std::string& text) {
    auto listeners = listeners_;  // a listener may change the list
    for (auto* listener : listeners) listener->receive(text);
}
