// PathWatcher over Qt's QFileSystemWatcher (inotify underneath); its signals are connected to
// functions, so no meta-object code is needed.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include "platform/files/path_watcher.h"

namespace {

QString to_qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class QtPathWatcher : public PathWatcher {
public:
    explicit QtPathWatcher(Handler handler) : handler_(std::move(handler)) {
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this](const QString& path) {
            handler_(Change::FOLDER, path.toStdString());
        });
        QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this](const QString& path) {
            handler_(Change::FILE, path.toStdString());
        });
    }

    // A path watched already stays watched: that is success, not a refusal.
    bool add(const std::u16string& path) override {
        if (path.empty()) return false;
        const QString name = to_qstring(path);
        if (watcher_.directories().contains(name) || watcher_.files().contains(name)) return true;
        return watcher_.addPath(name);
    }
    void remove(const std::u16string& path) override {
        if (!path.empty()) watcher_.removePath(to_qstring(path));
    }

private:
    Handler handler_;
    QFileSystemWatcher watcher_;  // destroyed first: no signal reaches a handler that is gone
};

}  // namespace

std::unique_ptr<PathWatcher> make_path_watcher(PathWatcher::Handler handler) {
    return std::make_unique<QtPathWatcher>(std::move(handler));
}
