// Compiling a script text into a fresh layer and running it through the just-in-time engine.
//
// This is the compile-and-run path that tests and the script runner use until the full loader of
// the host exists: it makes a layer, registers the built-ins, parses the text with the parser's
// call-backs bound to the layer's registry, declares every noted method and event, lays out the
// classes, generates the statements into the module's main function, verifies the module and, when
// no error was reported, runs main. Diagnostics go to the error log ("file(line) : message").
#pragma once

#include <functional>
#include <memory>
#include <string>

class JitEngine;
class Layer;
class ScriptParse;

// One script compiled into a layer of its own. The layer is the building layer only while the
// constructor compiles; it is made current while run() runs main. Destroying the compilation
// destroys the layer, then the engine.
class ScriptCompilation {
public:
    // Parses and generates text (its stream named name; include names relative to base_folder).
    // prepare, when given, runs on the layer after the built-ins are declared and before the parse
    // (a host declaring natives of its own).
    ScriptCompilation(const std::string& text, const std::string& name, const std::u16string& base_folder,
                      const std::function<void(Layer&)>& prepare = nullptr);
    ~ScriptCompilation();
    ScriptCompilation(const ScriptCompilation&) = delete;
    ScriptCompilation& operator=(const ScriptCompilation&) = delete;

    // Parsed, generated without errors (level 8) and verified.
    bool compiled() const { return compiled_; }
    // Syntax errors, or the generator's errors (a module that does not verify counts one more).
    int errors() const { return errors_; }
    Layer& layer() { return *layer_; }
    // The module's IR as text; empty once the module was handed to the engine.
    std::string module_text() const;
    // Hands the module to the engine and runs main (once); false when it did not run.
    bool run(int* result);
    // The address of a symbol of the run module (a module global, say); null before run().
    void* engine_address(const std::string& symbol);

private:
    Layer* layer_ = nullptr;
    std::unique_ptr<ScriptParse> parse_;
    std::unique_ptr<JitEngine> engine_;
    bool compiled_ = false;
    bool handed_over_ = false;
    int errors_ = 0;
};

struct ScriptRunOutcome {
    bool compiled = false;    // parsed, generated without errors and verified
    bool ran = false;         // main was run
    int errors = 0;           // syntax errors, or errors (level 8) of the code generator
    int main_result = 0;      // what main returned
};

// Compiles text (its stream named name; include names are taken relative to base_folder) and runs
// it when it compiled. The layer made for it is current while main runs and destroyed afterwards.
ScriptRunOutcome compile_and_run_script(const std::string& text, const std::string& name,
                                        const std::u16string& base_folder);

// The same for a file read from disk; a file that cannot be read is reported ("file '%ls' not
// found.") and counts as one error.
ScriptRunOutcome compile_and_run_file(const std::string& path);
