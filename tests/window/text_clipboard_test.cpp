// The editable text's cut, copy and paste through the display's clipboard: what cut and copy put
// there is what the toolkit's clipboard holds, and text another owner put there is pasted escaped.
// Another process (xclip) reads what cut put there and offers text that paste takes. A password's
// selection leaves the clipboard as it was.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "helpers/text_edit_fixture.h"
#include "objects/text/text_editable_2d_object.h"
#include "platform/window/clipboard.h"
#include "window_test_desktop.h"

namespace {

class TextClipboard : public TextEditFixture {
protected:
    void SetUp() override {
        TextEditFixture::SetUp();
        set_clipboard_hooks(nullptr);  // the display's clipboard, not the fixture's
    }
};

std::u16string clipboard_text() {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QProcess* g_xclip = nullptr;

bool xclip_finished() { return g_xclip->state() == QProcess::NotRunning; }

// Runs xclip with the arguments, feeding it the input, while this process's event loop turns (it
// serves the selection xclip asks for); its standard output, or "(failed)".
std::u16string run_xclip(const QStringList& arguments, const QString& input = {}) {
    QProcess xclip;
    g_xclip = &xclip;
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted(5000)) return u"(failed)";
    if (!input.isNull()) xclip.write(input.toUtf8());
    xclip.closeWriteChannel();
    process_events_until(xclip_finished);
    g_xclip = nullptr;
    if (xclip.state() != QProcess::NotRunning || xclip.exitCode() != 0) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return u"(failed)";
    }
    const QString out = QString::fromUtf8(xclip.readAllStandardOutput());
    return {reinterpret_cast<const char16_t*>(out.utf16()), static_cast<size_t>(out.size())};
}

TEST_F(TextClipboard, AnotherProcessReadsTheCutTextAndOffersTheText) {
    if (!desktop_available()) GTEST_SKIP() << "no X display";
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) GTEST_SKIP() << "no xclip";
    text_editable_2d* t = make_text(u"a\\<b rest");
    select(t, 0, 4);
    cut__v__PZ16text_editable_2d(t);
    EXPECT_EQ(run_xclip({"-selection", "clipboard", "-o"}), u"a\\<b");

    // xclip, in the foreground, owns the clipboard until it is ended.
    QProcess owner;
    owner.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i", "-quiet"});
    ASSERT_TRUE(owner.waitForStarted(5000));
    owner.write("x<y");
    owner.closeWriteChannel();
    ASSERT_TRUE(process_events_until([] { return clipboard_text() == u"x<y"; })) << "xclip took the clipboard";
    place_caret(t, 0);
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"x\\<y rest");
    owner.kill();
    owner.waitForFinished(5000);
}

TEST_F(TextClipboard, CutCopyAndPasteRoundTrip) {
    if (!desktop_available()) GTEST_SKIP() << "no X display";
    text_editable_2d* t = make_text(u"hello world");
    select(t, 0, 6);
    cut__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"world");
    EXPECT_EQ(clipboard_text(), u"hello ");

    place_caret(t, 5);
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"worldhello ");
    EXPECT_EQ(t->cursor_offset, 11);

    select(t, 0, 5);
    copy__v__PZ16text_editable_2d(t);
    EXPECT_EQ(clipboard_text(), u"world");
    EXPECT_EQ(markup(t), u"worldhello ");

    // Text put there by another owner is plain text: its markup characters are escaped.
    QGuiApplication::clipboard()->setText(QStringLiteral("<b>"), QClipboard::Clipboard);
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"\\<b\\>hello ");
    EXPECT_EQ(clipboard_text(), u"world") << "the replaced selection";
}

TEST_F(TextClipboard, APasswordLeavesTheClipboardAsItWas) {
    if (!desktop_available()) GTEST_SKIP() << "no X display";
    QGuiApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Clipboard);
    text_editable_2d* t = make_text(u"secret");
    t->base.hide_password = true;
    select(t, 0, 6);
    copy__v__PZ16text_editable_2d(t);
    cut__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"");
    EXPECT_EQ(clipboard_text(), u"before");
}

}  // namespace
