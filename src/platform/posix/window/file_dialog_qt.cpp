// Open and save dialogs over Qt's own (non-native) file dialog. The dialog is modal for the whole
// application, has no owner and does not quit the application when it closes; it needs the widget
// application object and a platform with a screen, and is only made on the GUI thread.
#include "platform/window/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QThread>

namespace {

QString to_qstring(const std::u16string& text) { return QString::fromUtf16(text.data(), text.size()); }

std::u16string from_qstring(const QString& text) { return text.toStdU16String(); }

// The path with every '\' turned into '/' (the toolkit takes only '/' here).
QString forward_slashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// True when a dialog can be shown and answered here.
bool dialogs_possible() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Opens the dialog in the path's folder, with its file preselected when the path names no folder.
void preselect(QFileDialog* dialog, const std::u16string& path) {
    if (path.empty()) return;
    const QString given = forward_slashes(to_qstring(path));
    const QFileInfo info(given);
    if (info.isDir()) {
        dialog->setDirectory(info.absoluteFilePath());
        return;
    }
    dialog->setDirectory(info.absolutePath());
    if (!info.fileName().isEmpty()) dialog->selectFile(info.fileName());
}

}  // namespace

std::optional<std::u16string> show_file_dialog(FileDialogKind kind, const std::u16string& title,
                                               const std::u16string& path,
                                               const std::vector<std::u16string>& filters) {
    if (!dialogs_possible()) return std::nullopt;
    QFileDialog dialog(nullptr, to_qstring(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (kind == FileDialogKind::open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    QStringList names;
    for (const std::u16string& filter : filters) names << to_qstring(filter);
    if (!names.isEmpty()) dialog.setNameFilters(names);
    preselect(&dialog, path);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return from_qstring(forward_slashes(chosen.front()));
}
