# Qt 6 for the platform layer: the GUI application object, its event loop and timers, the windows and
# their OpenGL surfaces, the screens, the widgets of the file dialogs, and D-Bus for the system's power
# requests. Qt's headers stay inside src/platform/posix.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets DBus)
target_link_libraries(quorel PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus)
