// The page and movie classes against their declarations: every member of the host records lies
// where the registry puts it for compiled code, and every method, setter, constructor and
// destructor these classes declare is bound to an export of that name in the library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "helpers/declared_types_fixture.h"
#include "objects/browser/page_records.h"

namespace {

// offsetof needs the member to exist, so renaming one in a host record stops this test from
// compiling. The cast gives offsets the signed type that the sizes below are compared in as well.
#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

// Adds nothing of its own: the registry in types and the helpers for fields and names come from
// DeclaredTypes, and the class only gives these tests their suite name.
class PageRecords : public DeclaredTypes {};

TEST_F(PageRecords, HostRecordsMatchTheDeclaredLayout) {
    // A row holds the class, the member's index within that class, its name and its host offset.
    // The index starts at 0 for the members the class itself declares, so a member inserted in a
    // declaration shifts the numbers of all rows after it. Some indexes are left out, such as 1 to
    // 3 of native_window and 1 to 4 of native_flash.
    expect_fields({
        {TYPE_BROWSER, 0, "agent", AT(browser, agent)},
        {TYPE_BROWSER, 1, "url", AT(browser, url)},
        {TYPE_BROWSER, 2, "state", AT(browser, state)},
        {TYPE_BROWSER, 3, "status", AT(browser, status)},
        {TYPE_BROWSER, 4, "TAB", AT(browser, TAB)},
        {TYPE_BROWSER, 5, "TEXTURE_CACHE_ENTRY", AT(browser, TEXTURE_CACHE_ENTRY)},
        {TYPE_BROWSER, 6, "OLD_SIZE", AT(browser, OLD_SIZE)},
        {TYPE_BROWSER, 7, "HAS_FOCUS", AT(browser, HAS_FOCUS)},
        {TYPE_FLASH, 0, "filename", AT(flash, filename)},
        {TYPE_FLASH, 1, "installed_flash_version", AT(flash, installed_flash_version)},
        {TYPE_FLASH, 2, "is_transparent_available", AT(flash, is_transparent_available)},
        {TYPE_FLASH, 3, "is_flash_installed", AT(flash, is_flash_installed)},
        {TYPE_FLASH, 4, "state", AT(flash, state)},
        {TYPE_FLASH, 5, "volume", AT(flash, volume)},
        {TYPE_FLASH, 6, "G_HWNDFLASHPLAYERCONTROL", AT(flash, G_HWNDFLASHPLAYERCONTROL)},
        {TYPE_FLASH, 7, "TEXTURE_CACHE_ENTRY", AT(flash, TEXTURE_CACHE_ENTRY)},
        {TYPE_NATIVE_WINDOW, 0, "OLD_X", AT(native_window, OLD_X)},
        {TYPE_NATIVE_WINDOW, 4, "decorations", AT(native_window, decorations)},
        {TYPE_NATIVE_WINDOW, 5, "OLD_VISIBLE", AT(native_window, OLD_VISIBLE)},
        {TYPE_NATIVE_WINDOW, 6, "HWND", AT(native_window, HWND)},
        {TYPE_NATIVE_WINDOW, 7, "OLD_WNDPROC", AT(native_window, OLD_WNDPROC)},
        {TYPE_NATIVE_BROWSER, 0, "agent", AT(native_browser, agent)},
        {TYPE_NATIVE_BROWSER, 1, "url", AT(native_browser, url)},
        {TYPE_NATIVE_BROWSER, 2, "state", AT(native_browser, state)},
        {TYPE_NATIVE_BROWSER, 3, "status", AT(native_browser, status)},
        {TYPE_NATIVE_BROWSER, 4, "OLD_IE_WNDPROC", AT(native_browser, OLD_IE_WNDPROC)},
        {TYPE_NATIVE_BROWSER, 5, "TAB", AT(native_browser, TAB)},
        {TYPE_NATIVE_BROWSER, 6, "allow_touch", AT(native_browser, allow_touch)},
        {TYPE_NATIVE_BROWSER, 7, "allow_mouse", AT(native_browser, allow_mouse)},
        {TYPE_NATIVE_BROWSER, 8, "current_link", AT(native_browser, current_link)},
        {TYPE_NATIVE_BROWSER, 9, "margin_top", AT(native_browser, margin_top)},
        {TYPE_NATIVE_BROWSER, 10, "margin_bottom", AT(native_browser, margin_bottom)},
        {TYPE_NATIVE_BROWSER, 11, "use_gestures", AT(native_browser, use_gestures)},
        {TYPE_NATIVE_BROWSER, 12, "tip_visible", AT(native_browser, tip_visible)},
        {TYPE_NATIVE_BROWSER, 13, "tip_default_mode", AT(native_browser, tip_default_mode)},
        {TYPE_NATIVE_BROWSER, 14, "tip_size", AT(native_browser, tip_size)},
        {TYPE_NATIVE_BROWSER, 15, "tip_position", AT(native_browser, tip_position)},
        {TYPE_NATIVE_FLASH, 0, "filename", AT(native_flash, filename)},
        {TYPE_NATIVE_FLASH, 5, "volume", AT(native_flash, volume)},
        {TYPE_NATIVE_FLASH, 6, "cursor", AT(native_flash, cursor)},
    });
    // The sizes cover what the rows cannot: a member at the end that one side has and the other
    // lacks moves none of the listed offsets.
    const struct {
        int32_t id;
        size_t size;
    } sizes[] = {{TYPE_NATIVE_WINDOW, sizeof(native_window)},
                 {TYPE_BROWSER, sizeof(browser)},
                 {TYPE_FLASH, sizeof(flash)},
                 {TYPE_NATIVE_BROWSER, sizeof(native_browser)},
                 {TYPE_NATIVE_FLASH, sizeof(native_flash)}};
    for (const auto& s : sizes) EXPECT_EQ(types.size_of(s.id), static_cast<int64_t>(s.size)) << s.id;
}

// Every declared function of the four classes is bound, and the library exports each under the name
// compiled programs link against.
TEST_F(PageRecords, EveryDeclaredFunctionIsBoundToALibraryExport) {
    // Collected once, since each declared name is looked up in it.
    const std::set<std::string> bound = bound_names();
    // The number before a class name is its length, which keeps the owners apart: "__PZ7browser"
    // does not occur in a name ending in "__PZ14native_browser", although the word browser does.
    const std::vector<std::string> owners = {"__PZ7browser", "__PZ5flash", "__PZ14native_browser",
                                             "__PZ12native_flash"};
    // Counts the names that were really examined, because a filter that matched nothing would let
    // the loop pass without a single check.
    int checked = 0;
    for (const std::string& name : declared_names()) {
        bool ours = false;
        for (const std::string& owner : owners) {
            const size_t at = name.find(owner);
            // The owner must be the last part that a double underscore introduces.
            // "on_set_url__v__PZ7browser" has nothing behind it and counts. In a name shaped like
            // get_album_art__PZ6string__PZ6string the first type is the result and another "__"
            // follows, so a class found in that place does not make the function its own.
            ours = ours || (at != std::string::npos && name.find("__", at + owner.size()) == std::string::npos);
        }
        if (!ours) continue;
        ++checked;
        EXPECT_TRUE(bound.count(name)) << name << " is not bound";
        // The search covers the symbols visible to the whole running process, so a function that
        // is defined but not exported is not found.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name << " is not exported";
    }
    // These names are spelled out and so do not depend on what the registry lists: a constructor
    // that vanished from the declarations would drop out of the loop above, but not out of this
    // list. "_native_flash_drop" carries no owner part, so the loop cannot reach it at all.
    for (const char* name : {"C1__v__PZ7browser", "D1__v__PZ7browser", "C1__v__PZ14native_browser",
                             "D1__v__PZ14native_browser", "sF__v__PZ14native_browser", "cF__v__PZ14native_browser",
                             "C1__v__PZ5flash", "D1__v__PZ12native_flash", "on_set_url__v__PZ7browser",
                             "on_set_tip_position__v__PZ14native_browser", "on_set_cursor__v__PZ12native_flash",
                             "_native_flash_drop"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    // The four classes declare over a hundred functions between them.
    EXPECT_GT(checked, 100);
}

}  // namespace
