// IO exports on printers and file versions.
//
// No printing system is linked on this platform: there is no default printer (reported as the
// original does), no printer to list or ask, and nothing is printed. Programs and libraries here
// carry no version resource, so every file answers the empty text.
#include "objects/io/io_object.h"
#include "support/core/error_log.h"

extern "C" {

bool print_string__b__PZ2IOPZ6stringPZ6string(IO*, string*, string*) { return false; }

string* default_printer__PZ6string__PZ2IO(IO*) {
    log_printf(LOG_WARN, "GetDefaultPrinterW failed.");
    return nullptr;
}

MAP* enum_printers__PA_PZ6string__PZ2IO(IO*) { return nullptr; }

string* printer_status__PZ6string__PZ2IOPZ6string(IO*, string*) { return nullptr; }

string* file_version__PZ6string__PZ2IOPZ6string(IO*, string*) { return nullptr; }

}  // extern "C"
