// ScriptLayer: a layer with a script text loaded through the script loader, for tests. The layer is
// destroyed, with what the loader kept for it, when the ScriptLayer goes; the thread's current-layer
// slot is cleared then.
#pragma once

#include <functional>
#include <string>

#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/loading/script_loading.h"
#include "support/core/library_globals.h"
#include "helpers/log_capture.h"
#include "support/core/runtime_switches.h"

class ScriptLayer {
public:
    explicit ScriptLayer(const std::string& text, const std::function<void(Layer&)>& prepare = nullptr,
                         const std::u16string& base_folder = u"")
        : layer_(new Layer) {
        outcome_ = load_script_text(*layer_, text, "test.u", base_folder, prepare);
    }
    ~ScriptLayer() {
        set_current_layer(nullptr);
        forget_loaded_script(layer_);
        delete layer_;
    }
    ScriptLayer(const ScriptLayer&) = delete;
    ScriptLayer& operator=(const ScriptLayer&) = delete;

    bool loaded() const { return outcome_ == ScriptLoad::LOADED; }
    Layer& layer() { return *layer_; }

    // The module a text compiles to, as the loader prints it with only-llvm; empty when the text
    // did not compile or an error was logged.
    static std::string module_text(const std::string& text) {
        runtime_switches().only_llvm = 1;
        std::string module;
        bool failed = false;
        {
            LogCapture log;
            ScriptLayer script(text);
            for (const std::string& line : log.lines()) {
                if (line.find("define i32 @main__i__v") != std::string::npos) module = line;
                if (line.rfind("ERROR", 0) == 0) failed = true;
            }
        }
        runtime_switches().only_llvm = 0;
        return failed ? std::string() : module;
    }

private:
    Layer* layer_;
    ScriptLoad outcome_ = ScriptLoad::FAILED;
};
