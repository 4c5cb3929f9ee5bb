// The optional system libraries the window manager and the touch drivers bind at run time.
//
// Each is a process-wide AutoloadModule made on first use; its function pointers are null when the
// library or the function is missing, and every caller tests a pointer before calling it. A library
// is only ever opened from the running program's folder (see make_library_loader): these are the
// names of other systems' libraries, which this one does not ship, so normally all are null.
#pragma once

#include <cstdint>

#include "platform/system/autoload_module.h"
#include "support/core/singleton.h"

// Desktop composition: attributes, frame extension, and whether composition is on.
class DWMApiDll : public AutoloadModule, public Singleton<DWMApiDll> {
public:
    DWMApiDll();
    int32_t (*DwmSetWindowAttribute)(void* window, uint32_t attribute, const void* value, uint32_t size) = nullptr;
    int32_t (*DwmExtendFrameIntoClientArea)(void* window, const void* margins) = nullptr;
    int32_t (*DwmIsCompositionEnabled)(int32_t* enabled) = nullptr;
};

// Session change notifications.
class WTSAPI32Dll : public AutoloadModule, public Singleton<WTSAPI32Dll> {
public:
    WTSAPI32Dll();
    int32_t (*WTSRegisterSessionNotification)(void* window, uint32_t flags) = nullptr;
    int32_t (*WTSUnRegisterSessionNotification)(void* window) = nullptr;
};

// The touch and gesture functions of the window system.
class User32Dll : public AutoloadModule, public Singleton<User32Dll> {
public:
    User32Dll();
    int32_t (*RegisterTouchWindow)(void* window, uint32_t flags) = nullptr;
    int32_t (*UnregisterTouchWindow)(void* window) = nullptr;
    int32_t (*GetTouchInputInfo)(void* input, uint32_t count, void* inputs, int32_t size) = nullptr;
    int32_t (*CloseTouchInputHandle)(void* input) = nullptr;
    int32_t (*GetGestureInfo)(void* gesture, void* info) = nullptr;
};

// A touch-screen vendor's library. Its calls' signatures belong to the driver that uses them, which
// casts these addresses to them.
class MultiTouchSDKDll : public AutoloadModule, public Singleton<MultiTouchSDKDll> {
public:
    using VendorFunction = void (*)();
    MultiTouchSDKDll();
    VendorFunction StartComDevice = nullptr;
    VendorFunction StopComDevice = nullptr;
    VendorFunction RegistCallback = nullptr;
    VendorFunction SetCalibData = nullptr;
};

// The desktop composition binding, loaded on first use.
DWMApiDll* dwm_api_instance();
