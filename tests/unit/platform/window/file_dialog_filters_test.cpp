// Filter texts of description and pattern lines turned into the dialog toolkit's filter entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/file_dialog.h"
#include "support/core/text_codecs.h"

namespace {

TEST(FileDialogFilters, LinePairsBecomeDescriptionsWithTheirPatterns) {
    using Filters = std::vector<std::u16string>;
    struct Case {
        const char16_t* text;
        Filters filters;
    } cases[] = {
        {u"Music\n*.mp3;*.ogg\nAll files\n*.*\n", {u"Music (*.mp3 *.ogg)", u"All files (*)"}},
        {u"Playlists\n*.m3u\n", {u"Playlists (*.m3u)"}},
        // The end of the text ends the last line: a missing final newline loses nothing.
        {u"Playlists\n*.m3u", {u"Playlists (*.m3u)"}},
        {u"Images\r\n*.png; *.jpg ;\r\n", {u"Images (*.png *.jpg)"}},
        {u"  Text  \n*.txt\n", {u"Text (*.txt)"}},
        {u"Anything\n\n", {u"Anything (*)"}},
        {u"Anything\n;;\n", {u"Anything (*)"}},
        {u"\n*.txt\n", {u"(*.txt)"}},
        // A description without its pattern line is dropped; empty trailing lines pair with nothing.
        {u"Music\n*.mp3\nOrphan\n", {u"Music (*.mp3)"}},
        {u"Music\n*.mp3\n\n", {u"Music (*.mp3)"}},
        {u"Orphan", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_dialog_filters(c.text), c.filters) << wide_to_utf8_string(c.text);
}

}  // namespace
