// The IO object's printer exports where no printing system answers: the client is pointed at a
// scheduler socket that does not exist, so no test ever reaches a real server or printer.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"

namespace {

class IoPrinters : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        if (const char* server = getenv("CUPS_SERVER")) saved_server_ = server;
        setenv("CUPS_SERVER", folder_.file("no-scheduler.sock").c_str(), 1);
        cupsSetServer(nullptr);  // forget a server the client may have taken before
    }
    void TearDown() override {
        if (saved_server_) setenv("CUPS_SERVER", saved_server_->c_str(), 1);
        else unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        LayerFixture::TearDown();
    }

    ScriptStrings s;

private:
    ScratchFolder folder_;
    std::optional<std::string> saved_server_;
};

TEST_F(IoPrinters, WithoutAPrintingSystemThereIsNoPrinterToNameListAskOrPrintOn) {
    LogCapture log;
    EXPECT_EQ(default_printer__PZ6string__PZ2IO(nullptr), nullptr);
    EXPECT_TRUE(log.contains("GetDefaultPrinterW failed."));
    EXPECT_EQ(enum_printers__PA_PZ6string__PZ2IO(nullptr), nullptr);

    for (string* printer : {s("Office"), s(""), static_cast<string*>(nullptr), s("a/../b")}) {
        EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, printer, s("text")));
        EXPECT_FALSE(print_string__b__PZ2IOPZ6stringPZ6string(nullptr, printer, nullptr));
        EXPECT_EQ(printer_status__PZ6string__PZ2IOPZ6string(nullptr, printer), nullptr);
    }
    EXPECT_FALSE(log.contains("GetPrinter failed")) << "a printer that cannot be reached is not a failed read";
}

}  // namespace
