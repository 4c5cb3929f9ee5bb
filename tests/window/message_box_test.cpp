// The script's message_box on a real desktop: the box appears with the title, text, icon and buttons
// its style asks for, and a key pressed in it gives the system's code of the button it chose (the
// default button for Return, Cancel or the only button for Escape).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/script_strings.h"
#include "objects/natives/system_natives.h"
#include "window_test_desktop.h"

namespace {

// Answers the next message box with a key, after noting what it shows.
class BoxAnswer {
public:
    explicit BoxAnswer(int key) : key_(key) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
        timer_.start(20);
    }

    bool shown = false;
    std::string title, text, buttons;  // buttons: their texts without '&', each followed by '|'
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string default_button;

private:
    void turn() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown || !box || !box->isVisible()) return;
        shown = true;
        title = box->windowTitle().toStdString();
        text = box->text().toStdString();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) buttons += b->text().remove(QLatin1Char('&')).toStdString() + "|";
        if (QPushButton* d = box->defaultButton()) default_button = d->text().remove(QLatin1Char('&')).toStdString();
        QTest::keyClick(box, static_cast<Qt::Key>(key_));
    }

    int key_;
    QTimer timer_;
};

class MessageBoxOnDesktop : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
    }
    ScriptStrings s;
};

TEST_F(MessageBoxOnDesktop, TheBoxShowsWhatItsStyleAsksForAndAnswersWithTheChosenButton) {
    struct Case {
        int32_t flags;
        int key;
        int32_t answer;
        size_t buttons;
        QMessageBox::Icon icon;
        const char* default_button;
    };
    const Case cases[] = {
        {0x00, Qt::Key_Return, 1, 1, QMessageBox::NoIcon, "OK"},
        {0x00, Qt::Key_Escape, 1, 1, QMessageBox::NoIcon, "OK"},
        {0x31, Qt::Key_Escape, 2, 2, QMessageBox::Warning, "OK"},
        {0x14, Qt::Key_Return, 6, 2, QMessageBox::Critical, "Yes"},
        {0x124, Qt::Key_Return, 7, 2, QMessageBox::Question, "No"},
        {0x43, Qt::Key_Escape, 2, 3, QMessageBox::Information, "Yes"},
        {0x202, Qt::Key_Return, 5, 3, QMessageBox::NoIcon, "Ignore"},
        {0x105, Qt::Key_Return, 2, 2, QMessageBox::NoIcon, "Cancel"},
        {0x206, Qt::Key_Return, 11, 3, QMessageBox::NoIcon, "Continue"},
        {0x106, Qt::Key_Return, 10, 3, QMessageBox::NoIcon, "Try Again"},
    };
    for (const Case& c : cases) {
        BoxAnswer answer(c.key);
        const int32_t code = message_box__i__PZ6stringPZ6stringi(s("Player"), s("Disk full"), c.flags);
        ASSERT_TRUE(answer.shown) << std::hex << c.flags;
        EXPECT_EQ(code, c.answer) << std::hex << c.flags;
        EXPECT_EQ(answer.title, "Player");
        EXPECT_EQ(answer.text, "Disk full");
        EXPECT_EQ(answer.icon, c.icon) << std::hex << c.flags;
        size_t count = 0;
        for (char ch : answer.buttons) count += ch == '|';
        EXPECT_EQ(count, c.buttons) << answer.buttons;
        EXPECT_EQ(answer.default_button, c.default_button) << std::hex << c.flags << " " << answer.buttons;
    }
}

}  // namespace
