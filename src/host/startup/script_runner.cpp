/*
 * Keeps one process-wide set of loader operations, stored whole or cleared whole, so callers never
 * see a partly filled one.
 */
#include "host/startup/script_runner.h"

namespace {

ScriptRunner g_runner{};
bool g_installed = false;

}  // namespace

void set_script_runner(const ScriptRunner& runner) {
    g_installed = runner.load_script && runner.run_on_init && runner.run_main;
    g_runner = g_installed ? runner : ScriptRunner{};
}

const ScriptRunner* script_runner() { return g_installed ? &g_runner : nullptr; }
