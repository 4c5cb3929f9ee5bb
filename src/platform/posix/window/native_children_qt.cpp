// Child windows of the main window and pop-up menus over Qt: each child is a QWindow parented to the
// main window (an X child window under xcb), so the compositor keeps it over the OpenGL surface; a
// filter on every child hands its keyboard and mouse input on to the main window, the pointer
// position converted into the main window's client coordinates, before the child sees it too.
// Menus are QMenus run with exec at the main window's client point.
//
// Invariant: the table maps each live handle to a guarded pointer, so a child destroyed with the main
// window reads as gone; handles are never reused. Main thread only.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QRasterWindow>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>

#include "objects/visual/visual_objects.h"
#include "platform/posix/window/main_toolkit_window.h"
#include "platform/posix/window/native_children_qt.h"
#include "platform/window/native_children.h"
#include "platform/window/window_manager.h"

namespace {

// A child that shows the last picture it was given, scaled to its size (black before the first).
class PictureWindow : public QRasterWindow {
public:
    explicit PictureWindow(QWindow* parent) : QRasterWindow(parent) {}
    void set_picture(QImage picture) {
        picture_ = std::move(picture);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (picture_.isNull()) painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        else painter.drawImage(QRect(QPoint(0, 0), size()), picture_);
    }

private:
    QImage picture_;
};

// Whether a mouse event was made by the system from touch or pen input.
bool made_from_touch_or_pen(const QSinglePointEvent* e) {
    const QPointingDevice* device = e->pointingDevice();
    if (!device) return false;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::TouchPad:
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return true;
    default:
        return false;
    }
}

// A point of the child in the main window's client coordinates.
QPointF to_main(const QWindow* child, const QWindow* main, QPointF local) {
    if (child->parent() == main) return local + QPointF(child->position());
    return main->mapFromGlobal(child->mapToGlobal(local));
}

// Hands a child's input on to the main window; the child then handles it as usual. Mouse input made
// from touch or pen is dropped altogether while the main window ignores it.
class InputForwarder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* child = qobject_cast<QWindow*>(watched);
        QWindow* main = main_toolkit_window();
        if (!child || !main) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            WindowManager* manager = main_window();
            if (manager && manager->ignore_touch_generated && made_from_touch_or_pen(m)) return true;
            const QPointF at = to_main(child, main, m->position());
            QMouseEvent forwarded(m->type(), at, main->mapToGlobal(at), m->button(), m->buttons(), m->modifiers(),
                                  m->pointingDevice());
            QCoreApplication::sendEvent(main, &forwarded);
            return false;
        }
        case QEvent::Wheel: {
            auto* w = static_cast<QWheelEvent*>(e);
            const QPointF at = to_main(child, main, w->position());
            QWheelEvent forwarded(at, main->mapToGlobal(at), w->pixelDelta(), w->angleDelta(), w->buttons(),
                                  w->modifiers(), w->phase(), w->inverted(), w->source(), w->pointingDevice());
            QCoreApplication::sendEvent(main, &forwarded);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            QKeyEvent forwarded(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                                k->nativeModifiers(), k->text(), k->isAutoRepeat(), static_cast<quint16>(k->count()));
            QCoreApplication::sendEvent(main, &forwarded);
            return false;
        }
        default:
            return false;
        }
    }
};

InputForwarder& forwarder() {
    static auto* one = new InputForwarder;
    return *one;
}

std::map<int32_t, QPointer<QWindow>>& children() {
    static auto* table = new std::map<int32_t, QPointer<QWindow>>();
    return *table;
}
int32_t g_next_handle = 1;

QWindow* child_of(int32_t handle) {
    auto it = children().find(handle);
    if (it == children().end()) return nullptr;
    if (!it->second) {
        children().erase(it);  // gone with the main window
        return nullptr;
    }
    return it->second.data();
}

int32_t enter(QWindow* window) {
    window->installEventFilter(&forwarder());
    const int32_t handle = g_next_handle++;
    children()[handle] = window;
    return handle;
}

// Scene units to the main window's toolkit units.
QPointF toolkit_scale(const QWindow* main) {
    const vec2 scale = display_scale();
    const qreal ratio = main ? main->devicePixelRatio() : 1.0;
    return {scale.x / ratio, scale.y / ratio};
}

int32_t create_child(int32_t width, int32_t height) {
    QWindow* main = main_toolkit_window();
    if (!main) return 0;
    auto* child = new PictureWindow(main);
    child->setGeometry(0, 0, std::max(width, 1), std::max(height, 1));
    return enter(child);
}

void destroy_child(int32_t handle) {
    QWindow* child = child_of(handle);
    children().erase(handle);
    delete child;
}

void move_child(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height) {
    QWindow* child = child_of(handle);
    if (!child) return;
    const QPointF s = toolkit_scale(main_toolkit_window());
    // A window cannot be empty: the smallest is one unit square.
    child->setGeometry(static_cast<int>(std::lround(x * s.x())), static_cast<int>(std::lround(y * s.y())),
                       std::max(1, static_cast<int>(std::lround(width * s.x()))),
                       std::max(1, static_cast<int>(std::lround(height * s.y()))));
}

void show_child(int32_t handle, bool visible) {
    if (QWindow* child = child_of(handle)) child->setVisible(visible);
}

void show_picture(int32_t handle, int32_t width, int32_t height, const uint8_t* rgba) {
    auto* child = dynamic_cast<PictureWindow*>(child_of(handle));
    if (!child || width <= 0 || height <= 0 || !rgba) return;
    child->set_picture(QImage(rgba, width, height, width * 4, QImage::Format_RGBA8888).copy());
}

void fill_menu(QMenu* menu, const std::vector<PopupMenuEntry>& entries) {
    for (const PopupMenuEntry& entry : entries) {
        const QString text = QString::fromUtf16(entry.text.data(), static_cast<qsizetype>(entry.text.size()));
        QAction* action;
        if (entry.submenu) {
            QMenu* sub = menu->addMenu(text);
            fill_menu(sub, entry.entries);
            action = sub->menuAction();
        } else {
            action = menu->addAction(text);
            action->setData(entry.id);
        }
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setEnabled(!entry.disabled);
    }
}

int32_t popup_menu(const std::vector<PopupMenuEntry>& entries, int32_t x, int32_t y) {
    // Menus are widgets: they need the widget application, and an empty one has nothing to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || entries.empty()) return 0;
    QMenu menu;
    fill_menu(&menu, entries);
    QWindow* main = main_toolkit_window();
    const QPointF s = toolkit_scale(main);
    QPoint at(static_cast<int>(std::lround(x * s.x())), static_cast<int>(std::lround(y * s.y())));
    if (main) at = main->mapToGlobal(at);
    at.ry() -= menu.sizeHint().height();  // the menu's bottom edge at the point
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

uint64_t system_window(int32_t handle, int32_t* width, int32_t* height) {
    QWindow* child = child_of(handle);
    if (!child) return 0;
    const qreal ratio = child->devicePixelRatio();
    *width = static_cast<int32_t>(std::lround(child->width() * ratio));
    *height = static_cast<int32_t>(std::lround(child->height() * ratio));
    return static_cast<uint64_t>(child->winId());
}

const bool g_installed = (set_native_child_ops({create_child, destroy_child, move_child, show_child, show_picture,
                                                popup_menu, system_window}),
                          true);

}  // namespace

QWindow* native_child_window(int32_t handle) { return child_of(handle); }

int32_t adopt_native_child(QWindow* window) {
    QWindow* main = main_toolkit_window();
    if (!main || !window) return 0;
    window->setParent(main);
    return enter(window);
}
