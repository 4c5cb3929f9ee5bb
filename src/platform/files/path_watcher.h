// Watching files and folders for changes.
//
// A watcher reports each change the system signals as one call of its handler, on the thread that
// created it, while that thread runs the GUI application's event loop (no reports without one).
// Create, use and destroy a watcher on one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

class PathWatcher {
public:
    enum class Change { FOLDER, FILE };
    // The change and the path as the watcher was given it (UTF-8).
    using Handler = std::function<void(Change change, const std::string& path)>;

    virtual ~PathWatcher() = default;
    // Starts watching a file or folder; true also when it is watched already; false when the system
    // refuses (missing path, no watch left).
    virtual bool add(const std::u16string& path) = 0;
    // Stops watching; a path not watched is ignored.
    virtual void remove(const std::u16string& path) = 0;
};

// A watcher that watches nothing yet; null when the system offers none.
std::unique_ptr<PathWatcher> make_path_watcher(PathWatcher::Handler handler);
