/*
 * Drives two touch libraries that report through plain callbacks, which carry no driver pointer
 * and so find the driver in a global. Touches reach handle_message on the main thread as two
 * packed 32-bit words, which it unpacks for the sink. In mouse mode the IRTouch driver skips the
 * packing and drives the main window's pointer. The NextWindow driver first polls once a second
 * until a device is connected. Work sent to the main thread shares an alive flag with the driver
 * and tests it first, because it can run after the destructor.
 */
#include "platform/touch/touch_sdk_drivers.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/window/desktop_screens.h"
#include "platform/window/gui_application.h"
#include "platform/window/window_manager.h"
#include "support/core/error_log.h"

namespace {

constexpr int32_t kEventTouches = 2, kEventDisconnected = 3;
constexpr int32_t kMatchDistance = 205;
constexpr auto kConnectionInterval = std::chrono::milliseconds(1000);

// The drivers the libraries' plain callbacks reach (one of each per process).
std::atomic<NextWindowDLLTouchManager*> g_nextwindow{nullptr};
std::atomic<IRTouchDLLTouchManager*> g_irtouch{nullptr};

void nextwindow_gesture_callback() {}

float float_at(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A float from the library truncated to int32 (NaN and values out of range give 0).
int32_t truncated(float v) {
    // As a float, 2147483647 rounds up to 2147483648, so >= rejects the first value the cast could
    // not hold.
    if (!std::isfinite(v) || v >= 2147483647.0f || v <= -2147483648.0f) return 0;
    return static_cast<int32_t>(v);
}

// The low byte comes first and the cast restores the sign: FE FF reads as -2.
int16_t int16_at(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// The main window's client position (screen pixels), (0, 0) without window.
void client_origin(int32_t* x, int32_t* y) {
    *x = *y = 0;
    if (const WindowManager* w = main_window()) {
        *x = w->client_x;
        *y = w->client_y;
    }
}

}  // namespace

void nextwindow_dll_device_callback(int32_t device, int32_t event_type, int32_t touch_handle, int32_t touch_mask,
                                    int32_t) {
    if (NextWindowDLLTouchManager* driver = g_nextwindow.load()) driver->device_event(device, event_type, touch_handle, touch_mask);
}

void irtouch_dll_points_callback(const void* records, int32_t count) {
    if (IRTouchDLLTouchManager* driver = g_irtouch.load()) driver->points_event(static_cast<const uint8_t*>(records), count);
}

// ---- Packed touches ----

void pack_sdk_touch(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t* position,
                    uint32_t* details) {
    *position = (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF);
    *details = (static_cast<uint32_t>(id) & 0xFF) | ((static_cast<uint32_t>(width) & 0xFFF) << 8) |
               (static_cast<uint32_t>(height) << 20);
}

// Undoes pack_sdk_touch: position holds y above x, 16 bits each; details holds the id in bits 0-7,
// the width in 8-19 and the height in 20-31. The casts bring signs back, so an x of -5, packed as
// 0xFFFB, returns as -5. Width reads as 0 to 4095, while the signed shift gives height the range
// -2048 to 2047.
TouchPoint unpack_sdk_touch(uint32_t position, uint32_t details) {
    TouchPoint p;
    p.x = static_cast<int16_t>(position & 0xFFFF);
    p.y = static_cast<int16_t>(position >> 16);
    p.id = static_cast<int8_t>(details & 0xFF);
    p.width = static_cast<int32_t>((details >> 8) & 0xFFF);
    p.height = static_cast<int32_t>(details) >> 20;
    return p;
}

// ---- NextWindow ----

NWMultiTouchDll::NWMultiTouchDll(std::unique_ptr<ModuleLoader> loader) : AutoloadModule(Unloaded{}) {
    register_function(u"GetTouch", &GetTouch);
    register_function(u"SetReportMode", &SetReportMode);
    register_function(u"GetReportMode", &GetReportMode);
    register_function(u"OpenDevice", &OpenDevice);
    register_function(u"GetConnectedDeviceID", &GetConnectedDeviceID);
    register_function(u"GetConnectedDeviceCount", &GetConnectedDeviceCount);
    register_function(u"GetTouchDeviceInfo", &GetTouchDeviceInfo);
    register_function(u"SetGestureMode", &SetGestureMode);
    register_function(u"SetDisplayRect", &SetDisplayRect);
    load_with(loader ? std::move(loader) : make_library_loader(), u"NWMultiTouch.dll");
    resolve_functions();
}

// GetReportMode and SetDisplayRect are left out, so a library without them still counts as
// complete; SetDisplayRect is tested where it is called.
bool NWMultiTouchDll::complete() const {
    return GetTouch && SetReportMode && OpenDevice && GetConnectedDeviceID && GetConnectedDeviceCount &&
           GetTouchDeviceInfo && SetGestureMode;
}

// The fields are copied out at fixed byte offsets, with height stored before width. A coordinate
// that does not fit an int32 becomes 0 rather than being clamped.
NWTouch nextwindow_touch_from_record(const uint8_t* record) {
    NWTouch t;
    t.x = truncated(float_at(record + 16));
    t.y = truncated(float_at(record + 20));
    int32_t state;
    std::memcpy(&state, record + 36, sizeof state);
    t.state = state;
    t.height = truncated(float_at(record + 44));
    t.width = truncated(float_at(record + 48));
    return t;
}

NextWindowDLLTouchManager::NextWindowDLLTouchManager(std::unique_ptr<NWMultiTouchDll> library, TouchSink sink)
    : library_(std::move(library)), sink_(sink ? std::move(sink) : window_touch_sink()),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    // The newest driver takes over the library's callbacks.
    g_nextwindow.store(this);
    start_connection_timer();
}

// The alive flag falls first, so work already posted does nothing. The global is cleared only if
// it still names this driver, which leaves a newer one registered. The timer thread is joined here
// because it uses this object's lock, and destroying a joinable std::thread ends the program.
NextWindowDLLTouchManager::~NextWindowDLLTouchManager() {
    alive_->store(false);
    NextWindowDLLTouchManager* self = this;
    g_nextwindow.compare_exchange_strong(self, nullptr);
    stop_connection_timer();
    device_ = -1;
}

void NextWindowDLLTouchManager::start_connection_timer() {
    if (timer_running_) return;
    // Assigning to a joinable std::thread ends the program, so an earlier thread has to be joined
    // first.
    if (timer_thread_.joinable()) timer_thread_.join();  // a timer that stopped itself
    log_printf(LOG_INFO, "Starting connection timer");
    timer_running_ = true;
    {
        std::lock_guard<std::mutex> hold(timer_lock_);
        timer_stop_ = false;
    }
    auto alive = alive_;
    timer_thread_ = std::thread([this, alive] {
        std::unique_lock<std::mutex> hold(timer_lock_);
        // wait_for returns false on timeout, which posts one check per interval, and true once
        // timer_stop_ is set, even if that happened before the wait began.
        while (!timer_wake_.wait_for(hold, kConnectionInterval, [this] { return timer_stop_; })) {
            gui_post_to_main_thread([this, alive] {
                // Several checks can queue behind a busy main thread; after one of them connects,
                // timer_running_ is false and the others do nothing.
                if (alive->load() && timer_running_) check_connection();
            });
        }
    });
}

void NextWindowDLLTouchManager::stop_connection_timer() {
    {
        std::lock_guard<std::mutex> hold(timer_lock_);
        timer_stop_ = true;
    }
    timer_wake_.notify_all();
    // The timer's own check stops it from the main thread while the thread waits: joining is safe,
    // since the thread never waits for the main thread.
    if (timer_thread_.joinable()) timer_thread_.join();
    timer_running_ = false;
}

// An early false leaves the timer running, so the attempt is repeated an interval later; once a
// device is counted, the timer is stopped before the device is opened.
bool NextWindowDLLTouchManager::check_connection() {
    if (!touch_host_renderer_exists() || !library_->complete()) return false;
    if (library_->GetConnectedDeviceCount() < 1) return false;
    stop_connection_timer();
    log_printf(LOG_INFO, "Stopping connection timer");
    device_ = library_->GetConnectedDeviceID(0);
    library_->OpenDevice(device_, nextwindow_dll_device_callback);
    // Zeroed first, so serial_ becomes 0 if the call writes nothing; the serial is the first four
    // bytes.
    uint8_t info[24] = {};
    library_->GetTouchDeviceInfo(device_, info);
    std::memcpy(&serial_, info, sizeof serial_);
    log_printf(LOG_INFO, "NextWindow touch screen %06u connected.", serial_);
    DesktopScreen screen;
    // The last pixel is passed, not the size: a 1920 by 1080 screen gives 1919 and 1079.
    if (library_->SetDisplayRect && find_desktop_screen(std::u16string(), &screen))
        library_->SetDisplayRect(0, 0, static_cast<float>(screen.width - 1), static_cast<float>(screen.height - 1));
    // Applies a mode that was chosen while no device was open; set_reporting_mode stores it even
    // then.
    set_reporting_mode(reporting_mode);
    return true;
}

void NextWindowDLLTouchManager::device_event(int32_t device, int32_t event_type, int32_t touch_handle,
                                             int32_t touch_mask) {
    auto alive = alive_;
    if (event_type == kEventDisconnected) {
        gui_post_to_main_thread([this, alive] {
            if (!alive->load() || !touch_host_renderer_exists()) return;
            log_printf(LOG_INFO, "NextWindow touch screen %06u disconnected.", serial_);
            start_connection_timer();
        });
        return;
    }
    if (event_type != kEventTouches || !library_->GetTouch) return;
    // Each set bit is one contact and its index becomes the touch id: a mask of 5 asks the library
    // for contacts 0 and 2, one call each.
    for (int32_t i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        if (!(static_cast<uint32_t>(touch_mask) & bit)) continue;
        uint8_t record[kNWTouchRecordBytes] = {};
        if (library_->GetTouch(device, touch_handle, record, static_cast<int32_t>(bit), 0) != 1) continue;
        const NWTouch t = nextwindow_touch_from_record(record);
        uint32_t message = 0;
        if (t.state == 1) message = SDK_TOUCH_DOWN;
        else if (t.state == 2) message = SDK_TOUCH_MOVE;
        else if (t.state == 3) message = SDK_TOUCH_UP;
        else continue;
        // The window's position is main-thread state: the point becomes client-relative there.
        gui_post_to_main_thread([this, alive, message, t, i] {
            if (!alive->load()) return;
            int32_t ox, oy;
            client_origin(&ox, &oy);
            uint32_t position, details;
            pack_sdk_touch(t.x - ox, t.y - oy, t.width, t.height, i, &position, &details);
            handle_message(message, position, details);
        });
    }
}

// False means the message was not taken, either because its kind is foreign or because no renderer
// exists. An id outside the table counts as taken but reaches no sink; that test also guards the
// touch_table index.
bool NextWindowDLLTouchManager::handle_message(uint32_t message, uint32_t position, uint32_t details) {
    if (message != SDK_TOUCH_UP && message != SDK_TOUCH_DOWN && message != SDK_TOUCH_MOVE) return false;
    if (!touch_host_renderer_exists()) return false;
    const TouchPoint p = unpack_sdk_touch(position, details);
    if (p.id < 0 || p.id >= kTouchIds) return true;
    TouchRecord& r = touch_table[p.id];
    // The lift is reported at the point stored by the last down or move; the position in the
    // message is not used.
    if (message == SDK_TOUCH_UP) {
        sink_(EV_TOUCH_UP, r.x, r.y, r.width, r.height, p.id);
        return true;
    }
    r = {p.x, p.y, p.width, p.height};
    sink_(message == SDK_TOUCH_DOWN ? EV_TOUCH_DOWN : EV_TOUCH_MOVE, p.x, p.y, p.width, p.height, p.id);
    return true;
}

int32_t NextWindowDLLTouchManager::set_reporting_mode(int32_t mode) {
    reporting_mode = mode;
    if (device_ < 0 || !library_->complete()) return -1;
    switch (mode) {
    case TOUCH_REPORTING_NONE:
        log_printf(LOG_INFO, "Setting touch mode to none.");
        library_->SetReportMode(device_, 0);
        return 0;
    case TOUCH_REPORTING_MOUSE:
        log_printf(LOG_INFO, "Setting touch mode to mouse.");
        library_->SetReportMode(device_, 1);
        return 0;
    case TOUCH_REPORTING_MULTITOUCH:
        log_printf(LOG_INFO, "Setting touch mode to multitouch.");
        library_->SetReportMode(device_, 2);
        return 0;
    case TOUCH_REPORTING_DIGITISER:
        log_printf(LOG_INFO, "Setting touch mode to digitiser.");
        library_->SetGestureMode(device_, 4, nextwindow_gesture_callback);
        library_->SetReportMode(device_, 2);
        return 0;
    default:
        return -1;
    }
}

// Puts the device into the report mode that mouse mode uses, with gesture mode 0. reporting_mode
// is left alone, so a later connection applies the stored mode again.
int32_t NextWindowDLLTouchManager::restore_reporting_mode() {
    if (device_ < 0 || !library_->complete()) return -1;
    library_->SetGestureMode(device_, 0, nullptr);
    library_->SetReportMode(device_, 1);
    return 0;
}

// ---- IRTouch ----

std::vector<IRTouchOutput> IRTouchTracker::update(const uint8_t* records, int32_t count) {
    // An empty report leaves no candidates, so each tracked point is released below; with none
    // left, the ids can start again at 0 without a clash.
    if (count <= 0 || !records) {
        count = 0;
        next_id_ = 0;
    }
    if (count > 2) count = 2;
    struct Candidate {
        int32_t left, top, width, height;
        bool claimed;
    };
    std::vector<Candidate> candidates;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = records + i * kRecordBytes;
        const int32_t left = int16_at(r), top = int16_at(r + 2), right = int16_at(r + 4), bottom = int16_at(r + 6);
        candidates.push_back({left, top, right - left, bottom - top, false});
    }
    std::vector<IRTouchOutput> released, added, moved;
    for (IRTouchPoint& p : points_) {
        // Assumes the point keeps its speed: at 110 after 100, it is expected at 120.
        p.predicted_x = static_cast<int16_t>(2 * p.x - p.previous_x);
        p.predicted_y = static_cast<int16_t>(2 * p.y - p.previous_y);
    }
    for (IRTouchPoint& p : points_) {
        // The nearest unclaimed candidate below the distance, else the nearest of any kind.
        int best_free = -1, best_any = -1;
        // Both searches start at the limit and compare strictly, so a candidate 205 or more away
        // matches nothing.
        double free_distance = kMatchDistance, any_distance = kMatchDistance;
        for (size_t c = 0; c < candidates.size(); ++c) {
            const double d = std::hypot(double(candidates[c].left - p.predicted_x), double(candidates[c].top - p.predicted_y));
            if (d >= kMatchDistance) continue;
            if (d < any_distance) any_distance = d, best_any = static_cast<int>(c);
            if (!candidates[c].claimed && d < free_distance) free_distance = d, best_free = static_cast<int>(c);
        }
        // Falling back to a claimed candidate lets two points that merge into one record both
        // follow it, rather than lifting one of them.
        const int chosen = best_free >= 0 ? best_free : best_any;
        if (chosen < 0) {
            released.push_back({IRTouchChange::RELEASED, p});
            continue;
        }
        Candidate& c = candidates[chosen];
        c.claimed = true;
        // Saved before x and y are overwritten; the next prediction needs both positions.
        p.previous_x = p.x, p.previous_y = p.y;
        p.x = static_cast<int16_t>(c.left), p.y = static_cast<int16_t>(c.top);
        p.width = static_cast<int16_t>(c.width), p.height = static_cast<int16_t>(c.height);
        moved.push_back({IRTouchChange::MOVED, p});
    }
    for (const Candidate& c : candidates) {
        if (c.claimed) continue;
        IRTouchPoint p;
        p.x = p.previous_x = static_cast<int16_t>(c.left + c.width / 2);  // halves rounded down
        p.y = p.previous_y = static_cast<int16_t>(c.top + c.height / 2);
        p.width = static_cast<int16_t>(c.width), p.height = static_cast<int16_t>(c.height);
        // Ids count up and are not reused until an empty report, so the first contact after one
        // has id 0, which mouse mode follows.
        p.id = next_id_++;
        added.push_back({IRTouchChange::NEW, p});
    }
    // Points that were already tracked stay ahead of new ones, so they choose candidates first in
    // the next report.
    points_.clear();
    for (const IRTouchOutput& o : moved) points_.push_back(o.point);
    for (const IRTouchOutput& o : added) points_.push_back(o.point);
    std::vector<IRTouchOutput> out = std::move(released);
    out.insert(out.end(), added.begin(), added.end());
    out.insert(out.end(), moved.begin(), moved.end());
    return out;
}

IRTouchDLLTouchManager::IRTouchDLLTouchManager(MultiTouchSDKDll* library, TouchSink sink)
    : library_(library), sink_(sink ? std::move(sink) : window_touch_sink()),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    // The global is set before the callback is registered, and the callback before the device
    // starts, so the first report finds a driver. If either function is absent the driver stays
    // idle.
    g_irtouch.store(this);
    auto regist = reinterpret_cast<void (*)(IRTouchPointsCallback)>(library_->RegistCallback);
    auto start = reinterpret_cast<void (*)(int32_t, int32_t)>(library_->StartComDevice);
    if (regist && start) {
        regist(irtouch_dll_points_callback);
        start(1, 1);
    }
}

IRTouchDLLTouchManager::~IRTouchDLLTouchManager() {
    alive_->store(false);
    IRTouchDLLTouchManager* self = this;
    g_irtouch.compare_exchange_strong(self, nullptr);
}

void IRTouchDLLTouchManager::points_event(const uint8_t* records, int32_t count) {
    // The tracker runs in every mode, so its points stay current even when the changes are then
    // dropped.
    const std::vector<IRTouchOutput> changes = tracker_.update(records, count);
    auto alive = alive_;
    const int32_t mode = reporting_mode;
    for (const IRTouchOutput& o : changes) {
        const IRTouchPoint p = o.point;
        if (mode == TOUCH_REPORTING_MOUSE) {
            // The first contact drives the pointer over the program's window, as touch-made mouse
            // input (the desktop's own pointer is left where it is).
            if (p.id != 0) continue;
            const IRTouchChange change = o.change;
            gui_post_to_main_thread([alive, change, p] {
                WindowManager* w = main_window();
                if (!alive->load() || !w || !touch_host_renderer_exists()) return;
                const float x = static_cast<float>(p.x - w->client_x), y = static_cast<float>(p.y - w->client_y);
                if (change == IRTouchChange::RELEASED) {
                    w->button_released(kFlagLeftButton, PointerSource::MOUSE);
                    return;
                }
                // Moved before the press, so the window already has the pointer at the point when
                // the button goes down.
                w->pointer_moved(x, y, PointerSource::MOUSE);
                if (change == IRTouchChange::NEW) w->button_pressed(kFlagLeftButton, x, y, false, PointerSource::MOUSE);
            });
        } else if (mode == TOUCH_REPORTING_MULTITOUCH) {
            const uint32_t message = o.change == IRTouchChange::RELEASED ? SDK_POINT_RELEASED
                                     : o.change == IRTouchChange::NEW    ? SDK_POINT_NEW
                                                                         : SDK_POINT_MOVED;
            uint32_t position, details;
            pack_sdk_touch(p.x, p.y, p.width, p.height, p.id, &position, &details);
            // Each point is handled before the next is looked at, as the library expects.
            gui_run_on_main_thread([this, alive, message, position, details] {
                if (alive->load()) handle_message(message, position, details);
            });
        }
    }
}

bool IRTouchDLLTouchManager::handle_message(uint32_t message, uint32_t position, uint32_t details) {
    EventKind kind;
    switch (message) {
    case SDK_POINT_RELEASED: kind = EV_TOUCH_UP; break;
    case SDK_POINT_NEW: kind = EV_TOUCH_DOWN; break;
    case SDK_POINT_MOVED: kind = EV_TOUCH_MOVE; break;
    default: return false;
    }
    if (!touch_host_renderer_exists()) return false;
    const TouchPoint p = unpack_sdk_touch(position, details);
    // A release needs no stored record here, since the tracker fills it with the point's last
    // position.
    sink_(kind, p.x, p.y, p.width, p.height, p.id);
    return true;
}

// ---- Creation ----

std::unique_ptr<TouchManager> create_nextwindow_dll_touch_manager(std::unique_ptr<ModuleLoader> loader) {
    auto library = std::make_unique<NWMultiTouchDll>(std::move(loader));
    if (!library->is_loaded()) return nullptr;
    if (!library->complete()) {
        log_printf(LOG_WARN, "NWMultiTouch.dll lacks functions the touch driver needs; touch is off.");
        return nullptr;
    }
    return std::make_unique<NextWindowDLLTouchManager>(std::move(library));
}

// The library object is shared, and the driver holds a plain pointer to it, so it must outlive the
// driver.
std::unique_ptr<TouchManager> create_irtouch_dll_touch_manager() {
    MultiTouchSDKDll* library = MultiTouchSDKDll::instance();
    if (!library || !library->is_loaded()) return nullptr;
    return std::make_unique<IRTouchDLLTouchManager>(library);
}
