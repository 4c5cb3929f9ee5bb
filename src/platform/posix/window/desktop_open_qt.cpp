// Desktop hand-over on Qt: QDesktopServices, which asks the desktop environment (xdg-open and its
// portals) for the associated handler.
#include "platform/window/desktop_open.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

namespace {

QString to_qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool open_target(const QUrl& target) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return target.isValid() && QDesktopServices::openUrl(target);
}

}  // namespace

bool open_url_with_desktop(const std::u16string& url) { return open_target(QUrl(to_qstring(url), QUrl::StrictMode)); }

bool open_path_with_desktop(const std::u16string& absolute_path) {
    return open_target(QUrl::fromLocalFile(to_qstring(absolute_path)));
}
