#include "host/startup/startup_hooks.h"

#include "platform/window/gui_application.h"
#include "platform/system/process_exit.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_quicktime.h"

void install_startup_hooks() {
    if (gui_application_exists()) set_process_exit_handler(gui_application_exit);
}

void remove_startup_hooks() {
    set_process_exit_handler(nullptr);
    // The MPEG-4 back ends play on the FMOD back end's kit system: they go before it closes.
    audio_quicktime_shutdown();
    audio_fmod_shutdown();
}
