/*
 * Keeps the program's version in two process-wide atomics and renders it as text, alone or inside
 * the banner. A start-up declaration has to run before the first query, or the text reads
 * "unknown".
 */
#include "support/text/version_text.h"

#include <atomic>
#include <cstdio>

#include "support/core/text_codecs.h"

namespace {

// The four 16-bit parts packed high to low; 0 while no version was declared.
std::atomic<uint64_t> g_version{0};
std::atomic<bool> g_declared{false};

}  // namespace

void set_module_file_version(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision) {
    // The number is stored before the flag, so a thread that sees the flag set also reads the
    // declared number, not the initial 0.
    g_version.store(uint64_t(major) << 48 | uint64_t(minor) << 32 | uint64_t(build) << 16 | revision);
    g_declared.store(true);
}

std::u16string module_file_version() {
    if (!g_declared.load()) return u"unknown";
    uint64_t v = g_version.load();
    char text[32];
    snprintf(text, sizeof text, "%d.%d.%d.%d", int(v >> 48), int((v >> 32) & 0xFFFF), int((v >> 16) & 0xFFFF),
             int(v & 0xFFFF));
    return utf8_cstr_to_wide(text);
}

std::u16string version_banner() {
    return u"libquorel runtime, program version " + module_file_version() +
           u"\nCopyright (c) the libquorel developers. All rights reserved.";
}
