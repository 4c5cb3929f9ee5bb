# Other programs' windows over X11: the runtime's own Xlib connections. Its sources join the library
# through its pattern; this adds libX11.
find_package(X11 REQUIRED)
target_link_libraries(quorel PRIVATE X11::X11)
