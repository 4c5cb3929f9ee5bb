// The main window over Qt: a QWindow with an OpenGL surface and its QOpenGLContext (the renderer's
// GlSurface), the translation of its Qt events into the window's input operations, the 400 ms hover
// timer, the screens' changes, the once-a-second look at the mounted volumes, and the geometry,
// show and cursor operations of WindowManager.
//
// Invariant: WindowManager::Native exists only while the toolkit window and its context do; every
// native operation of WindowManager does nothing without it. No GL calls here (GLEW stays in the
// renderer's translation units). Main thread only.
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QOpenGLContext>
#include <QPointingDevice>
#include <QScreen>
#include <QStorageInfo>
#include <QSurfaceFormat>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>

#include "support/core/event_kinds.h"
#include "objects/system/window_object.h"
#include "platform/posix/x11/x11_manager.h"
#include "platform/posix/webview/web_view_qt.h"
#include "platform/window/touch_manager.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_manager.h"
#include "platform/posix/window/window_drag_qt.h"
#include "platform/posix/window/gl_surface_format.h"
#include "renderers/gl_surface.h"

namespace {

constexpr int kHoverMs = 400;
constexpr int kVolumePollMs = 1000;

// The root paths of the mounted volumes that are ready, each ending in "/".
std::vector<std::string> mounted_volume_roots() {
    std::vector<std::string> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        std::string root = volume.rootPath().toStdString();
        if (root.empty() || root.back() != '/') root += '/';
        roots.push_back(root);
    }
    return roots;
}

// The touch gesture code of a toolkit gesture: 1 zoom, 2 pan, 3 rotate, 4 two-finger tap; 0 for
// the begin and end of a gesture and anything else.
int32_t gesture_code(Qt::NativeGestureType type) {
    switch (type) {
    case Qt::ZoomNativeGesture: return 1;
    case Qt::PanNativeGesture:
    case Qt::SwipeNativeGesture: return 2;
    case Qt::RotateNativeGesture: return 3;
    case Qt::SmartZoomNativeGesture: return 4;
    default: return 0;
    }
}

// Which input made a mouse event: the mouse itself, or touch or pen input turned into mouse input.
PointerSource source_of(const QSinglePointEvent* e) {
    const QPointingDevice* device = e->pointingDevice();
    if (!device) return PointerSource::MOUSE;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::TouchPad:
        return PointerSource::TOUCH;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return PointerSource::PEN;
    default:
        return PointerSource::MOUSE;
    }
}

uint32_t button_bit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return kFlagLeftButton;
    case Qt::MiddleButton: return kFlagMiddleButton;
    case Qt::RightButton: return kFlagRightButton;
    default: return 0;
    }
}

int32_t state_of(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return STATE_MINIMIZED;
    if (states & Qt::WindowMaximized) return STATE_MAXIMIZED;
    if (states & Qt::WindowFullScreen) return STATE_FULLSCREEN;
    return STATE_NORMAL;
}

Qt::Edges edges_of(FrameHit hit) {
    switch (hit) {
    case FRAME_LEFT: return Qt::LeftEdge;
    case FRAME_RIGHT: return Qt::RightEdge;
    case FRAME_TOP: return Qt::TopEdge;
    case FRAME_TOP_LEFT: return Qt::TopEdge | Qt::LeftEdge;
    case FRAME_TOP_RIGHT: return Qt::TopEdge | Qt::RightEdge;
    case FRAME_BOTTOM: return Qt::BottomEdge;
    case FRAME_BOTTOM_LEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case FRAME_BOTTOM_RIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

// The primary screen's available area for WINDOW's default position.
bool primary_available_area(ScreenRect* area) {
    if (!QGuiApplication::instance()) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QRect r = screen->availableGeometry();
    *area = {r.left(), r.top(), r.right(), r.bottom()};
    return true;
}

const bool g_area_query_installed = (set_available_area_query(primary_available_area), true);

// The toolkit window: every event goes to the manager's input operations.
class QuorelWindow : public QWindow {
public:
    explicit QuorelWindow(WindowManager* manager) : manager_(manager) {}

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::Leave: manager_->pointer_left(); break;
        // A plain toolkit window has no handlers of its own for drags: they come here.
        case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent*>(e)); return true;
        case QEvent::DragMove: dragMoveEvent(static_cast<QDragMoveEvent*>(e)); return true;
        case QEvent::DragLeave: manager_->drag_left(); return true;
        case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(e)); return true;
        case QEvent::NativeGesture: {
            const auto* g = static_cast<QNativeGestureEvent*>(e);
            if (const int32_t code = gesture_code(g->gestureType()))
                manager_->touch_gesture(code, static_cast<int32_t>(g->position().x()), static_cast<int32_t>(g->position().y()));
            break;
        }
        default: break;
        }
        return QWindow::event(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const uint32_t bit = button_bit(e->button());
        if (!bit) return;
        const QPointF p = e->position();
        manager_->button_pressed(bit, p.x(), p.y(), false, source_of(e));
        if (bit == kFlagLeftButton && manager_->start_frame_drag(static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())))
            manager_->frame_button_held = true;
        e->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const uint32_t bit = button_bit(e->button());
        if (!bit) return;
        manager_->button_pressed(bit, e->position().x(), e->position().y(), true, source_of(e));
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        const uint32_t bit = button_bit(e->button());
        if (!bit) return;
        manager_->button_released(bit, source_of(e));
        e->accept();
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        // A system move or resize of the own frame swallows the release of the left button.
        if (manager_->frame_button_held && !(e->buttons() & Qt::LeftButton))
            manager_->button_released(kFlagLeftButton, PointerSource::MOUSE);
        manager_->pointer_moved(e->position().x(), e->position().y(), source_of(e));
        e->accept();
    }

    void wheelEvent(QWheelEvent* e) override {
        const QPoint turn = e->angleDelta();  // eighths of a degree: 120 a notch, as Windows counts
        manager_->wheel(turn.y(), turn.x(), source_of(e));
        e->accept();
    }

    void tabletEvent(QTabletEvent* e) override {
        int kind = -1;
        if (e->type() == QEvent::TabletPress) kind = EV_PEN_DOWN;
        else if (e->type() == QEvent::TabletMove) kind = EV_PEN_MOVE;
        else if (e->type() == QEvent::TabletRelease) kind = EV_PEN_UP;
        if (kind < 0) return;
        manager_->pen_event(kind, e->position().x(), e->position().y(), static_cast<float>(e->pressure()));
        e->accept();
    }

    // Touches go to the attached touch driver. The event is left unaccepted either way, so the
    // toolkit also makes its touch-made mouse input of the first contact, as the system does.
    void touchEvent(QTouchEvent* e) override {
        std::vector<TouchPoint> points;
        points.reserve(e->points().size());
        for (const QEventPoint& p : e->points()) {
            TouchPoint t;
            switch (p.state()) {
            case QEventPoint::Pressed: t.phase = TouchPhase::DOWN; break;
            case QEventPoint::Released: t.phase = TouchPhase::UP; break;
            case QEventPoint::Updated: t.phase = TouchPhase::MOVE; break;
            default: continue;  // a contact that did not change this time
            }
            t.x = static_cast<int32_t>(p.position().x());
            t.y = static_cast<int32_t>(p.position().y());
            t.width = static_cast<int32_t>(p.ellipseDiameters().width());
            t.height = static_cast<int32_t>(p.ellipseDiameters().height());
            t.id = p.id();
            points.push_back(t);
        }
        if (!points.empty()) manager_->touch_points(points.data(), points.size());
        e->ignore();
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (int32_t command = toolkit_key_to_appcommand(e->key())) {
            if (!e->isAutoRepeat()) manager_->app_command(command);
            e->accept();
            return;
        }
        bool extended = false;
        const int32_t vk = toolkit_key_to_vk(e->key(), e->modifiers() & Qt::KeypadModifier, e->nativeVirtualKey(),
                                             &extended);
        if (vk) manager_->virtual_key_down(vk, extended);
        for (QChar unit : e->text())
            if (unit.unicode() != 0 && unit.unicode() != 0x7F) manager_->character(unit.unicode());
        e->accept();
    }

    void keyReleaseEvent(QKeyEvent* e) override {
        // Held keys repeat their key-down only, as on the system the key codes come from.
        if (e->isAutoRepeat() || toolkit_key_to_appcommand(e->key())) return;
        bool extended = false;
        const int32_t vk = toolkit_key_to_vk(e->key(), e->modifiers() & Qt::KeypadModifier, e->nativeVirtualKey(),
                                             &extended);
        if (vk) manager_->virtual_key_up(vk, extended);
        e->accept();
    }

    void dragEnterEvent(QDragEnterEvent* e) { drag_enter_event(manager_, e); }
    void dragMoveEvent(QDragMoveEvent* e) { drag_move_event(manager_, e); }
    void dropEvent(QDropEvent* e) { drop_event(manager_, e); }

    // What the window showed may be gone (it was covered or unmapped): the next frame draws it.
    void exposeEvent(QExposeEvent* e) override {
        ++manager_->exposes;
        QWindow::exposeEvent(e);
    }

    void resizeEvent(QResizeEvent* e) override { manager_->resized(e->size().width(), e->size().height()); }

    void moveEvent(QMoveEvent* e) override { manager_->moved(e->pos().x(), e->pos().y()); }

    void closeEvent(QCloseEvent* e) override {
        manager_->closing();
        e->accept();
    }

private:
    WindowManager* manager_;
};

}  // namespace

struct WindowManager::Native : public GlSurface {
    explicit Native(WindowManager* manager) : window(manager) {}

    bool make_current() override { return context.makeCurrent(&window); }
    void done_current() override { context.doneCurrent(); }
    // A window that is not shown has nothing to present.
    void swap_buffers() override {
        if (window.isExposed()) context.swapBuffers(&window);
    }
    int32_t width() const override { return static_cast<int32_t>(window.width() * window.devicePixelRatio()); }
    int32_t height() const override { return static_cast<int32_t>(window.height() * window.devicePixelRatio()); }
    void* get_proc_address(const char* name) override { return reinterpret_cast<void*>(context.getProcAddress(name)); }

    QuorelWindow window;
    QOpenGLContext context;
    QTimer hover_timer;
    QTimer volume_timer;
    std::vector<std::string> volumes;
    Qt::CursorShape cursor_shape = Qt::ArrowCursor;
    bool cursor_hidden = false;
    // The program asked for the window to be shown (and did not hide it since), whether or not it
    // is mapped now.
    bool shown = false;
    // Without a window manager the runtime maximises the window itself: the geometry it had before,
    // given back at the restore.
    bool maximized_by_runtime = false;
    QRect normal_geometry;
};

WindowManager::WindowManager(int32_t type_) : type(type_) {}

WindowManager::~WindowManager() {
    drag_source_.reset();  // an outgoing drag still to start never starts
    if (!native_) return;
    // Nothing the window does while it goes may reach this half-destroyed manager.
    QObject::disconnect(&native_->window, nullptr, nullptr, nullptr);
    native_->hover_timer.stop();
    native_->volume_timer.stop();
    native_->context.doneCurrent();
    qt_web_views_set_parent(nullptr);  // child pages leave the window before it goes
    native_->window.destroy();  // while the manager its events reach is still whole
}

bool WindowManager::create_native(const WindowOptions& options, std::string* error) {
    if (!QGuiApplication::instance()) {
        *error = "no GUI application";
        return false;
    }
    fullscreen = options.fullscreen;
    vsync = options.vsync;
    fsaa = options.fsaa;

    QSurfaceFormat format = renderer_surface_format(vsync, fsaa);

    auto made = std::make_unique<Native>(this);
    QWindow& window = made->window;
    Qt::WindowFlags flags = options.type == WINDOW_UTILITY ? Qt::Tool : Qt::Window;
    if (options.type == WINDOW_OWN_FRAME || options.frameless) flags |= Qt::FramelessWindowHint;
    if (options.stay_on_top) flags |= Qt::WindowStaysOnTopHint;
    window.setFlags(flags);
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.setTitle(QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())));
    window.create();
    if (!window.handle()) {
        *error = "couldn't create window.";
        return false;
    }
    made->context.setFormat(format);
    if (!made->context.create()) {
        *error = "no OpenGL context for the window";
        return false;
    }
    made->hover_timer.setSingleShot(true);
    made->hover_timer.setInterval(kHoverMs);
    QObject::connect(&made->hover_timer, &QTimer::timeout, [this] { hover_elapsed(); });
    QObject::connect(&window, &QWindow::windowStateChanged,
                     [this](Qt::WindowState state) { state_changed(state_of(state)); });
    QObject::connect(&window, &QWindow::activeChanged,
                     [this] { activation_changed(native_ && native_->window.isActive()); });
    // Screens added, removed or changed in size or available area are display changes.
    // The window is the connections' context: they end with it.
    auto watch_screen = [this, &window](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &window, [this] {
            display_changed();
            follow_placement();
        });
        QObject::connect(screen, &QScreen::availableGeometryChanged, &window, [this] { display_changed(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch_screen(screen);
    auto* application = static_cast<QGuiApplication*>(QGuiApplication::instance());
    QObject::connect(application, &QGuiApplication::screenAdded, &window, [this, watch_screen](QScreen* screen) {
        watch_screen(screen);
        display_changed();
        follow_placement();
    });
    QObject::connect(application, &QGuiApplication::screenRemoved, &window, [this] {
        display_changed();
        follow_placement();
    });
    made->volumes = mounted_volume_roots();
    made->volume_timer.setInterval(kVolumePollMs);
    QObject::connect(&made->volume_timer, &QTimer::timeout, [this] {
        std::vector<std::string> now = mounted_volume_roots();
        if (now == native_->volumes) return;
        std::vector<std::string> before = std::move(native_->volumes);
        native_->volumes = now;
        volumes_changed(before, now);
    });
    made->volume_timer.start();
    native_ = std::move(made);
    qt_web_views_set_parent(&native_->window);
    return true;
}

GlSurface* WindowManager::gl_surface() { return native_.get(); }

QWindow* WindowManager::toolkit_window() { return native_ ? &native_->window : nullptr; }

bool touch_screen_present() {
    if (!QGuiApplication::instance()) return false;
    for (const QInputDevice* device : QInputDevice::devices())
        if (device->type() == QInputDevice::DeviceType::TouchScreen) return true;
    return false;
}

float WindowManager::device_pixel_ratio() const {
    return native_ ? static_cast<float>(native_->window.devicePixelRatio()) : 1.0f;
}

bool WindowManager::is_foreground() const { return native_ && native_->window.isActive(); }

int32_t WindowManager::set_title(const std::u16string& text) {
    title = text;
    if (native_) native_->window.setTitle(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    return 0;
}

namespace {

void place(QWindow& window, const ScreenRect& r) {
    window.setGeometry(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
}

// The screens' whole areas (inclusive edges).
std::vector<ScreenRect> screen_areas() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        areas.push_back({r.left(), r.top(), r.right(), r.bottom()});
    }
    return areas;
}

}  // namespace

int32_t WindowManager::set_client_size(int32_t width, int32_t height) {
    client_width = width;
    client_height = height;
    if (native_) place(native_->window, placed_window_rect(type, client_x, client_y, width, height, frame_extents()));
    follow_placement();
    return 0;
}

int32_t WindowManager::set_client_position(int32_t x, int32_t y) {
    client_x = x;
    client_y = y;
    if (native_)
        place(native_->window, placed_window_rect(type, x, y, client_width, client_height, frame_extents()));
    follow_placement();
    return 0;
}

bool WindowManager::is_hidden_helper() const {
    if (fullscreen) return false;
    return is_hidden_helper_window(type, placed_window_rect(type, client_x, client_y, client_width, client_height, {}),
                                   screen_areas());
}

void WindowManager::follow_placement() {
    if (!native_ || !native_->shown) return;
    const bool helper = is_hidden_helper();
    if (helper && native_->window.isVisible()) native_->window.hide();
    else if (!helper && !native_->window.isVisible()) native_->window.show();
}

namespace {

int32_t store_band(int32_t* min_field, int32_t* max_field, int32_t min, int32_t max) {
    *min_field = min;
    *max_field = max;
    return 0;
}

}  // namespace

int32_t WindowManager::set_caption_band(int32_t min, int32_t max) {
    return store_band(&bands.caption_min_y, &bands.caption_max_y, min, max);
}
int32_t WindowManager::set_top_border(int32_t min, int32_t max) {
    return store_band(&bands.top_min_y, &bands.top_max_y, min, max);
}
int32_t WindowManager::set_bottom_border(int32_t min, int32_t max) {
    return store_band(&bands.bottom_min_y, &bands.bottom_max_y, min, max);
}
int32_t WindowManager::set_left_border(int32_t min, int32_t max) {
    return store_band(&bands.left_min_x, &bands.left_max_x, min, max);
}
int32_t WindowManager::set_right_border(int32_t min, int32_t max) {
    return store_band(&bands.right_min_x, &bands.right_max_x, min, max);
}

int32_t WindowManager::set_minimum_size(int32_t width, int32_t height) {
    if (native_) native_->window.setMinimumSize(QSize(width, height));
    return 0;
}

bool WindowManager::set_glass_margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left == glass_left && top == glass_top && right == glass_right && bottom == glass_bottom) return false;
    glass_left = left;
    glass_top = top;
    glass_right = right;
    glass_bottom = bottom;
    return true;
}

FrameExtents WindowManager::frame_extents() const {
    if (!native_) return {};
    const QMargins m = native_->window.frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

namespace {

// Whether a window manager looks after the windows of the X display: one that follows the desktop's
// conventions keeps its check window on the root (_NET_SUPPORTING_WM_CHECK). Off X11 the platform
// always places its windows itself.
bool desktop_manages_windows() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return x11_window_manager_running();
}

}  // namespace

void WindowManager::restore_window() {
    if (!native_) return;
    const Qt::WindowStates states = native_->window.windowStates();
    if (!(states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    native_->window.showNormal();
    if (native_->maximized_by_runtime) {
        native_->maximized_by_runtime = false;
        native_->window.setGeometry(native_->normal_geometry);
    }
}

void WindowManager::set_focus(bool take) {
    if (!native_ || !take) return;  // giving up the keyboard focus leaves it where the desktop puts it
    native_->window.raise();
    native_->window.requestActivate();
}

void WindowManager::to_front() { set_focus(true); }

void WindowManager::show() {
    if (!native_) return;
    native_->shown = true;
    if (fullscreen) native_->window.showFullScreen();
    else if (is_hidden_helper()) native_->window.hide();  // a window manager would pull it on screen
    else native_->window.show();
}

void WindowManager::show_fullscreen() {
    if (native_) native_->window.showFullScreen();
}

void WindowManager::show_minimized() {
    if (native_) native_->window.showMinimized();
}

void WindowManager::show_maximized() {
    if (!native_) return;
    const bool by_runtime = !desktop_manages_windows();
    if (by_runtime && !native_->maximized_by_runtime) native_->normal_geometry = native_->window.geometry();
    // The state changes (and is reported) either way; without a manager nobody else resizes it.
    native_->window.showMaximized();
    if (!by_runtime) return;
    native_->maximized_by_runtime = true;
    if (QScreen* screen = native_->window.screen()) native_->window.setGeometry(screen->availableGeometry());
}

void WindowManager::hide() {
    if (!native_) return;
    native_->shown = false;
    native_->window.hide();
}

void WindowManager::lower() {
    if (native_) native_->window.lower();
}

void WindowManager::activate() {
    if (native_) native_->window.requestActivate();
}

int32_t WindowManager::set_cursor(int32_t code) {
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::WaitCursor, Qt::SizeAllCursor,
                                             Qt::PointingHandCursor};
    if (code == 0) {
        show_cursor(false);
        return 0;
    }
    if (code < 1 || code > 4) return -1;
    if (native_) {
        native_->cursor_shape = shapes[code - 1];
        native_->cursor_hidden = false;
        native_->window.setCursor(native_->cursor_shape);
    }
    return 0;
}

void WindowManager::show_cursor(bool show) {
    if (!native_ || show != native_->cursor_hidden) return;
    native_->cursor_hidden = !show;
    native_->window.setCursor(show ? native_->cursor_shape : Qt::BlankCursor);
}

int32_t WindowManager::capture_mouse() {
    if (native_) native_->window.setMouseGrabEnabled(true);
    return 0;
}

int32_t WindowManager::release_mouse() {
    if (native_) native_->window.setMouseGrabEnabled(false);
    return 0;
}

bool WindowManager::start_frame_drag(int32_t x, int32_t y) {
    if (!native_) return false;
    const FrameHit hit = frame_drag_part(x, y);
    if (hit == FRAME_CLIENT) return false;
    if (hit == FRAME_CAPTION) return native_->window.startSystemMove();
    return native_->window.startSystemResize(edges_of(hit));
}

void WindowManager::restart_hover_timer() {
    if (native_) native_->hover_timer.start();
}

void WindowManager::stop_hover_timer() {
    if (native_) native_->hover_timer.stop();
}

QWindow* main_toolkit_window() {
    WindowManager* manager = main_window();
    if (!manager || !manager->gl_surface()) return nullptr;
    return &static_cast<WindowManager::Native*>(manager->gl_surface())->window;
}
