// The clipboard on Qt: QClipboard of the application object, which speaks the display's selection
// protocol (on X the CLIPBOARD selection, served by the process while it owns it). Without an
// application object, or on the windowless "offscreen" platform, there is no display connection
// and both calls fail with a log line.
//
// Invariant: only the main (GUI) thread reaches QClipboard; the hooks, when set, replace it whole.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/window/clipboard.h"
#include "support/core/error_log.h"

namespace {

const ClipboardHooks* g_hooks = nullptr;

// The application's clipboard, or null (logged) when there is no display to hold it.
QClipboard* system_clipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        return QGuiApplication::clipboard();
    log_printf(LOG_WARN, "Clipboard unavailable: no display.");
    return nullptr;
}

}  // namespace

void set_clipboard_hooks(const ClipboardHooks* hooks) { g_hooks = hooks; }

bool clipboard_set_text(const std::u16string& text) {
    if (g_hooks) return g_hooks->set_text(text);
    QClipboard* clipboard = system_clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), QClipboard::Clipboard);
    return true;
}

bool clipboard_get_text(std::u16string* text) {
    text->clear();
    if (g_hooks) return g_hooks->get_text(text);
    QClipboard* clipboard = system_clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return false;
    const QString got = data->text();
    text->assign(reinterpret_cast<const char16_t*>(got.utf16()), static_cast<size_t>(got.size()));
    return true;
}
