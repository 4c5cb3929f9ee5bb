// Drag and drop over the toolkit (see window_drag_qt.h). An outgoing drag is made by a script call
// and started from the event loop's next turn; it runs and completes on the main thread, so the
// drag's data is never shared with another thread.
#include "platform/posix/window/window_drag_qt.h"

#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "platform/window/window_broadcasts.h"
#include "support/core/event_kinds.h"

namespace {

bool is_plain_text(const QString& type) { return type == "text/plain" || type.startsWith("text/plain;"); }

// The drop's point in the window, truncated.
void point_of(const QDropEvent* e, int32_t* x, int32_t* y) {
    *x = static_cast<int32_t>(e->position().x());
    *y = static_cast<int32_t>(e->position().y());
}

}  // namespace

DropOffer drop_offer_of(const QMimeData* data) {
    DropOffer offer;
    if (!data) return offer;
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    bool text_offered = false, files_offered = false;
    for (const QString& type : data->formats()) {
        if (is_plain_text(type) && !text_offered) {
            offer.formats.push_back("Unicode Text");
            offer.formats.push_back("Text");
            text_offered = true;
        } else if (type == "text/uri-list" && !paths.isEmpty() && !files_offered) {
            offer.formats.push_back("Files");
            files_offered = true;
        }
    }
    if (!paths.isEmpty()) offer.text = paths.join('\n').toStdString();
    else if (data->hasText()) offer.text = data->text().toStdString();
    return offer;
}

int32_t drag_buttons_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t key_state = 0;
    if (buttons & Qt::LeftButton) key_state |= 0x01;
    if (buttons & Qt::RightButton) key_state |= 0x02;
    if (modifiers & Qt::ShiftModifier) key_state |= 0x04;
    if (modifiers & Qt::ControlModifier) key_state |= 0x08;
    if (buttons & Qt::MiddleButton) key_state |= 0x10;
    if (modifiers & Qt::AltModifier) key_state |= 0x20;
    switch (key_state) {
    case 0x01: return 1;
    case 0x10: return 2;
    case 0x02: return 4;
    case 0x04: return 8;
    default: return 0;
    }
}

void drag_enter_event(WindowManager* manager, QDragEnterEvent* e) {
    const DropOffer offer = drop_offer_of(e->mimeData());
    int32_t x, y;
    point_of(e, &x, &y);
    if (manager->drag_entered(x, y, offer.formats, offer.text, drag_buttons_of(e->buttons(), e->modifiers())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void drag_move_event(WindowManager* manager, QDragMoveEvent* e) {
    const DropOffer offer = drop_offer_of(e->mimeData());
    int32_t x, y;
    point_of(e, &x, &y);
    if (manager->drag_moved(x, y, offer.formats, offer.text, drag_buttons_of(e->buttons(), e->modifiers())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void drop_event(WindowManager* manager, QDropEvent* e) {
    const DropOffer offer = drop_offer_of(e->mimeData());
    int32_t x, y;
    point_of(e, &x, &y);
    if (manager->dropped(x, y, offer.formats, offer.text)) e->acceptProposedAction();
    else e->ignore();
}

bool WindowManager::start_text_drag(const std::u16string& text) {
    QWindow* window = toolkit_window();
    if (!window) return false;
    drag_source_ = std::make_unique<DragSource>();
    drag_source_->text = text;
    // The window is the call's context: a window destroyed before the loop turns drops the call.
    QTimer::singleShot(0, window, [this] { run_text_drag(); });
    return true;
}

void WindowManager::run_text_drag() {
    if (!drag_source_ || !drag_source_->pending) return;
    DragSource& source = *drag_source_;
    source.pending = false;
    QWindow* window = toolkit_window();
    if (!window) return;
    // A drag is held by the pressed buttons: with none pressed it is dropped where it starts, at
    // once, without the toolkit's drag loop.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        auto* drag = new QDrag(window);
        auto* data = new QMimeData;
        data->setText(QString::fromStdU16String(source.text));
        drag->setMimeData(data);
        if (!source.image.isNull()) {
            drag->setPixmap(QPixmap::fromImage(source.image));
            drag->setHotSpot(QPoint(source.image.width() / 2, source.image.height() / 2));
        }
        drag->exec(Qt::MoveAction);
        drag->deleteLater();
        // The window may have gone while the drag ran its own loop.
        if (main_window() != this || !toolkit_window()) return;
    }
    const QPoint at = window->mapFromGlobal(QCursor::pos());
    broadcast_routed_mouse(EV_DRAG_COMPLETE, at.x(), at.y(), 0);
}

void WindowManager::set_drag_image(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    if (!drag_source_ || width <= 0 || height <= 0) return;
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    QImage image(rgba.data(), width, height, width * 4, QImage::Format_RGBA8888);
    drag_source_->image = image.copy();  // the caller's bytes go when it returns
}

void WindowManager::set_drag_description(const std::u16string& text) {
    if (drag_source_) drag_source_->description = text;
}

WindowManager::DragSourceState WindowManager::drag_source_state() const {
    DragSourceState state;
    if (!drag_source_) return state;
    state.made = true;
    state.pending = drag_source_->pending;
    state.text = drag_source_->text;
    state.description = drag_source_->description;
    state.image_width = drag_source_->image.width();
    state.image_height = drag_source_->image.height();
    return state;
}
