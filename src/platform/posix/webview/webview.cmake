# Hosted web pages over QtWebEngine. The views (web_view_qt.cpp, kept out of the library in
# src/CMakeLists.txt) are a plugin of their own, libquorel_webview.so beside libquorel, opened when
# the first page is made: the engine is by far the largest library the runtime uses, and a program
# without pages never loads it. The rest of the folder (the loader and the process set-up, which need
# only Qt Core) joins the library through its pattern.
find_package(Qt6 REQUIRED COMPONENTS WebEngineCore WebEngineWidgets)
add_library(quorel_webview MODULE ${QUOREL_WEB_VIEW_PLUGIN_SOURCE})
target_link_libraries(quorel_webview PRIVATE quorel Qt6::WebEngineCore Qt6::WebEngineWidgets)
target_compile_options(quorel_webview PRIVATE ${QUOREL_WARNING_FLAGS})
set_target_properties(quorel_webview PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
