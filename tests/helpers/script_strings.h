// ScriptStrings: script strings made from UTF-8 for a test's arguments, all given back to the pool
// when the holder goes.
#pragma once

#include <string>
#include <vector>

#include "support/values/string_utils.h"

class ScriptStrings {
public:
    ScriptStrings() = default;
    ~ScriptStrings() {
        for (string* made : made_) string_release(made);
    }
    ScriptStrings(const ScriptStrings&) = delete;
    ScriptStrings& operator=(const ScriptStrings&) = delete;

    // A script string of the text (null for ""), released with the holder.
    string* operator()(const std::string& text) {
        string* made = string_from_std_string(text);
        made_.push_back(made);
        return made;
    }

private:
    std::vector<string*> made_;
};
