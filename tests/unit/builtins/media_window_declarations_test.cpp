// The declarations of the moving-picture, page and native-window classes: each class's own members
// lie where a record with those fields in declaration order puts them (so the records that will back
// them can mirror the declaration), second names select the right component, the state constants
// hold their values, every method mangles to the export name its native will carry, and nothing is
// bound to an export the library lacks.
#include <gtest/gtest.h>

#include <llvm/IR/Constants.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "builtins/class_declarations.h"
#include "builtins/browser_class_declarations.h"
#include "builtins/native_window_class_declarations.h"
#include "builtins/video_class_declarations.h"
#include "helpers/declared_types_fixture.h"
#include "objects/images/image_buffer_object.h"
#include "objects/visual/visual_records.h"
#include "support/values/string_utils.h"

namespace {

// Records with the declared fields, in declaration order, on the records of the built bases.
struct video_source_fields {
    image_buffer base;
    void* MEDIA;
    string* filename;
    int32_t state;
    float volume;
    bool looping;
};
struct webcam_source_fields {
    image_buffer base;
    void* MEDIA;
    int32_t index;
    int32_t state;
    float volume;
};
struct browser_fields {
    visobj_2d base;
    string* agent;
    string* url;
    int32_t state;
    string* status;
    void* TAB;
    void* TEXTURE_CACHE_ENTRY;
    vec2 OLD_SIZE;
    bool HAS_FOCUS;
};
struct flash_fields {
    visobj_2d base;
    string* filename;
    string* installed_flash_version;
    bool is_transparent_available;
    bool is_flash_installed;
    int32_t state;
    float volume;
    void* G_HWNDFLASHPLAYERCONTROL;
    void* TEXTURE_CACHE_ENTRY;
};
struct native_menu_item_fields {
    visobj_2d base;
    string* text;
    bool checked;
    bool disabled;
};
struct native_menu_fields {
    native_menu_item_fields base;
    int32_t options;
};
struct native_window_fields {
    visobj_2d base;
    int32_t OLD_X, OLD_Y, OLD_W, OLD_H;
    int32_t decorations;
    bool OLD_VISIBLE;
    int32_t HWND;
    void* OLD_WNDPROC;
};
struct native_browser_fields {
    native_window_fields base;
    string* agent;
    string* url;
    int32_t state;
    string* status;
    void* OLD_IE_WNDPROC;
    void* TAB;
    bool allow_touch;
    bool allow_mouse;
    int32_t current_link;
    int32_t margin_top;
    int32_t margin_bottom;
    bool use_gestures;
    bool tip_visible;
    int32_t tip_default_mode;
    vec2 tip_size;
    vec2 tip_position;
};
struct native_flash_fields {
    native_window_fields base;
    string* filename;
    string* installed_flash_version;
    bool is_transparent_available;
    bool is_flash_installed;
    int32_t state;
    float volume;
    bool cursor;
};
struct native_video_fields {
    native_window_fields base;
    string* filename;
    void* MEDIA;
    int32_t state;
    float volume;
    bool looping;
};
struct video_fields {
    visobj_2d base;
    string* filename;
    void* MEDIA;
    void* TEXTURE_CACHE_ENTRY;
    uint32_t VIDEO_FRAME_UPDATED;
    int32_t state;
    float volume;
    bool looping;
};
struct webcam_fields {
    visobj_2d base;
    int32_t index;
    void* MEDIA;
    void* TEXTURE_CACHE_ENTRY;
    uint32_t WEBCAM_FRAME_UPDATED;
    int32_t state;
    float volume;
};

struct Member {
    const char* name;
    int32_t type;
    int64_t offset;
};
struct ClassLayout {
    int32_t id;
    std::vector<Member> members;
    size_t size;
};

class MediaWindowDeclarations : public DeclaredTypes {
protected:
    // The class's own storage members, in order, with their types and offsets, and its size.
    void expect_layout(const ClassLayout& c) {
        const TypeRecord* record = types.type_record(c.id);
        ASSERT_NE(record, nullptr) << c.id;
        // Methods take no storage and follow the members in the record's list.
        const std::vector<MemberRecord*>& storage = record->members;
        ASSERT_GE(storage.size(), c.members.size()) << record->name;
        for (size_t i = 0; i < c.members.size(); ++i) {
            const Member& m = c.members[i];
            EXPECT_EQ(storage[i]->name, m.name) << record->name;
            EXPECT_EQ(storage[i]->type, m.type) << record->name << "." << m.name;
            EXPECT_EQ(types.field_offset(c.id, static_cast<int32_t>(i + 1)), m.offset) << record->name << "." << m.name;
        }
        EXPECT_EQ(types.size_of(c.id), static_cast<int64_t>(c.size)) << record->name;
    }
    int32_t constant(int32_t class_id, const std::string& name) {
        for (const ConstantRecord* k : types.type_record(class_id)->constants)
            if (k->name == name)
                if (auto* v = llvm::dyn_cast_or_null<llvm::ConstantInt>(k->value ? k->value->value : nullptr))
                    return static_cast<int32_t>(v->getSExtValue());
        return -1000;
    }
};

#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST_F(MediaWindowDeclarations, OwnMembersLieInDeclarationOrder) {
    const int32_t S = TYPE_STRING, P = TYPE_VOID_POINTER, I = TYPE_INT32, B = TYPE_BOOL, F = TYPE_REAL32,
                  U = TYPE_UINT32, V2 = TYPE_VEC2;
    const std::vector<ClassLayout> classes = {
        {TYPE_VIDEO_SOURCE,
         {{"MEDIA", P, AT(video_source_fields, MEDIA)},
          {"filename", S, AT(video_source_fields, filename)},
          {"state", I, AT(video_source_fields, state)},
          {"volume", F, AT(video_source_fields, volume)},
          {"looping", B, AT(video_source_fields, looping)}},
         sizeof(video_source_fields)},
        {TYPE_WEBCAM_SOURCE,
         {{"MEDIA", P, AT(webcam_source_fields, MEDIA)},
          {"index", I, AT(webcam_source_fields, index)},
          {"state", I, AT(webcam_source_fields, state)},
          {"volume", F, AT(webcam_source_fields, volume)}},
         sizeof(webcam_source_fields)},
        {TYPE_BROWSER,
         {{"agent", S, AT(browser_fields, agent)},
          {"url", S, AT(browser_fields, url)},
          {"state", I, AT(browser_fields, state)},
          {"status", S, AT(browser_fields, status)},
          {"TAB", P, AT(browser_fields, TAB)},
          {"TEXTURE_CACHE_ENTRY", P, AT(browser_fields, TEXTURE_CACHE_ENTRY)},
          {"OLD_SIZE", V2, AT(browser_fields, OLD_SIZE)},
          {"HAS_FOCUS", B, AT(browser_fields, HAS_FOCUS)}},
         sizeof(browser_fields)},
        {TYPE_FLASH,
         {{"filename", S, AT(flash_fields, filename)},
          {"installed_flash_version", S, AT(flash_fields, installed_flash_version)},
          {"is_transparent_available", B, AT(flash_fields, is_transparent_available)},
          {"is_flash_installed", B, AT(flash_fields, is_flash_installed)},
          {"state", I, AT(flash_fields, state)},
          {"volume", F, AT(flash_fields, volume)},
          {"G_HWNDFLASHPLAYERCONTROL", P, AT(flash_fields, G_HWNDFLASHPLAYERCONTROL)},
          {"TEXTURE_CACHE_ENTRY", P, AT(flash_fields, TEXTURE_CACHE_ENTRY)}},
         sizeof(flash_fields)},
        {TYPE_NATIVE_MENU_ITEM,
         {{"text", S, AT(native_menu_item_fields, text)},
          {"checked", B, AT(native_menu_item_fields, checked)},
          {"disabled", B, AT(native_menu_item_fields, disabled)}},
         sizeof(native_menu_item_fields)},
        {TYPE_NATIVE_MENU, {{"options", I, AT(native_menu_fields, options)}}, sizeof(native_menu_fields)},
        {TYPE_NATIVE_WINDOW,
         {{"OLD_X", I, AT(native_window_fields, OLD_X)},
          {"OLD_Y", I, AT(native_window_fields, OLD_Y)},
          {"OLD_W", I, AT(native_window_fields, OLD_W)},
          {"OLD_H", I, AT(native_window_fields, OLD_H)},
          {"decorations", I, AT(native_window_fields, decorations)},
          {"OLD_VISIBLE", B, AT(native_window_fields, OLD_VISIBLE)},
          {"HWND", I, AT(native_window_fields, HWND)},
          {"OLD_WNDPROC", P, AT(native_window_fields, OLD_WNDPROC)}},
         sizeof(native_window_fields)},
        {TYPE_NATIVE_BROWSER,
         {{"agent", S, AT(native_browser_fields, agent)},
          {"url", S, AT(native_browser_fields, url)},
          {"state", I, AT(native_browser_fields, state)},
          {"status", S, AT(native_browser_fields, status)},
          {"OLD_IE_WNDPROC", P, AT(native_browser_fields, OLD_IE_WNDPROC)},
          {"TAB", P, AT(native_browser_fields, TAB)},
          {"allow_touch", B, AT(native_browser_fields, allow_touch)},
          {"allow_mouse", B, AT(native_browser_fields, allow_mouse)},
          {"current_link", I, AT(native_browser_fields, current_link)},
          {"margin_top", I, AT(native_browser_fields, margin_top)},
          {"margin_bottom", I, AT(native_browser_fields, margin_bottom)},
          {"use_gestures", B, AT(native_browser_fields, use_gestures)},
          {"tip_visible", B, AT(native_browser_fields, tip_visible)},
          {"tip_default_mode", I, AT(native_browser_fields, tip_default_mode)},
          {"tip_size", V2, AT(native_browser_fields, tip_size)},
          {"tip_position", V2, AT(native_browser_fields, tip_position)}},
         sizeof(native_browser_fields)},
        {TYPE_NATIVE_FLASH,
         {{"filename", S, AT(native_flash_fields, filename)},
          {"installed_flash_version", S, AT(native_flash_fields, installed_flash_version)},
          {"is_transparent_available", B, AT(native_flash_fields, is_transparent_available)},
          {"is_flash_installed", B, AT(native_flash_fields, is_flash_installed)},
          {"state", I, AT(native_flash_fields, state)},
          {"volume", F, AT(native_flash_fields, volume)},
          {"cursor", B, AT(native_flash_fields, cursor)}},
         sizeof(native_flash_fields)},
        {TYPE_NATIVE_VIDEO,
         {{"filename", S, AT(native_video_fields, filename)},
          {"MEDIA", P, AT(native_video_fields, MEDIA)},
          {"state", I, AT(native_video_fields, state)},
          {"volume", F, AT(native_video_fields, volume)},
          {"looping", B, AT(native_video_fields, looping)}},
         sizeof(native_video_fields)},
        {TYPE_VIDEO,
         {{"filename", S, AT(video_fields, filename)},
          {"MEDIA", P, AT(video_fields, MEDIA)},
          {"TEXTURE_CACHE_ENTRY", P, AT(video_fields, TEXTURE_CACHE_ENTRY)},
          {"VIDEO_FRAME_UPDATED", U, AT(video_fields, VIDEO_FRAME_UPDATED)},
          {"state", I, AT(video_fields, state)},
          {"volume", F, AT(video_fields, volume)},
          {"looping", B, AT(video_fields, looping)}},
         sizeof(video_fields)},
        {TYPE_WEBCAM,
         {{"index", I, AT(webcam_fields, index)},
          {"MEDIA", P, AT(webcam_fields, MEDIA)},
          {"TEXTURE_CACHE_ENTRY", P, AT(webcam_fields, TEXTURE_CACHE_ENTRY)},
          {"WEBCAM_FRAME_UPDATED", U, AT(webcam_fields, WEBCAM_FRAME_UPDATED)},
          {"state", I, AT(webcam_fields, state)},
          {"volume", F, AT(webcam_fields, volume)}},
         sizeof(webcam_fields)},
    };
    for (const ClassLayout& c : classes) expect_layout(c);
}

TEST_F(MediaWindowDeclarations, SecondNamesAndStateConstants) {
    expect_aliases({
        {TYPE_NATIVE_BROWSER, "tip_width", {14, 0}},
        {TYPE_NATIVE_BROWSER, "tip_height", {14, 1}},
        {TYPE_NATIVE_BROWSER, "tip_x", {15, 0}},
        {TYPE_NATIVE_BROWSER, "tip_y", {15, 1}},
    });
    EXPECT_EQ(alias(TYPE_NATIVE_BROWSER, "tip_width")->type, TYPE_REAL32);
    for (int32_t id : {TYPE_VIDEO_SOURCE, TYPE_WEBCAM_SOURCE, TYPE_FLASH, TYPE_NATIVE_FLASH, TYPE_NATIVE_VIDEO,
                       TYPE_VIDEO, TYPE_WEBCAM}) {
        EXPECT_EQ(constant(id, "playing"), 1) << id;
        EXPECT_EQ(constant(id, "stopped"), 2) << id;
        EXPECT_EQ(types.type_record(id)->constants.size(), 2u) << id;
    }
    for (int32_t id : {TYPE_BROWSER, TYPE_NATIVE_MENU_ITEM, TYPE_NATIVE_MENU, TYPE_NATIVE_WINDOW, TYPE_NATIVE_BROWSER})
        EXPECT_TRUE(types.type_record(id)->constants.empty()) << id;
    // The hidden base keeps its upper-case name; its derived classes are named by scripts.
    EXPECT_EQ(types.type_record(TYPE_NATIVE_WINDOW)->name, "NATIVE_WINDOW");
    EXPECT_EQ(types.type_record(TYPE_NATIVE_VIDEO)->base->id, TYPE_NATIVE_WINDOW);
}

TEST_F(MediaWindowDeclarations, MethodsMangleToTheirExportsAndAreBound) {
    const std::set<std::string> declared = declared_names();
    const std::set<std::string> bound = bound_names();
    for (const char* name : {
             "stop__v__PZ7browserii", "key_press__v__PZ7browserii", "can_navigate_back__b__PZ7browser",
             "mouse_move__v__PZ7browseriii", "set_var__v__PZ5flashPZ6stringPZ6string",
             "call_actionscript__PZ6string__PZ5flashPZ6string", "tell__j__PZ5flash",
             "key_press__v__PZ14native_browserii", "key_press__v__PZ14native_browseri",
             "active_element_position__Z4vec2__PZ14native_browserii", "links__PA_PZ6string__PZ14native_browser",
             "has_scroll_bars__v__PZ14native_browserb", "stop__v__PZ14native_browser",
             "put_vars__v__PZ12native_flashPZ6string", "length__j__PZ12video_source",
             "seek__v__PZ12video_sourcej", "play__v__PZ13webcam_source", "rewind__v__PZ12native_video",
             "seek__v__PZ5videoj", "stop__v__PZ6webcam",
         }) {
        EXPECT_TRUE(declared.count(name)) << name;
        EXPECT_TRUE(bound.count(name)) << name;
    }
    // The menu classes and the window base declare members only.
    EXPECT_EQ(types.type_record(TYPE_NATIVE_MENU_ITEM)->members.size(), 3u);
    EXPECT_EQ(types.type_record(TYPE_NATIVE_MENU)->members.size(), 1u);
    EXPECT_EQ(types.type_record(TYPE_NATIVE_WINDOW)->members.size(), 8u);
}

TEST_F(MediaWindowDeclarations, DeclaringAgainReturnsTheKeptRecords) {
    const size_t before = types.records().size();
    std::vector<ClassDeclaration> all = video_class_declarations();
    for (const ClassDeclaration& d : browser_class_declarations()) all.push_back(d);
    for (const ClassDeclaration& d : native_window_class_declarations()) all.push_back(d);
    for (const ClassDeclaration& d : all) {
        const ClassDeclaration* kept = find_class_declaration(d.name);
        ASSERT_NE(kept, nullptr) << d.name;
        EXPECT_EQ(declare_class(types, *kept), types.type_record(d.id)) << d.name;
    }
    EXPECT_EQ(types.records().size(), before) << "nothing declared twice";
}

}  // namespace
