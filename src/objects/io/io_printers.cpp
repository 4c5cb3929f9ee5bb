// IO exports on printers and file versions.
//
// Printers are the printing system's destinations (platform/system/printers.h); texts cross as
// UTF-8. Programs and libraries here carry no version resource, so every file answers the empty
// text.
#include <string>
#include <vector>

#include "objects/io/io_object.h"
#include "platform/system/printers.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"

extern "C" {

bool print_string__b__PZ2IOPZ6stringPZ6string(IO*, string* printer, string* text) {
    return print_raw_document(string_to_utf8(printer), "My Document", string_to_utf8(text));
}

string* default_printer__PZ6string__PZ2IO(IO*) {
    std::string name;
    if (!default_printer_name(&name)) {
        log_printf(LOG_WARN, "GetDefaultPrinterW failed.");
        return nullptr;
    }
    return string_from_std_string(name);
}

MAP* enum_printers__PA_PZ6string__PZ2IO(IO*) {
    std::vector<std::u16string> names;
    for (const std::string& name : printer_names()) names.push_back(utf8_string_to_wide(name));
    return string_array_from(names);
}

string* printer_status__PZ6string__PZ2IOPZ6string(IO*, string* printer) {
    PrinterStatus status;
    if (!read_printer_status(string_to_utf8(printer), &status)) return nullptr;
    return string_from_utf8(printer_status_text(status));
}

string* file_version__PZ6string__PZ2IOPZ6string(IO*, string*) { return nullptr; }

}  // extern "C"
