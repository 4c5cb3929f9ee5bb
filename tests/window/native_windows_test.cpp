// Native child windows over the program's window: each frame places a native window object's child
// at the object's screen bounds (and an unchanged placement makes no window call), input over a
// child reaches the main window in its own coordinates, and a pop-up menu built from scene objects,
// driven by input sent to the menus, posts on_mouse_click on the chosen item and then reads as not
// visible.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpers/captured_pixels.h"
#include "helpers/layer_fixture.h"
#include "helpers/video_fixtures.h"
#include "host/startup/frame_loop.h"
#include "objects/images/image_source_object.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/nativewin/native_window_capture.h"
#include "objects/nativewin/native_window_object.h"
#include "objects/system/window_object.h"
#include "objects/visual/visual_objects.h"
#include "platform/posix/window/native_children_qt.h"
#include "platform/window/native_children.h"
#include "platform/window/window_manager.h"
#include "program_window.h"
#include "support/core/layers.h"
#include "window_test_desktop.h"

namespace {

// The installed operations, with the placement calls counted on the way through.
NativeChildOps g_real{};
// The operations are plain function pointers, which can't carry state, so the counts live in
// globals. SetUp zeroes them, or one test's calls would show up in the next.
int g_moves = 0, g_shows = 0;
// Counts, then forwards, so the child really moves and its geometry can be checked. It has to go
// through g_real: the installed table holds this very function, and calling that would recurse.
void counting_move(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h) {
    ++g_moves;
    g_real.move(handle, x, y, w, h);
}
void counting_show(int32_t handle, bool visible) {
    ++g_shows;
    g_real.show(handle, visible);
}

// Filled by the two handlers below when the layer dispatches its events, in the order they run.
std::vector<object*> g_clicked;
std::vector<int32_t> g_keys;
// The parameters after self must match the three TYPE_INT32 given to add_method. nw_key_down is
// registered as a global, so it takes no self.
extern "C" void nw_mouse_click(object* self, int32_t, int32_t, int32_t) { g_clicked.push_back(self); }
extern "C" void nw_key_down(int32_t key, int32_t) { g_keys.push_back(key); }

// Fixture with a program window of 160 by 120 and the counting operations installed. Tests add
// objects with make_native_window, or push a movie to the list themselves, and let frame() do the
// placing.
class NativeWindows : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_moves = g_shows = 0;
        g_clicked.clear();
        g_keys.clear();
        // A skip leaves SetUp here but TearDown still runs, so TearDown has to cope with a g_real
        // that was never filled.
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        ASSERT_NE(native_child_ops(), nullptr) << "the toolkit installs the child operations when it loads";
        // Must be copied before the counted table goes in. The copy starts from the full table, so
        // operations other than move and show go straight to the real ones.
        g_real = *native_child_ops();
        NativeChildOps counted = g_real;
        counted.move = counting_move;
        counted.show = counting_show;
        set_native_child_ops(counted);
        set_native_window_hooks(native_window_placement_hooks());
        install_visual_object_hooks();
        layers()->add(layer);
        window = reinterpret_cast<WINDOW*>(make_object(TYPE_WINDOW, nullptr, sizeof(WINDOW)));
        C1__v__PZ6WINDOW(window);
        layer->tree_add(nullptr, &window->base);
        window->size = {160, 120};
        window->position = {40, 40};
        open_program_window(window, &opengl_flag);
    }

    // Objects are destroyed first, while the child operations and the program window they were
    // used with are still in place; the window closes after that.
    void TearDown() override {
        for (native_video* m : movies) D1__v__PZ12native_video(m);
        for (native_window* w : windows) D1__v__PZ13NATIVE_WINDOW(w);
        // create is null if no test has got past the skip yet. Putting the real table back matters
        // for the next SetUp: it would otherwise copy counting_move into g_real.move, and that
        // function would then call itself without end.
        if (g_real.create) set_native_child_ops(g_real);
        close_program_window();
        layers()->remove_all();
        LayerFixture::TearDown();
    }

    // Builds the object by hand, gives it a child window and registers it for TearDown. The type
    // is written again once the constructor has run.
    native_window* make_native_window(float x, float y, float w, float h) {
        auto* n = reinterpret_cast<native_window*>(make_object(TYPE_NATIVE_WINDOW, nullptr, sizeof(native_window)));
        C1__v__PZ13NATIVE_WINDOW(n);
        n->base.base.base.type = TYPE_NATIVE_WINDOW;
        n->base.position = {x, y};
        n->base.size = {w, h};
        // Made at 160 by 100 whatever w and h are, so a child that later has the object's size got
        // it from a frame's placement.
        n->HWND = native_child_ops()->create(160, 100);
        layer->tree_add(nullptr, &n->base.base.base);
        windows.push_back(n);
        return n;
    }

    // One program frame, then a spell of event handling, so that the window changes the frame
    // asked for have taken effect before a test looks at them.
    void frame() {
        run_window_frame();
        process_events_for(30);
    }

    WINDOW* window = nullptr;
    // A member, so the address given to open_program_window stays valid until TearDown closes the
    // window.
    uint8_t opengl_flag = 0;
    std::vector<native_window*> windows;
    std::vector<native_video*> movies;
};

TEST_F(NativeWindows, TheChildFollowsItsObjectsScreenBoundsAndAnUnchangedPlacementMakesNoCall) {
    native_window* n = make_native_window(20, 10, 48, 30);
    ASSERT_NE(n->HWND, 0);
    QWindow* child = native_child_window(n->HWND);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isVisible()) << "made hidden";

    frame();
    // A child's geometry is relative to its parent, so the main window's own place at 40, 40 on
    // the desktop does not enter into it.
    EXPECT_EQ(child->geometry(), QRect(20, 10, 48, 30));
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(g_moves, 1);
    EXPECT_EQ(g_shows, 1);

    frame();
    frame();
    EXPECT_EQ(g_moves, 1) << "unchanged bounds make no call";
    EXPECT_EQ(g_shows, 1);

    // Position and size change together but cost one call, because move carries all four numbers:
    // the count goes from 1 to 2.
    n->base.position = {30, 16};
    n->base.size = {20, 24};
    frame();
    EXPECT_EQ(child->geometry(), QRect(30, 16, 20, 24));
    EXPECT_EQ(g_moves, 2);
    EXPECT_EQ(g_shows, 1) << "still shown: no call";

    // Hiding goes through show with false, so it raises g_shows to 2, while the bounds stay as
    // they were and g_moves does not change.
    n->base.base.visible = false;
    frame();
    EXPECT_FALSE(child->isVisible()) << "a window no longer drawn is hidden";
    EXPECT_EQ(g_shows, 2);
    EXPECT_EQ(g_moves, 2);
}

// An image source captures what the child window shows: its whole client area, or a rectangle of
// it; an object without a child window gives no picture.
TEST_F(NativeWindows, AnImageSourceCapturesTheChildWindow) {
    native_window* n = make_native_window(20, 10, 48, 30);
    frame();
    // The child's left half red, its right half blue.
    std::vector<uint8_t> rgba(48 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 48; ++x) {
            // Rows follow each other from the top, four bytes to a pixel: pixel 40, 15 starts at
            // byte (15 * 48 + 40) * 4 = 3040. Column 23 is the last red one, 24 the first blue.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 48 + static_cast<size_t>(x)) * 4];
            p[0] = x < 24 ? 255 : 0, p[1] = 0, p[2] = x < 24 ? 0 : 255, p[3] = 255;
        }
    native_child_ops()->show_picture(n->HWND, 48, 30, rgba.data());
    frame();
    frame();

    auto* shot = reinterpret_cast<image_source*>(make_object(TYPE_IMAGE_SOURCE, nullptr, sizeof(image_source)));
    C1__v__PZ12image_source(shot);
    auto pixel = [&](int x, int y) { return captured_rgb(shot, x, y); };
    ASSERT_TRUE(from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOW(shot, n));
    ASSERT_NE(shot->base.IMAGE_OUT, nullptr);
    EXPECT_EQ(shot->base.IMAGE_OUT->width, 48);
    EXPECT_EQ(shot->base.IMAGE_OUT->height, 30);
    EXPECT_EQ(pixel(5, 15), 0xFF0000u);
    EXPECT_EQ(pixel(40, 15), 0x0000FFu);

    // The rectangle is x 30, y 5, 10 wide and 8 high, so pixel 0, 0 of the new picture is the
    // child's 30, 5, right of the colour change at 24.
    ASSERT_TRUE(from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOWiiii(shot, n, 30, 5, 10, 8));
    EXPECT_EQ(shot->base.IMAGE_OUT->width, 10);
    EXPECT_EQ(shot->base.IMAGE_OUT->height, 8);
    EXPECT_EQ(pixel(0, 0), 0x0000FFu) << "the rectangle's origin lies in the blue half";

    // The handle is set aside and put back, so that TearDown destroys the object with its real
    // child window and not with 0.
    const int32_t handle = n->HWND;
    n->HWND = 0;
    EXPECT_FALSE(from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOW(shot, n));
    EXPECT_EQ(shot->base.IMAGE_OUT, nullptr) << "the earlier picture is dropped";
    n->HWND = handle;
    // The fixture keeps no list of image sources, so the test destroys its own.
    D1__v__PZ12image_source(shot);
}

TEST_F(NativeWindows, InputOverTheChildReachesTheMainWindowInItsCoordinates) {
    add_global("on_key_down", reinterpret_cast<void*>(&nw_key_down), {TYPE_INT32, TYPE_INT32});
    native_window* n = make_native_window(20, 10, 48, 30);
    frame();
    QWindow* child = native_child_window(n->HWND);
    ASSERT_NE(child, nullptr);
    WindowManager* manager = main_window();
    ASSERT_NE(manager, nullptr);

    // Sends the events straight to the child, with no real pointer involved. The release reports
    // no buttons held, since Qt gives the state after the event.
    auto click = [&](QPointF local, const QPointingDevice* device) {
        const QPointF global = child->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, device);
        QCoreApplication::sendEvent(child, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, device);
        QCoreApplication::sendEvent(child, &release);
    };
    // The child lies at 20, 10, so its point 5, 6 is 25, 16 in the main window.
    click(QPointF(5, 6), QPointingDevice::primaryPointingDevice());
    EXPECT_EQ(manager->pointer_x, 25);
    EXPECT_EQ(manager->pointer_y, 16);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, 'a', 0, QStringLiteral("a"));
    QCoreApplication::sendEvent(child, &key);
    // The key handler runs from the layer's event queue, so g_keys is filled here. It gets 97, the
    // code of a small a, and not Qt::Key_A, which is 65.
    layer->dispatch_events();
    EXPECT_EQ(g_keys, std::vector<int32_t>{97});

    // Mouse input made from touch is dropped, for the child too, while the main window ignores it.
    QPointingDevice touch(QStringLiteral("test touch screen"), 7, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    // The same click is sent twice with only this flag changed. Dropped, it leaves the pointer at
    // 25; passed on, it gives 30 + 20 = 50 and 20 + 10 = 30.
    manager->ignore_touch_generated = true;
    click(QPointF(30, 20), &touch);
    EXPECT_EQ(manager->pointer_x, 25) << "dropped";
    manager->ignore_touch_generated = false;
    click(QPointF(30, 20), &touch);
    EXPECT_EQ(manager->pointer_x, 50) << "passed on when not ignored";
    EXPECT_EQ(manager->pointer_y, 30);
}

TEST_F(NativeWindows, AMovieShowsInItsChildWindowWhereItsObjectIsAndClicksOverItReachTheMainWindow) {
    const std::string file = videotest::movie_path(videotest::Movie::Mp4, false);
    ASSERT_FALSE(file.empty()) << "ffmpeg could not make the movie";
    auto* movie = reinterpret_cast<native_video*>(make_object(TYPE_NATIVE_VIDEO, nullptr, sizeof(native_video)));
    C1__v__PZ12native_video(movie);
    movie->base.base.base.base.type = TYPE_NATIVE_VIDEO;
    movie->base.base.position = {24, 12};
    layer->tree_add(nullptr, &movie->base.base.base.base);
    // Listed before the file is opened, so TearDown destroys the movie even if an assertion below
    // ends the test early.
    movies.push_back(movie);
    movie->filename = string_from_std_string(file);
    // Writing the member runs nothing by itself; this handler opens the player and makes the child
    // window. The test sets no size, so the one checked below comes from the movie.
    on_set_filename__v__PZ12native_video(movie);
    ASSERT_NE(movie->MEDIA, nullptr);
    ASSERT_NE(movie->base.HWND, 0);
    EXPECT_EQ(movie->base.base.native.x, videotest::kWidth);
    EXPECT_EQ(movie->base.base.size.y, videotest::kHeight) << "the size follows the movie";
    QWindow* child = native_child_window(movie->base.HWND);
    ASSERT_NE(child, nullptr);

    play__v__PZ12native_video(movie);
    frame();
    EXPECT_EQ(child->geometry(), QRect(24, 12, videotest::kWidth, videotest::kHeight));
    EXPECT_TRUE(child->isVisible());
    // Taken after the first frame instead of expecting fixed numbers, so only calls made by the
    // next two frames count.
    const int moves = g_moves, shows = g_shows;
    frame();
    frame();
    EXPECT_EQ(g_moves, moves) << "unchanged bounds make no window call";
    EXPECT_EQ(g_shows, shows);

    // The picture reaches the screen inside the main window: green above, red (first second) or
    // blue (second second) below.
    auto is = [](uint32_t rgb, const char* colour) {
        return videotest::near({int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)}, colour);
    };
    bool shown = false;
    // How many frames pass before the first picture shows is not fixed, so this looks again after
    // each one, up to 50, and stops at the first match.
    for (int i = 0; i < 50 && !shown; ++i) {
        frame();
        // Points of the movie with the child's origin added: 32, 40 in the movie is 56, 52 in the
        // main window. Either colour will do, as the moment of playback is not known.
        const uint32_t below = shown_rgb_at(24 + 32, 12 + 40);
        shown = is(shown_rgb_at(24 + 32, 12 + 8), "green") && (is(below, "red") || is(below, "blue"));
    }
    EXPECT_TRUE(shown) << std::hex << shown_rgb_at(24 + 32, 12 + 8) << " " << shown_rgb_at(24 + 32, 12 + 40);

    const QPointF local(10, 20), global = child->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &press);
    EXPECT_EQ(main_window()->pointer_x, 34);
    EXPECT_EQ(main_window()->pointer_y, 32);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &release);

    // A new file closes the player and its window; a file no player takes leaves none.
    const int32_t old_window = movie->base.HWND;
    // The old handle was saved above because HWND reads 0 after this change; looking it up shows
    // that the window itself is gone too.
    movie->filename = string_from_std_string("clip.mpg");
    on_set_filename__v__PZ12native_video(movie);
    EXPECT_EQ(movie->MEDIA, nullptr);
    EXPECT_EQ(movie->base.HWND, 0);
    EXPECT_EQ(native_child_window(old_window), nullptr);
}

// Steps through the open menus with input sent to them, one step per timer turn; each step answers
// whether it could act yet (a menu that is not open yet waits for the next turn).
void drive_menus(std::vector<std::function<bool()>> steps) {
    // Must be called before the menu is shown: show() returns only once the menu has closed, so
    // the steps run from timer turns while it is open. The timer is on the heap because it
    // outlives this call.
    auto* timer = new QTimer;
    auto remaining = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
    QObject::connect(timer, &QTimer::timeout, [timer, remaining] {
        if (remaining->empty()) {
            // The timer is still emitting the signal that runs this code, so it can't be deleted
            // on the spot.
            timer->deleteLater();
            return;
        }
        // A step that answers false stays at the front and is tried again next turn, so later
        // steps never overtake it.
        if (remaining->front()()) remaining->erase(remaining->begin());
    });
    timer->start(20);
}

// The active popup is the one opened last, so with a submenu open this gives the submenu. Null if
// no menu is open.
QMenu* open_menu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void press(QWidget* target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
}

// Compares the whole text and returns the first match, or null, which callers take as not there
// yet.
QAction* action_named(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
}

class NativeMenus : public NativeWindows {
protected:
    // The object takes the id of klass as its type, so a click on it reaches the on_mouse_click
    // added to that class.
    native_menu_item* item(object* parent, const char* text, TypeRecord* klass) {
        auto* i = reinterpret_cast<native_menu_item*>(make_object(klass->id, nullptr, sizeof(native_menu)));
        C1__v__PZ16native_menu_item(i);
        i->base.base.base.type = klass->id;
        i->text = string_from_std_string(text);
        layer->tree_add(parent, &i->base.base.base);
        return i;
    }
    // A top menu has no text; for a menu inside another, the text names its entry in the outer
    // one.
    native_menu* menu(object* parent, const char* text) {
        auto* m = reinterpret_cast<native_menu*>(make_object(TYPE_NATIVE_MENU, nullptr, sizeof(native_menu)));
        C1__v__PZ11native_menu(m);
        m->base.base.base.base.type = TYPE_NATIVE_MENU;
        m->base.text = text ? string_from_std_string(text) : nullptr;
        layer->tree_add(parent, &m->base.base.base.base);
        return m;
    }
    // The member is written first and the handler called by hand. The call lasts as long as the
    // menu is open, so checks placed after it see the closed menu.
    void show(native_menu* m) {
        m->base.base.base.visible = true;
        on_set_visible__v__PZ6visobj(&m->base.base.base);
    }
};

TEST_F(NativeMenus, ChoosingAnEntryOfASubmenuClicksThatItemAndTheMenuEndsHidden) {
    TypeRecord* entry = make_class("menu_entry", TYPE_NATIVE_MENU_ITEM);
    add_method(entry, "on_mouse_click", reinterpret_cast<void*>(&nw_mouse_click), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    native_menu* top = menu(nullptr, nullptr);
    top->base.base.position = {30, 100};
    native_menu_item* one = item(&top->base.base.base.base, "One", entry);
    // A child that is no menu item is skipped and takes no place.
    auto* other = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
    C1__v__PZ9visobj_2d(other);
    other->base.base.type = TYPE_VISOBJ_2D;
    layer->tree_add(&top->base.base.base.base, &other->base.base);
    native_menu* more = menu(&top->base.base.base.base, "More");
    more->base.checked = true;
    native_menu_item* two = item(&more->base.base.base.base, "Two", entry);
    two->disabled = true;
    native_menu_item* three = item(&more->base.base.base.base, "Three", entry);
    (void)one;

    std::vector<QString> top_texts;
    // Both start as the opposite of what is expected, so a step that never got to read them fails
    // the test.
    bool more_checked = false, two_enabled = true;
    drive_menus({
        [&] {
            QMenu* m = open_menu();
            if (!m) return false;
            for (QAction* a : m->actions()) top_texts.push_back(a->text());
            if (QAction* a = action_named(m, "More")) {
                more_checked = a->isChecked();
                // The Right key opens the submenu of the active entry, so "More" has to be made
                // active first.
                m->setActiveAction(a);
                press(m, Qt::Key_Right);
            }
            return true;
        },
        [&] {
            QMenu* m = open_menu();
            // The top menu has no "Three", so this step waits until the submenu is the open one.
            QAction* a = m ? action_named(m, "Three") : nullptr;
            if (!a) return false;
            if (QAction* t = action_named(m, "Two")) two_enabled = t->isEnabled();
            m->setActiveAction(a);
            press(m, Qt::Key_Return);
            return true;
        },
    });
    show(top);

    // Three children were added, but the visobj_2d between the two entries gives no action.
    EXPECT_EQ(top_texts, (std::vector<QString>{"One", "More"}));
    EXPECT_TRUE(more_checked) << "the submenu carries the inner menu's checked";
    EXPECT_FALSE(two_enabled) << "a disabled item is greyed";
    EXPECT_FALSE(top->base.base.base.visible) << "visible reads false once the menu closed";
    // Choosing an entry only posts the click; the handler runs here, and g_clicked is empty until
    // then.
    layer->dispatch_events();
    EXPECT_EQ(g_clicked, std::vector<object*>{&three->base.base.base}) << "the entry chosen, not the submenu";
}

TEST_F(NativeMenus, DismissingTheMenuOrAnEmptyMenuPostsNothing) {
    TypeRecord* entry = make_class("menu_entry", TYPE_NATIVE_MENU_ITEM);
    add_method(entry, "on_mouse_click", reinterpret_cast<void*>(&nw_mouse_click), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    native_menu* top = menu(nullptr, nullptr);
    top->base.base.position = {30, 100};
    item(&top->base.base.base.base, "One", entry);
    drive_menus({[&] {
        QMenu* m = open_menu();
        if (!m) return false;
        press(m, Qt::Key_Escape);
        return true;
    }});
    show(top);
    EXPECT_FALSE(top->base.base.base.visible);

    // No steps are set up for this one, so show() has to come back without any input.
    native_menu* empty = menu(nullptr, nullptr);
    show(empty);
    EXPECT_FALSE(empty->base.base.base.visible) << "an empty menu closes at once";
    // One dispatch covers both menus: a click posted by either would land in g_clicked.
    layer->dispatch_events();
    EXPECT_TRUE(g_clicked.empty());
}

}  // namespace
