#include "platform/system/system_libraries.h"

DWMApiDll::DWMApiDll() : AutoloadModule(u"DWMApi.DLL") {
    register_function(u"DwmSetWindowAttribute", &DwmSetWindowAttribute);
    register_function(u"DwmExtendFrameIntoClientArea", &DwmExtendFrameIntoClientArea);
    register_function(u"DwmIsCompositionEnabled", &DwmIsCompositionEnabled);
    resolve_functions();
}

WTSAPI32Dll::WTSAPI32Dll() : AutoloadModule(u"WTSAPI32.DLL") {
    register_function(u"WTSRegisterSessionNotification", &WTSRegisterSessionNotification);
    register_function(u"WTSUnRegisterSessionNotification", &WTSUnRegisterSessionNotification);
    resolve_functions();
}

User32Dll::User32Dll() : AutoloadModule(u"USER32.DLL") {
    register_function(u"RegisterTouchWindow", &RegisterTouchWindow);
    register_function(u"UnregisterTouchWindow", &UnregisterTouchWindow);
    register_function(u"GetTouchInputInfo", &GetTouchInputInfo);
    register_function(u"CloseTouchInputHandle", &CloseTouchInputHandle);
    register_function(u"GetGestureInfo", &GetGestureInfo);
    resolve_functions();
}

// The vendor's library sits beside the program; the loader already looks nowhere else, so the name
// carries no "./".
MultiTouchSDKDll::MultiTouchSDKDll() : AutoloadModule(u"MultiTouchSDK.dll") {
    register_function(u"StartComDevice", &StartComDevice);
    register_function(u"StopComDevice", &StopComDevice);
    register_function(u"RegistCallback", &RegistCallback);
    register_function(u"SetCalibData", &SetCalibData);
    resolve_functions();
}

DWMApiDll* dwm_api_instance() { return DWMApiDll::instance(); }
