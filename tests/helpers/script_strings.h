// ScriptStrings: script strings made from UTF-8 for a test's arguments, all given back to the pool
// when the holder goes.
//
// The holder is often a member of a fixture, which the test framework makes with new: its list is
// kept in scanned memory that is never collected (traceable_allocator), so the strings stay alive
// for as long as the holder, wherever the holder lives, and are not given back to the pool after the
// collector took them.
#pragma once

#include <gc/gc_allocator.h>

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
    std::vector<string*, traceable_allocator<string*>> made_;
};
