// The IO object's printer exports where no printing system answers (the client is pointed at a
// scheduler socket that does not exist) and against a fake scheduler on 127.0.0.1: no test ever
// reaches a real server or printer.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <string>

#include "helpers/fake_print_scheduler.h"
#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/scoped_environment.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"
#include "support/values/string_arrays.h"

namespace {

// Fixture for the printer exports with nothing to talk to. SetUp points the CUPS client at a
// socket path in the scratch folder, and the derived fixture calls use_server again to replace it
// with its fake scheduler. CUPS keeps the server it picked, so each change goes through
// use_server, which sets the variable and then drops the kept value.
class IoPrinters : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        use_server(folder_.file("no-scheduler.sock"));
    }
    // Points the client at the server ("/path" of a socket, or "host:port") for this test.
    void use_server(const std::string& server) {
        environment_.set("CUPS_SERVER", server.c_str());
        // This must follow the change of CUPS_SERVER: the reset makes the client read the variable
        // afresh on its next call.
        cupsSetServer(nullptr);  // forget a server the client may have taken before
    }
    void TearDown() override {
        // environment_ is a member and so outlives TearDown. A CUPS call made between this reset
        // and its destruction would pick up the test's server again.
        cupsSetServer(nullptr);  // the client reads the restored setting on its next call
        LayerFixture::TearDown();
    }

    ScriptStrings s;

private:
    ScratchFolder folder_;
    ScopedEnvironment environment_;
};

TEST_F(IoPrinters, WithoutAPrintingSystemThereIsNoPrinterToNameListAskOrPrintOn) {
    LogCapture log;
    EXPECT_EQ(default_printer__PZ6string__PZ2IO(nullptr), nullptr);
    EXPECT_TRUE(log.contains("GetDefaultPrinterW failed."));
    EXPECT_EQ(enum_printers__PA_PZ6string__PZ2IO(nullptr), nullptr);

    // The names cover an ordinary one, an empty one, no string at all, and one with slashes and
    // dots that could bend a path built from it.
    for (string* printer : {s("Office"), s(""), static_cast<string*>(nullptr), s("a/../b")}) {
        EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, printer, s("text")));
        EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, printer, nullptr));
        EXPECT_EQ(printer_status__PZ6string__PZ2IOPZ6string(nullptr, printer), nullptr);
    }
    EXPECT_FALSE(log.contains("GetPrinter failed")) << "a printer that cannot be reached is not a failed read";
}

// The exports against a scheduler with the printers "Lab" and "Office" (the default).
class IoPrintersServed : public IoPrinters {
protected:
    // The base SetUp runs first because it selects the dead socket; the second use_server call
    // then wins. An empty address means the fake has nothing to connect to, so the test stops
    // there.
    void SetUp() override {
        IoPrinters::SetUp();
        ASSERT_FALSE(scheduler.address().empty());
        use_server(scheduler.address());
    }
    // Maps a null answer to "(null)", so that no status and an empty status stay different in the
    // comparisons.
    std::string status(const std::string& printer) {
        string* answer = printer_status__PZ6string__PZ2IOPZ6string(nullptr, s(printer));
        return answer ? string_to_utf8(answer) : "(null)";
    }

    FakePrintScheduler scheduler;
};

TEST_F(IoPrintersServed, NamesTheDefaultAndListsThePrinters) {
    string* name = default_printer__PZ6string__PZ2IO(nullptr);
    EXPECT_EQ(name ? string_to_utf8(name) : "(null)", "Office");
    EXPECT_EQ(string_array_texts(enum_printers__PA_PZ6string__PZ2IO(nullptr)), (std::vector<std::u16string>{u"Lab", u"Office"}));
}

TEST_F(IoPrintersServed, PrintsTheTextsUtf8BytesAsOneRawJob) {
    // The text is "café €" and a line feed, 10 bytes in UTF-8: é takes two and € three. The
    // document received must hold the same 10, with no conversion and nothing added.
    EXPECT_TRUE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, s("Office"), s("caf\xC3\xA9 \xE2\x82\xAC\n")));
    EXPECT_EQ(scheduler.document(), "caf\xC3\xA9 \xE2\x82\xAC\n");
    EXPECT_EQ(scheduler.job_names(), std::vector<std::string>{"My Document"});
    EXPECT_EQ(scheduler.cancelled(), 0);

    EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, s("Nowhere"), s("text"))) << "unknown printer";
    FakePrinterState refusing;
    refusing.refuse_documents = true;
    scheduler.set_office(refusing);
    EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, s("Office"), s("again")));
    // The count runs over the whole test. It was 0 after the good job, so exactly 1 here also
    // shows that the unknown printer led to no cancellation.
    EXPECT_EQ(scheduler.cancelled(), 1) << "a job that failed part way is cancelled";
}

TEST_F(IoPrintersServed, StatusComesFromThePrintersStateReasonsAndJobs) {
    EXPECT_EQ(status("Office"), "Ready");
    EXPECT_EQ(status("Lab"), "Ready");
    // The office values are the printer's state, its reasons, whether it accepts jobs, and its
    // jobs. The cases are chosen for precedence: a stopped job outranks the running one before it,
    // and a jam outranks "paused" although it is listed second.
    struct Step {
        const char* label;
        FakePrinterState office;
        const char* answer;
    } steps[] = {
        {"a stopped job after a running one",
         {IPP_PSTATE_PROCESSING, {"none"}, true,
          {{IPP_JSTATE_PROCESSING, {"job-printing"}}, {IPP_JSTATE_STOPPED, {"resources-are-not-ready"}}}},
         "JOB_STATUS_PAPEROUT"},
        {"paused", {IPP_PSTATE_STOPPED, {"paused"}, true, {}}, "PRINTER_STATUS_ERROR"},
        {"paused with a jam", {IPP_PSTATE_STOPPED, {"paused", "media-jam-error"}, true, {}}, "PRINTER_STATUS_PAPER_JAM"},
        {"refusing jobs", {IPP_PSTATE_IDLE, {"none"}, false, {}}, "PRINTER_STATUS_OFFLINE"},
    };
    for (const Step& step : steps) {
        // Office gets a complete state for each step, so no reasons or jobs carry over from the
        // step before.
        scheduler.set_office(step.office);
        EXPECT_EQ(status("Office"), step.answer) << step.label;
    }

    LogCapture log;
    EXPECT_EQ(status("Nowhere"), "(null)");
    EXPECT_FALSE(log.contains("GetPrinter")) << "an unknown printer is not a failed read";
}

}  // namespace
