// The IO object's open and save dialogs on a real desktop: a helper on the GUI thread waits for the
// modal dialog, looks at it and answers it as the user would (cancel, or accept what is selected).
// Dialogs never move the working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QFileDialog>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <utility>
#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"
#include "window_test_desktop.h"

namespace {

// Answers the next modal file dialog: records what it showed, then selects the name (when one is
// given) and accepts, or cancels. Whatever is still modal on a later turn (the dialog refused the
// answer, or a message box it raised) is cancelled, so a refused answer ends the dialog instead of
// leaving the test waiting. The answer is queued rather than given inside the timer's call: a box
// the answer raises runs its own loop, and the timer must be free to fire inside it.
class DialogAnswer {
public:
    DialogAnswer(bool accept, QString name = {}) : accept_(accept), name_(std::move(name)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
        timer_.start(20);
    }

    bool shown = false;
    bool refused = false;  // something was still modal after the answer
    std::string title;
    std::string filters;      // the dialog's filter entries, each followed by '|'
    std::string preselected;  // the selected paths, each followed by '|'


private:
    void turn() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (shown || !dialog) {
            if (shown) refused = true;
            if (auto* other = qobject_cast<QDialog*>(modal)) QMetaObject::invokeMethod(other, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        shown = true;
        title = dialog->windowTitle().toStdString();
        for (const QString& filter : dialog->nameFilters()) filters += filter.toStdString() + "|";
        for (const QString& path : dialog->selectedFiles()) preselected += path.toStdString() + "|";
        if (!name_.isEmpty()) dialog->selectFile(name_);
        QMetaObject::invokeMethod(dialog, accept_ ? &QDialog::accept : &QDialog::reject, Qt::QueuedConnection);
    }

    bool accept_;
    QString name_;
    QTimer timer_;
};

class IoDialogsOnDesktop : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        start_folder = std::filesystem::current_path();
        std::ofstream(folder.file("song one.txt")) << "la";
    }
    std::string answer_text(string* answer) { return answer ? string_to_utf8(answer) : "(null)"; }
    // The folder's path with '\' separators, as programs written for the other slash pass it.
    std::string backslashed(const std::string& name) {
        std::string path = folder.file(name);
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    ScratchFolder folder;
    std::filesystem::path start_folder;
    ScriptStrings s;
};

TEST_F(IoDialogsOnDesktop, ACancelledOpenDialogGivesNullAndTheWorkingFolderStays) {
    DialogAnswer answer(false);
    string* chosen = open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(
        nullptr, s("Pick a song"), s(folder.file("song one.txt")), s("Songs\n*.txt;*.mp3\nAll files\n*.*\n"));
    EXPECT_TRUE(answer.shown);
    EXPECT_EQ(chosen, nullptr) << answer_text(chosen);
    EXPECT_EQ(answer.title, "Pick a song");
    EXPECT_EQ(answer.filters, "Songs (*.txt *.mp3)|All files (*)|");
    EXPECT_EQ(std::filesystem::current_path(), start_folder);
}

TEST_F(IoDialogsOnDesktop, AcceptingAPreselectedFileGivesItsPathWithForwardSlashes) {
    DialogAnswer answer(true);
    string* chosen = open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(
        nullptr, s("Open"), s(backslashed("song one.txt")), s("Songs\n*.txt\n"));
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(answer.preselected, folder.file("song one.txt") + "|");
    EXPECT_EQ(answer_text(chosen), folder.file("song one.txt"));
    EXPECT_EQ(std::filesystem::current_path(), start_folder);
}

TEST_F(IoDialogsOnDesktop, OpenTakesOnlyAnExistingFileWhileSaveTakesANewNameAndAsksBeforeReplacing) {
    {
        DialogAnswer answer(true, "missing.txt");
        string* chosen = open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(
            nullptr, s("Open"), s(folder.path()), s("Songs\n*.txt\n"));
        EXPECT_TRUE(answer.refused) << "an open dialog does not take a file that does not exist";
        EXPECT_EQ(chosen, nullptr) << answer_text(chosen);
    }
    {
        DialogAnswer answer(true);
        string* chosen = save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(
            nullptr, s("Save"), s(backslashed("new list.txt")), s("Lists\n*.txt"));
        EXPECT_FALSE(answer.refused);
        EXPECT_EQ(answer.filters, "Lists (*.txt)|");
        EXPECT_EQ(answer_text(chosen), folder.file("new list.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder.file("new list.txt"))) << "the dialog only names the file";
    }
    {
        // The question whether to replace the file is answered "no" (cancelled), so the dialog stays.
        DialogAnswer answer(true);
        string* chosen = save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(
            nullptr, s("Save"), s(folder.file("song one.txt")), s("Songs\n*.txt\n"));
        EXPECT_TRUE(answer.refused) << "saving over an existing file asks first";
        EXPECT_EQ(chosen, nullptr) << answer_text(chosen);
    }
    EXPECT_EQ(std::filesystem::current_path(), start_folder);
}

}  // namespace
