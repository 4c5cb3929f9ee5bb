#include "host/startup/startup_hooks.h"

#include "platform/window/gui_application.h"
#include "platform/system/process_exit.h"
#include "support/audio/audio_fmod.h"

void install_startup_hooks() {
    if (gui_application_exists()) set_process_exit_handler(gui_application_exit);
}

void remove_startup_hooks() {
    set_process_exit_handler(nullptr);
    audio_fmod_shutdown();
}
