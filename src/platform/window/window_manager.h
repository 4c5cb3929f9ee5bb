// WindowManager: the program's one main window, its pointer, button, modifier and key state, and
// the translation of what happens to the window into the broadcasts of platform/window/window_broadcasts.h.
//
// The class is split in two: the state and the input translation (window_input.cpp) need no
// toolkit and work on a window object without native window, which is how tests drive them; the
// native window (a Qt window with an OpenGL context, window_qt.cpp) is made by create_native and
// answers the geometry, show/hide and cursor operations. Without native window those operations
// only update the stored state and answer 0.
//
// Invariants: the pointer flags hold only the bits listed below; every pointer broadcast carries
// them masked with kPointerFlagsMask, every key broadcast masked with kKeyFlagsMask; the pressed-key
// table has one byte per key code 0..375. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_frame.h"

class GlSurface;
class QWindow;
class TouchManager;
struct TouchPoint;

// Pointer flags.
constexpr uint32_t kFlagLeftButton = 0x1, kFlagMiddleButton = 0x2, kFlagRightButton = 0x4;
constexpr uint32_t kFlagShift = 0x8, kFlagLeftCtrl = 0x20, kFlagRightCtrl = 0x40;
constexpr uint32_t kFlagLeftAlt = 0x80, kFlagRightAlt = 0x100;
constexpr uint32_t kFlagNumLock = 0x800, kFlagCapsLock = 0x1000, kFlagScrollLock = 0x2000;
constexpr uint32_t kPointerFlagsMask = 0xFF07EF;
constexpr uint32_t kKeyFlagsMask = 0xFF3FEF;

// Where a pointer event came from: the mouse, or a mouse event the system made from pen or touch
// input.
enum class PointerSource { MOUSE, PEN, TOUCH };

// Window states as WINDOW.state keeps them.
enum WindowState : int32_t { STATE_NORMAL = 0, STATE_MINIMIZED = 1, STATE_MAXIMIZED = 2, STATE_FULLSCREEN = 3 };

// Window types as WINDOW.type gives them.
enum WindowType : int32_t { WINDOW_REGULAR = 0, WINDOW_UTILITY = 1, WINDOW_OWN_FRAME = 2 };

// What the native window is made with (read once, at creation).
struct WindowOptions {
    int32_t type = WINDOW_REGULAR;
    bool frameless = false;
    bool transparent = false;
    bool stay_on_top = false;
    bool fullscreen = false;
    bool vsync = false;
    bool fsaa = false;
};

class WindowManager {
public:
    static constexpr int kKeyCount = 376;

    // A window of the type without native window, titled "Quorel Viewer", bands unset.
    explicit WindowManager(int32_t type);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // ---- Native window (window_qt.cpp) ----

    // Makes the toolkit window with its OpenGL context (the context is created, not yet current)
    // and takes fullscreen, vsync and fsaa from the options. False with the reason when no window
    // or no GL context can be made; the object then stays without native window.
    bool create_native(const WindowOptions& options, std::string* error);
    bool has_native() const { return native_ != nullptr; }
    // The surface the OpenGL renderer draws into; null without native window.
    GlSurface* gl_surface();
    // The toolkit window (the toolkit's own code only); null without native window.
    QWindow* toolkit_window();
    // Window pixels per system unit of the screen the window is on (1 without native window).
    float device_pixel_ratio() const;
    // Whether the window is the application's active window.
    bool is_foreground() const;

    int32_t set_title(const std::u16string& title);
    // Store into the client rectangle and re-place the window (platform/window/window_frame.h); 0.
    int32_t set_client_size(int32_t width, int32_t height);
    int32_t set_client_position(int32_t x, int32_t y);
    // Store a band of the own frame; 0.
    int32_t set_caption_band(int32_t min, int32_t max);
    int32_t set_top_border(int32_t min, int32_t max);
    int32_t set_bottom_border(int32_t min, int32_t max);
    int32_t set_left_border(int32_t min, int32_t max);
    int32_t set_right_border(int32_t min, int32_t max);
    int32_t set_minimum_size(int32_t width, int32_t height);
    // Stores the margins when they differ from the stored ones; there is no glass to extend on this
    // platform, so nothing else happens. True when they changed.
    bool set_glass_margins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The frame widths on each side: window frame geometry minus client geometry.
    FrameExtents frame_extents() const;
    // Back to the normal geometry when maximized, minimized or full screen; nothing otherwise.
    void restore_window();
    // Raises and activates the window (take) or gives up the keyboard focus (not take).
    void set_focus(bool take);
    void to_front();
    void show();
    void show_fullscreen();
    void show_minimized();
    void show_maximized();
    void hide();
    void lower();
    void activate();
    // 0 hides the cursor, 1 arrow, 2 wait, 3 size-all, 4 hand: 0; any other code -1, nothing changed.
    // The cursor is the window's own: it shows again wherever the pointer leaves the window.
    int32_t set_cursor(int32_t code);
    // Hides the cursor over the window or shows it again in its last shape.
    void show_cursor(bool show);
    // Grab and release the pointer for the window; 0.
    int32_t capture_mouse();
    int32_t release_mouse();
    // The own frame: a left press at the client point starts a system move or resize when the point
    // lies in the caption or a band and no object takes the press there (a button drawn in the
    // caption is pressed, not dragged). True when one was started.
    bool start_frame_drag(int32_t x, int32_t y);
    // What start_frame_drag decides, without native window: the part of the frame the press at the
    // client point (window pixels) starts to drag, or FRAME_CLIENT when it drags nothing.
    FrameHit frame_drag_part(int32_t x, int32_t y) const;
    // Starts (again) the 400 ms timer whose end is a dwell of the resting pointer.
    void restart_hover_timer();
    void stop_hover_timer();

    // ---- Input translation (window_input.cpp) ----

    // The pointer at window position (x, y) (toolkit units): pointer position in scene units; the
    // enter broadcast when it was outside; the hover timer; the hover broadcast.
    void pointer_moved(float x, float y, PointerSource source);
    // A button (kFlag*Button) pressed at (x, y): down and click broadcasts, plus double click.
    void button_pressed(uint32_t button, float x, float y, bool double_click, PointerSource source);
    // A button released: its bit cleared, the up broadcast at the stored position.
    void button_released(uint32_t button, PointerSource source);
    // Wheel turns in Windows units (120 a notch, positive away from the user, right).
    void wheel(int32_t vertical, int32_t horizontal, PointerSource source);
    // The pointer left the window.
    void pointer_left();
    // The pointer rested over the window.
    void hover_elapsed();
    // A pen on the tablet: down, move and up broadcasts at the window position.
    void pen_event(int kind, float x, float y, float pressure);
    // A key pressed or released, as a Windows virtual key (extended: right-hand Ctrl and Alt).
    void virtual_key_down(int32_t vk, bool extended);
    void virtual_key_up(int32_t vk, bool extended);
    // A typed character (UTF-16 unit).
    void character(int32_t unit);
    // A Windows application command: key down then key up of its key code.
    void app_command(int32_t command);
    // A key code pressed (table, modifier and lock bits, key-down broadcast) or released.
    void key_down(int32_t key);
    void key_up(int32_t key);
    // Window happenings reported by the native window.
    void resized(int32_t width, int32_t height);
    void moved(int32_t x, int32_t y);
    void activation_changed(bool active);
    void state_changed(int32_t state);
    // The window is closing: the runtime's quit (on_quit delivered in every layer at once, then the
    // event loop ends).
    void closing();
    // The screens or their available areas changed: the program's SYSTEM reads its desktop and work
    // area again, then on_display_change goes to every layer.
    void display_changed();
    // The mounted volumes (root paths ending in "/") went from before to after: "%s mounted." and
    // on_drive_mount for each new one, "%s unmounted." and on_drive_unmount for each gone one.
    void volumes_changed(const std::vector<std::string>& before, const std::vector<std::string>& after);
    // The toolkit's touch points of one event: handed to the attached touch driver. True when the
    // driver consumed them; false without driver (the toolkit then makes mouse input of them).
    bool touch_points(const TouchPoint* points, size_t count);
    // A gesture the toolkit recognised (see TouchManager::handle_gesture): handed to the attached
    // touch driver; false without driver.
    bool touch_gesture(int32_t code, int32_t x, int32_t y);
    // Whether a mouse event of this source is dropped (pen- or touch-made while ignored).
    bool is_synthesised_mouse(PointerSource source) const;
    // Whether the system may start its own handling of newly inserted media while the window runs.
    // Nothing on this platform starts such handling; the flag is kept for whoever asks.
    void set_allow_auto_play(bool allow) { allow_auto_play = allow; }

    // ---- Drag and drop (the format query in window_drop_query.cpp, the toolkit side in
    // window_drag_qt.cpp) ----

    // Whether an object under the client point (or, without one, the program's global function)
    // accepts a drop of the format with the contents: the first running layer, top-most object
    // first, whose object has a method drop_format_supported(its class, drag_n_drop_helper) answers
    // through the helper's `supported`; without such a method the layer's global function of that
    // name answers. False when no layer answers.
    bool drop_format_supported(int32_t x, int32_t y, const std::string& format, const std::string& contents);
    // The first offered format name that drop_format_supported accepts; "" when none is, after the
    // INFO line "Unsupported drop formats:" followed by ",name" for every offered name.
    std::string choose_drop_format(int32_t x, int32_t y, const std::vector<std::string>& formats,
                                   const std::string& contents);
    // What to show under a drag of the format at the point: the helper's drop_text after the
    // script method (or global function) drop_text answered, as for drop_format_supported; "".
    std::string drop_text(int32_t x, int32_t y, const std::string& format);
    // An incoming drag at the client point with the offered format names, the dragged text and the
    // drag's buttons (pointer flags). True when a format was chosen (the drag is accepted): enter
    // and move give the drag broadcasts, drop gives on_drop with the chosen format and the text.
    bool drag_entered(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text,
                      int32_t buttons);
    bool drag_moved(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text,
                    int32_t buttons);
    void drag_left();
    bool dropped(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text);
    // Starts an outgoing drag of the text from the window: the drag itself begins on the main
    // thread when the event loop next turns, and ends with on_drag_complete at the pointer. False
    // without native window. The drag made last is the one the image and description act on.
    bool start_text_drag(const std::u16string& text);
    // The picture shown with the drag: rows top first, 4 bytes a pixel (red, green, blue, alpha);
    // held by the pointer at its centre. Nothing without a drag made.
    void set_drag_image(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
    // The drag's description text, kept with the drag (the desktop shows no description under the
    // pointer). Nothing without a drag made.
    void set_drag_description(const std::u16string& text);
    // The last outgoing drag's state: whether one was made, whether it is still to run or running,
    // its text, picture size and description.
    struct DragSourceState {
        bool made = false, pending = false;
        std::u16string text, description;
        int32_t image_width = 0, image_height = 0;
    };
    DragSourceState drag_source_state() const;

    // ---- State ----

    int32_t type;
    int32_t client_x = 0, client_y = 0, client_width = 0, client_height = 0;
    int32_t colour_depth = 32;
    bool fullscreen = false, vsync = false, fsaa = false;
    int32_t pointer_x = 0, pointer_y = 0;
    uint32_t pointer_flags = 0;
    uint32_t raw_button_flags = 0;
    FrameBands bands;
    int32_t drop_frames = 0, frames_skipped = 0;
    // Counts the times the window system asked for the window's contents again (shown, uncovered,
    // restored): the frame after one is drawn even when nothing in the scene changed.
    uint32_t exposes = 0;
    // Counts the sizes the window system gave the window. A size the program asks for is the client
    // size at once, but the drawable's only once the window system answers, with the same size: a
    // frame drawn in between went to the drawable of the old size, so the frame after one is drawn.
    uint32_t resizes = 0;
    uint8_t pressed_keys[kKeyCount] = {};
    bool pointer_inside = false, allow_auto_play = true;
    int32_t glass_left = 0, glass_right = 0, glass_top = 0, glass_bottom = 0;
    bool frame_button_held = false;  // the left button went down on the own frame's bands
    // Which synthesised mouse events are dropped (SYSTEM's settings; both off by default).
    bool ignore_pen_generated = false, ignore_touch_generated = false;
    // Pointer scaling before the WINDOW scale: position / mouse_scale − mouse_offset.
    float mouse_scale_x = 1, mouse_scale_y = 1, mouse_offset_x = 0, mouse_offset_y = 0;
    std::u16string title = u"Quorel Viewer";
    // The touch driver attached to the window (TouchManager::attach), or null.
    TouchManager* touch_driver = nullptr;
    // The format chosen at the last drag callback ("" when no object accepts the drag).
    std::string drop_format;

    struct Native;
    struct DragSource;

private:
    // Whether the window as placed now is a hidden helper (platform/window/window_frame.h); never
    // in full screen.
    bool is_hidden_helper() const;
    // After a move, a resize or a change of the screens: a window the program showed is unmapped
    // while it is a hidden helper and mapped again once it is not.
    void follow_placement();
    void take_point(float x, float y);
    // Starts the drag made last, on the main thread.
    void run_text_drag();
    std::unique_ptr<Native> native_;
    std::unique_ptr<DragSource> drag_source_;
};

// The program's main window while it exists: start-up registers the window it makes and clears the
// registration before the window is destroyed; null otherwise.
WindowManager* main_window();
void set_main_window(WindowManager* window);
