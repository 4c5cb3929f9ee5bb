// The two touch drivers over touch-screen vendor libraries that lie beside the program: the
// NextWindow library (a device callback per batch of touches, read back with GetTouch) and the
// IRTouch library (a callback with the rectangles of up to two points, which the driver tracks
// itself). A library is only ever opened from the program's own folder (platform/system/
// module_loader.h), never from the current folder or the search path; without it there is no
// driver. Every library function is tested before it is called.
//
// Threads: the libraries call back on threads of their own. The NextWindow callback only reads its
// touches and hands them to the main thread; the IRTouch callback owns its tracked points alone and
// hands what they do to the main thread. Touches, pointer input and the drivers' other state are
// main-thread only; nothing a callback hands over runs after its driver is gone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/autoload_module.h"
#include "platform/system/system_libraries.h"
#include "platform/touch/touch_host.h"
#include "platform/window/touch_manager.h"

// ---- The packed touch message both libraries' touches travel in ----

// Message numbers: touches of the NextWindow library (up, down, move) and of the IRTouch library
// (released, new, moved).
enum SdkTouchMessage : uint32_t {
    SDK_TOUCH_UP = 0x400, SDK_TOUCH_DOWN = 0x401, SDK_TOUCH_MOVE = 0x402,
    SDK_POINT_RELEASED = 0x403, SDK_POINT_NEW = 0x404, SDK_POINT_MOVED = 0x405,
};

// Packs a point: position = (y << 16) | (x & 0xFFFF); details = (id & 0xFF) | ((width & 0xFFF) << 8)
// | (height << 20).
void pack_sdk_touch(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t* position,
                    uint32_t* details);
// Unpacks: x and y as signed 16-bit, id as a signed byte, width as bits 8-19 and height as bits
// 20-31 (both signed).
TouchPoint unpack_sdk_touch(uint32_t position, uint32_t details);

// ---- NextWindow ----

// The NextWindow library's functions (null when missing).
class NWMultiTouchDll : public AutoloadModule {
public:
    using DeviceCallback = void (*)(int32_t device, int32_t event_type, int32_t touch_handle, int32_t touch_mask,
                                    int32_t unused);
    using GestureCallback = void (*)();
    // The library "NWMultiTouch.dll" through the loader (the program's folder when null).
    explicit NWMultiTouchDll(std::unique_ptr<ModuleLoader> loader = nullptr);
    int32_t (*GetTouch)(int32_t device, int32_t handle, void* record, int32_t touch_bit, int32_t zero) = nullptr;
    void (*SetReportMode)(int32_t device, int32_t mode) = nullptr;
    int32_t (*GetReportMode)(int32_t device) = nullptr;
    void (*OpenDevice)(int32_t device, DeviceCallback callback) = nullptr;
    int32_t (*GetConnectedDeviceID)(int32_t index) = nullptr;
    int32_t (*GetConnectedDeviceCount)() = nullptr;
    void (*GetTouchDeviceInfo)(int32_t device, void* record) = nullptr;
    void (*SetGestureMode)(int32_t device, int32_t mode, GestureCallback callback) = nullptr;
    void (*SetDisplayRect)(float left, float top, float right, float bottom) = nullptr;
    // Whether every function the driver calls unconditionally was found (SetDisplayRect and
    // GetReportMode may be missing).
    bool complete() const;
};

// A touch as GetTouch fills its record: x at byte 16, y at 20 (floats, screen pixels), state at 36
// (1 down, 2 move, 3 up), height at 44 and width at 48 (floats); the record is kNWTouchRecordBytes.
constexpr size_t kNWTouchRecordBytes = 64;
struct NWTouch {
    int32_t state = 0, x = 0, y = 0, width = 0, height = 0;
};
NWTouch nextwindow_touch_from_record(const uint8_t* record);

class NextWindowDLLTouchManager : public TouchManager {
public:
    // Over a library whose functions are all present; the connection check starts at once (every
    // second until a screen is found). Touches go to the sink (the window's broadcasts when empty).
    NextWindowDLLTouchManager(std::unique_ptr<NWMultiTouchDll> library, TouchSink sink = TouchSink());
    ~NextWindowDLLTouchManager() override;

    int32_t set_reporting_mode(int32_t mode) override;
    int32_t restore_reporting_mode() override;
    std::string tag() const override { return "_touch_nextwindow_dll"; }
    // One touch message on the main thread: true when consumed. Touch messages are not consumed
    // while no renderer exists; an id outside 0..31 is consumed without effect; an up reports the
    // id's last stored point.
    bool handle_message(uint32_t message, uint32_t position, uint32_t details);
    // The connection check: with a screen connected, opens the first one, logs its serial number,
    // sets the display rectangle and applies the stored reporting mode again. True when it connected.
    bool check_connection();
    int32_t device() const { return device_; }
    bool connection_timer_running() const { return timer_running_; }
    // The library's device callback, on its thread: a disconnection restarts the connection check;
    // touches are read and handed to the main thread.
    void device_event(int32_t device, int32_t event_type, int32_t touch_handle, int32_t touch_mask);

private:
    void start_connection_timer();
    void stop_connection_timer();

    std::unique_ptr<NWMultiTouchDll> library_;
    TouchSink sink_;
    int32_t device_ = -1;
    uint32_t serial_ = 0;
    bool timer_running_ = false;
    std::shared_ptr<std::atomic<bool>> alive_;
    // The timer's thread posts a check to the main thread every second until stopped.
    std::thread timer_thread_;
    std::mutex timer_lock_;
    std::condition_variable timer_wake_;
    bool timer_stop_ = false;
};

// The library's device callback: hands the event to the process's NextWindow library driver, if
// any (the fifth argument is not read).
void nextwindow_dll_device_callback(int32_t device, int32_t event_type, int32_t touch_handle, int32_t touch_mask,
                                    int32_t unused);

// ---- IRTouch ----

// One tracked point of the IRTouch screen.
struct IRTouchPoint {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t previous_x = 0, previous_y = 0, predicted_x = 0, predicted_y = 0;
    int32_t id = 0;
};

enum class IRTouchChange { RELEASED, NEW, MOVED };
struct IRTouchOutput {
    IRTouchChange change;
    IRTouchPoint point;
};

// The points the IRTouch screen reports as rectangles, followed from report to report: a point is
// matched to the candidate nearest to where its motion predicts it (below 205 pixels), points left
// unmatched are released, and candidates left unclaimed become new points with the next id.
class IRTouchTracker {
public:
    static constexpr size_t kRecordBytes = 28;
    // One report: count records of kRecordBytes (left, top, right, bottom as little-endian int16
    // first). Count 0 also restarts the ids at 0; counts above 2 are read as 2. What changed,
    // released points first, then new points, then moved points.
    std::vector<IRTouchOutput> update(const uint8_t* records, int32_t count);
    const std::vector<IRTouchPoint>& points() const { return points_; }

private:
    std::vector<IRTouchPoint> points_;
    int32_t next_id_ = 0;
};

// The IRTouch library's callback for its points: count records of IRTouchTracker::kRecordBytes.
using IRTouchPointsCallback = void (*)(const void* records, int32_t count);

// The library's points callback: hands the records to the process's IRTouch library driver, if any.
void irtouch_dll_points_callback(const void* records, int32_t count);

class IRTouchDLLTouchManager : public TouchManager {
public:
    // Over the loaded library binding (the process's one, not owned): registers the points
    // callback and starts the device when the library has both functions. Touches go to the sink
    // (the window's broadcasts when empty).
    IRTouchDLLTouchManager(MultiTouchSDKDll* library, TouchSink sink = TouchSink());
    ~IRTouchDLLTouchManager() override;
    std::string tag() const override { return "_touch_irtouch_dll"; }
    // A point message (released, new, moved) on the main thread: true when consumed; not while no
    // renderer exists.
    bool handle_message(uint32_t message, uint32_t position, uint32_t details);
    // The library's points callback, on its thread.
    void points_event(const uint8_t* records, int32_t count);

private:
    MultiTouchSDKDll* library_;
    TouchSink sink_;
    IRTouchTracker tracker_;  // the library's thread only
    std::shared_ptr<std::atomic<bool>> alive_;
};

// The drivers over the libraries beside the program; null when the library is missing (always on
// a machine without these screens) or, for NextWindow, lacks a function the driver calls. The
// NextWindow loader (tests) replaces the program-folder loader; the IRTouch driver uses the
// process's binding (platform/system/system_libraries.h).
std::unique_ptr<TouchManager> create_nextwindow_dll_touch_manager(std::unique_ptr<ModuleLoader> loader = nullptr);
std::unique_ptr<TouchManager> create_irtouch_dll_touch_manager();
