// process natives: starting, closing and watching another program.
#include "objects/system/process_object.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "platform/system/athread.h"
#include "platform/system/child_process.h"
#include "platform/window/desktop_windows.h"
#include "support/core/error_log.h"
#include "support/core/gc_containers.h"
#include "support/text/command_line.h"

namespace {

void store(int32_t* member, int32_t value) { __atomic_store_n(member, value, __ATOMIC_SEQ_CST); }
int32_t load(const int32_t* member) { return __atomic_load_n(member, __ATOMIC_SEQ_CST); }
void store_pointer(void** member, void* value) { __atomic_store_n(member, value, __ATOMIC_SEQ_CST); }
void* take_pointer(void** member) { return __atomic_exchange_n(member, nullptr, __ATOMIC_SEQ_CST); }

// HOOK holds the number of the watch on the program's windows.
void* hook_of(uint64_t watch) { return reinterpret_cast<void*>(static_cast<uintptr_t>(watch)); }
uint64_t watch_of(void* hook) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hook)); }

// Ends the object's watch on its program's windows, if any: no minimise or restore report follows.
void remove_window_watch(PROCESS* process) { desktop_unwatch(watch_of(take_pointer(&process->HOOK))); }

// Starts reporting the minimising and restoring of the program's windows to the object: on_minimize,
// or on_resize and on_restore, posted to the object's layer; with start_minimized the program's
// first window is minimised as it appears. 0 when nothing can be watched.
uint64_t watch_program_windows(PROCESS* process, int32_t pid) {
    return desktop_watch_process_windows(pid, [process](bool minimized) {
        Layer* layer = process->base.LAYER;
        if (!layer) return;
        if (minimized) {
            layer->post_minimize(&process->base);
        } else {
            layer->post_resize(&process->base);
            layer->post_restore(&process->base);
        }
    }, process->start_minimized);
}

class CompletionWatch;

// The objects whose programs run (kept reachable here), the watches of running programs and the
// watches whose programs ended, joined on the script's thread.
// Neither is ever destroyed: watches of programs still running when the process exits keep their
// threads, which must not be joined (or find their lists gone) during static destruction. The list
// of objects sits in static data, where the collector looks.
std::mutex g_lock;
alignas(GcVector<object*>) unsigned char g_running_storage[sizeof(GcVector<object*>)];
GcVector<object*>& g_running_objects = *new (g_running_storage) GcVector<object*>();
std::vector<std::unique_ptr<CompletionWatch>>& g_watches = *new std::vector<std::unique_ptr<CompletionWatch>>();

void forget_running(object* obj) {
    for (size_t i = 0; i < g_running_objects.size(); ++i)
        if (g_running_objects[i] == obj) {
            g_running_objects.erase(g_running_objects.begin() + static_cast<long>(i));
            return;
        }
}

// Waits for one program's end, then resets its object and posts on_complete.
class CompletionWatch : public AThread {
public:
    CompletionWatch(PROCESS* process, int32_t pid) : AThread("CompletionThread"), process_(process), pid_(pid) {}
    ~CompletionWatch() override { stop(); }
    bool ended() const { return ended_.load(); }

protected:
    int run() override {
        // The child is reaped under the lock, so close() never signals a process id already reused.
        wait_for_child_end(pid_);
        remove_window_watch(process_);
        {
            std::lock_guard<std::mutex> hold(g_lock);
            // Written before state goes to 0, so a script that sees state 0 reads this run's status.
            store(&process_->exit_code, reap_child(pid_));
            store(&process_->pid, 0);
            store_pointer(&process_->THREAD_HANDLE, nullptr);
            store_pointer(&process_->PROCESS_HANDLE, nullptr);
            store(&process_->PROCESS_HWND, 0);
            store(&process_->state, 0);
        }
        // Posted while the list still holds the object (from then on the queued event keeps it
        // alive), and under the lock, so that a layer being destroyed (process_objects_leave_layer)
        // is never posted to once it has let its objects go.
        {
            std::lock_guard<std::mutex> hold(g_lock);
            if (Layer* layer = process_->base.LAYER) layer->post_complete(&process_->base);
            forget_running(&process_->base);
        }
        ended_ = true;
        return 0;
    }

private:
    PROCESS* process_;
    int32_t pid_;
    std::atomic<bool> ended_{false};
};

}  // namespace

void process_objects_leave_layer(Layer* layer) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (object* obj : g_running_objects)
        if (obj->LAYER == layer) obj->LAYER = nullptr;
}

namespace {

// Joins and drops the watches whose programs ended.
void reap_ended_watches() {
    std::vector<std::unique_ptr<CompletionWatch>> ended;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        for (size_t i = 0; i < g_watches.size();) {
            if (g_watches[i]->ended()) {
                ended.push_back(std::move(g_watches[i]));
                g_watches.erase(g_watches.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // Destroying joins each thread, whose body has returned or is about to.
}

bool start_program(PROCESS* self, const string* command_line, const string* folder) {
    if (!self) return false;
    reap_ended_watches();
    if (load(&self->state) != 0) return false;
    std::vector<std::u16string> args = split_command_line(string_to_wstring(command_line));
    if (args.empty()) return false;
    int32_t pid = spawn_program(args, string_to_wstring(folder));
    if (pid <= 0) {
        log_printf(LOG_WARN, "process.open failed, '%ls' could not be started.", args[0].c_str());
        return false;
    }
    auto watch = std::make_unique<CompletionWatch>(self, pid);
    // Watched before the completion watch starts, which removes it when the program ends.
    uint64_t window_watch = watch_program_windows(self, pid);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_running_objects.push_back(&self->base);
        store(&self->pid, pid);
        store(&self->exit_code, -1);
        store(&self->PROCESS_HWND, 0);
        store(&self->state, 1);
        store_pointer(&self->PROCESS_HANDLE, watch.get());
        store_pointer(&self->HOOK, hook_of(window_watch));
        if (watch->start()) {
            g_watches.push_back(std::move(watch));
            return true;
        }
    }
    // Without a watch the program's end could never be seen: it is asked to end at once.
    log_printf(LOG_WARN, "process.open failed, no thread to watch the program.");
    remove_window_watch(self);
    ask_child_to_end(pid);
    reap_child(pid);
    std::lock_guard<std::mutex> hold(g_lock);
    forget_running(&self->base);
    store(&self->pid, 0);
    store_pointer(&self->PROCESS_HANDLE, nullptr);
    store(&self->state, 0);
    return false;
}

// Logged once per process: without a desktop other programs' windows and keyboards are not reachable.
void note_no_window_control() {
    static std::once_flag once;
    std::call_once(once, [] {
        log_printf(LOG_WARN, "process: other programs' windows cannot be minimised, restored, maximised or sent keys "
                             "without a desktop.");
    });
}

// The window in PROCESS_HWND, or 0 when none is set or no desktop can be reached (logged once).
DesktopWindow target_window(PROCESS* self) {
    auto window = static_cast<DesktopWindow>(load(&self->PROCESS_HWND));
    if (window == 0) return 0;
    if (!desktop_windows_available()) {
        note_no_window_control();
        return 0;
    }
    return window;
}

// Moves a running object to the state; false when its program has ended (state 0), which the
// watch may set at any moment.
bool change_running_state(PROCESS* self, int32_t state) {
    int32_t current = load(&self->state);
    while (current != 0)
        if (__atomic_compare_exchange_n(&self->state, &current, state, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return true;
    return false;
}

// Moves a running object to the state and, with a window set, the window to the same state. The
// answer is true for a running object whether or not the window could be reached.
bool set_window_state(PROCESS* self, int32_t state, bool (*change_window)(DesktopWindow)) {
    if (!self || !change_running_state(self, state)) return false;
    if (DesktopWindow window = target_window(self)) change_window(window);
    return true;
}

// Asks every window of the running program to close; true when there was one.
bool close_program_windows(PROCESS* self) {
    std::lock_guard<std::mutex> hold(g_lock);
    int32_t pid = load(&self->pid);
    if (pid == 0) return false;
    bool any = false;
    for (DesktopWindow window : desktop_windows_of_process(pid)) any = desktop_window_close(window) || any;
    return any;
}

}  // namespace

extern "C" {

void C1__v__PZ7process(PROCESS* self) {
    if (!self) return;
    object_construct(&self->base);
    self->state = 0;
    self->pid = 0;
    self->THREAD_HANDLE = nullptr;
    self->PROCESS_HANDLE = nullptr;
    self->PROCESS_HWND = 0;
    self->HOOK = nullptr;
    self->start_minimized = false;
    self->exit_code = -1;
}

bool open__b__PZ7processPZ6string(PROCESS* self, string* command_line) {
    return start_program(self, command_line, nullptr);
}

bool open__b__PZ7processPZ6stringPZ6string(PROCESS* self, string* command_line, string* folder) {
    return start_program(self, command_line, folder);
}

bool close__b__PZ7process(PROCESS* self) {
    if (!self || !change_running_state(self, 4)) return false;
    remove_window_watch(self);
    if (close_program_windows(self)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int step = 0; step < 2; ++step) {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            int32_t pid = load(&self->pid);
            if (pid == 0 || !ask_child_to_end(pid)) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool minimize__b__PZ7process(PROCESS* self) { return set_window_state(self, 2, desktop_window_minimize); }
bool restore__b__PZ7process(PROCESS* self) { return set_window_state(self, 1, desktop_window_restore); }
bool maximize__b__PZ7process(PROCESS* self) { return set_window_state(self, 3, desktop_window_maximize); }

void key_press__v__PZ7processii(PROCESS* self, int32_t vk, int32_t modifier_vk) {
    if (!self || vk <= 0) return;
    if (DesktopWindow window = target_window(self)) desktop_window_send_key(window, vk, modifier_vk);
}

}  // extern "C"
