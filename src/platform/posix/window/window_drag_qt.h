// Drag and drop over the toolkit: what an incoming drag offers, as the format names scripts know,
// and the outgoing drag of a text, started on the main thread. Main thread only.
#pragma once

#include <QImage>
#include <Qt>

#include <string>
#include <vector>

#include "platform/window/window_manager.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// What a drag offers: the format names in the order the source lists its types ("Unicode Text"
// and "Text" for plain text, "Files" for a list of local files; other types are not offered), and
// the dragged text: the local files' paths one per line when there are files (a file manager's text
// copy of a file list holds URLs, not paths), else the plain text, else "".
struct DropOffer {
    std::vector<std::string> formats;
    std::string text;
};
DropOffer drop_offer_of(const QMimeData* data);

// The drag's pointer flags: 1 for the left button alone, 2 the middle, 4 the right, 8 Shift without
// a button; any other combination of buttons and modifiers 0.
int32_t drag_buttons_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The window's handlers: the drag is accepted (with its proposed action) when an object takes one
// of its formats, and refused otherwise.
void drag_enter_event(WindowManager* manager, QDragEnterEvent* e);
void drag_move_event(WindowManager* manager, QDragMoveEvent* e);
void drop_event(WindowManager* manager, QDropEvent* e);

// The window's outgoing drag: its text, picture and description until it runs.
struct WindowManager::DragSource {
    std::u16string text;
    std::u16string description;
    QImage image;
    bool pending = true;  // made, not yet started
};
