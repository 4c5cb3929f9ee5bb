# Hosted web pages over QtWebEngine (Core for pages and profiles, Widgets for the views). Its sources
# join the library through its pattern; this links the engine.
find_package(Qt6 REQUIRED COMPONENTS WebEngineCore WebEngineWidgets)
target_link_libraries(quorel PRIVATE Qt6::WebEngineCore Qt6::WebEngineWidgets)
