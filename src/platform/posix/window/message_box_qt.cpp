// Message boxes over Qt's QMessageBox. The system's style bits choose the buttons, the icon and the
// default button; the box answers with the system's code of the pressed button. The box is modal
// for the whole application and does not quit it when it closes. It needs the widget application
// object and a platform with a screen: elsewhere (no display, the offscreen platform) the box's texts
// go to the log and the answer is 0 at once. A box asked for on another thread is shown on the GUI
// thread while the caller waits.
#include "platform/window/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QThread>

#include <utility>
#include <vector>

#include "platform/window/gui_application.h"
#include "support/core/error_log.h"

namespace {

// The system's answers.
enum : int32_t { ID_OK = 1, ID_CANCEL = 2, ID_ABORT = 3, ID_RETRY = 4, ID_IGNORE = 5, ID_YES = 6, ID_NO = 7,
                 ID_TRY_AGAIN = 10, ID_CONTINUE = 11 };

// A button of a box: the toolkit's standard button (its text in the user's language), or a text of
// its own where the toolkit has none, and the answer it gives.
struct ButtonChoice {
    QMessageBox::StandardButton standard;
    const char* text;  // used when standard is NoButton
    QMessageBox::ButtonRole role;
    int32_t answer;
};

// The buttons of the style's lowest four bits, left to right; an unknown set shows OK alone.
std::vector<ButtonChoice> buttons_of(uint32_t flags) {
    const ButtonChoice ok{QMessageBox::Ok, nullptr, QMessageBox::AcceptRole, ID_OK};
    const ButtonChoice cancel{QMessageBox::Cancel, nullptr, QMessageBox::RejectRole, ID_CANCEL};
    const ButtonChoice abort{QMessageBox::Abort, nullptr, QMessageBox::RejectRole, ID_ABORT};
    const ButtonChoice retry{QMessageBox::Retry, nullptr, QMessageBox::AcceptRole, ID_RETRY};
    const ButtonChoice ignore{QMessageBox::Ignore, nullptr, QMessageBox::AcceptRole, ID_IGNORE};
    const ButtonChoice yes{QMessageBox::Yes, nullptr, QMessageBox::YesRole, ID_YES};
    const ButtonChoice no{QMessageBox::No, nullptr, QMessageBox::NoRole, ID_NO};
    const ButtonChoice try_again{QMessageBox::NoButton, "&Try Again", QMessageBox::AcceptRole, ID_TRY_AGAIN};
    const ButtonChoice go_on{QMessageBox::NoButton, "&Continue", QMessageBox::AcceptRole, ID_CONTINUE};
    switch (flags & 0xF) {
    case 1: return {ok, cancel};
    case 2: return {abort, retry, ignore};
    case 3: return {yes, no, cancel};
    case 4: return {yes, no};
    case 5: return {retry, cancel};
    case 6: return {cancel, try_again, go_on};
    default: return {ok};
    }
}

QMessageBox::Icon icon_of(uint32_t flags) {
    switch (flags & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString to_qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// True when a box can be shown: the widget application on a platform with a screen.
bool boxes_possible() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Shows the box on the GUI thread and waits for its answer. Closing it without a button (Escape,
// the close button) answers Cancel where the box has one, and the only button of a one-button box.
int32_t run_box(const std::u16string& title, const std::u16string& text, uint32_t flags) {
    QMessageBox box(icon_of(flags), to_qstring(title), to_qstring(text));
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QAbstractButton*, int32_t>> answers;
    QAbstractButton* escape = nullptr;
    for (const ButtonChoice& choice : buttons_of(flags)) {
        QAbstractButton* button = choice.standard != QMessageBox::NoButton
                                          ? box.addButton(choice.standard)
                                          : box.addButton(QString::fromUtf8(choice.text), choice.role);
        answers.emplace_back(button, choice.answer);
        if (choice.answer == ID_CANCEL) escape = button;
    }
    if (answers.size() == 1) escape = answers.front().first;
    if (escape) box.setEscapeButton(escape);
    // The default button: bits 8 to 11 count from the first button; past the last, the first.
    size_t chosen_default = (flags >> 8) & 0xF;
    if (chosen_default >= answers.size()) chosen_default = 0;
    if (auto* push = qobject_cast<QPushButton*>(answers[chosen_default].first)) box.setDefaultButton(push);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : answers)
        if (button == clicked) return answer;
    return escape ? ID_CANCEL : 0;
}

}  // namespace

int32_t show_message_box(const std::u16string& title, const std::u16string& text, uint32_t flags) {
    if (!boxes_possible()) {
        log_printf(LOG_WARN, "Message box unavailable: no display (flags 0x%x): %ls: %ls", flags, title.c_str(),
                   text.c_str());
        return 0;
    }
    int32_t answer = 0;
    if (!gui_run_on_main_thread([&] { answer = run_box(title, text, flags); }))
        log_printf(LOG_WARN, "Message box unavailable: the main thread runs no event loop: %ls: %ls", title.c_str(),
                   text.c_str());
    return answer;
}
