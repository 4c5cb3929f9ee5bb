# Qt 6 for the platform layer: the GUI application object, its event loop and timers (and later the
# windows and their OpenGL surfaces) and the widgets of the file dialogs. Qt's headers stay inside
# src/platform/posix.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
target_link_libraries(quorel PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
