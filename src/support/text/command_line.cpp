/*
 * One index moves left to right over the line: first the program name is taken by its own simpler
 * rules, then each pass of the outer loop skips blanks and collects one argument. The quoting
 * state starts afresh for each argument.
 */
#include "support/text/command_line.h"

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> split_command_line(const std::u16string& line) {
    std::vector<std::u16string> args;
    size_t i = 0, n = line.size();
    while (i < n && is_blank(line[i])) ++i;
    if (i == n) return args;

    // The program name.
    std::u16string program;
    if (line[i] == u'"') {
        for (++i; i < n && line[i] != u'"'; ++i) program += line[i];
        if (i < n) ++i;  // the closing quote
    } else {
        for (; i < n && !is_blank(line[i]); ++i) program += line[i];
    }
    args.push_back(program);

    while (true) {
        while (i < n && is_blank(line[i])) ++i;
        if (i >= n) break;
        std::u16string arg;
        bool quoted = false;
        for (; i < n; ++i) {
            char16_t c = line[i];
            if (c == u'\\') {
                // Counts the whole run of backslashes first, since its meaning depends on what
                // follows. Three before a quote give one backslash and a literal quote; two give
                // one backslash, and stepping back lets the loop's increment land on the quote
                // again.
                size_t slashes = 0;
                while (i < n && line[i] == u'\\') ++slashes, ++i;
                if (i < n && line[i] == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        continue;  // the escaped quote is taken
                    }
                    --i;  // the quote is read again as a quote
                } else {
                    arg.append(slashes, u'\\');
                    --i;
                }
                continue;
            }
            if (c == u'"') {
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            if (!quoted && is_blank(c)) break;
            arg += c;
        }
        // Also reached with an empty arg, so "" on its own yields an empty argument.
        args.push_back(arg);
    }
    return args;
}
