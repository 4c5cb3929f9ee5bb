// The toolkit side of the window tests (see window_test_desktop.h).
#include "window_test_desktop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

#include "platform/window/gui_application.h"

namespace {

// Looks the window up afresh on each call, so no helper keeps a pointer past the window's
// destruction. The plain QWindow made by activate_other_window has a raster surface, Qt's default,
// and is passed over here.
QWindow* program_window() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->surfaceType() == QSurface::OpenGLSurface) return w;
    return nullptr;
}

}  // namespace

bool desktop_available() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    // Static because Qt needs argc and argv to stay valid as long as the application object lives.
    static int argc = 1;
    static char name[] = "quorel_window_tests";
    static char* argv[] = {name, nullptr};
    gui_application_create(&argc, argv, false);
    return gui_application_exists();
}

bool process_events_until(bool (*condition)()) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 20000) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition that came true in the last turn still counts; it is therefore
    // called at least twice and should bear repetition.
    return condition();
}

void process_events_for(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool window_exists() { return program_window() != nullptr; }

bool window_exposed() {
    QWindow* w = program_window();
    return w && w->isExposed();
}

bool window_mapped() {
    QWindow* w = program_window();
    return w && w->isVisible();
}

uint32_t shown_rgb_at(int x, int y) {
    QWindow* w = program_window();
    if (!w || !w->screen()) return 0xFFFFFFFF;
    const QImage image = w->screen()->grabWindow(w->winId()).toImage();
    // A failed grab gives a null image of width 0, so even (0, 0) ends here.
    if (x >= image.width() || y >= image.height()) return 0xFFFFFFFF;
    // Dropping alpha keeps colours apart from the failure value: opaque white gives 0x00FFFFFF.
    return image.pixel(x, y) & 0xFFFFFF;
}

ShownComparison compare_shown_window(const char* reference_png, const char* actual_png, int tolerance) {
    ShownComparison result;
    QWindow* w = program_window();
    if (!w || !w->screen()) return result;
    // The frame buffer keeps an alpha channel (textures rendered from the scene need it); an opaque
    // display shows the colour bytes alone, so the grab is read without un-premultiplying.
    QImage shown = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Relabels the pixels without changing their bytes: half-transparent red, stored premultiplied
    // as 0x80800000, reads as red 128, not 255.
    shown.reinterpretAsFormat(QImage::Format_RGB32);
    // Saved before the reference is loaded, so a first run without a reference still leaves its
    // picture.
    shown.save(QString::fromUtf8(actual_png), "PNG");
    QImage reference;
    if (!reference.load(QString::fromUtf8(reference_png))) return result;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    // Also stops a null grab, since a loaded reference is never empty; the division below thus has
    // a non-zero divisor.
    if (reference.size() != shown.size()) return result;
    result.compared = true;
    result.width = shown.width();
    result.height = shown.height();
    double total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            const int d[3] = {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))};
            total += d[0] + d[1] + d[2];
            // A pixel counts once however many channels exceed the limit, and a difference equal
            // to it passes: with tolerance 2, (2,2,2) is not counted but (3,0,0) is.
            if (d[0] > tolerance || d[1] > tolerance || d[2] > tolerance) ++result.differing;
        }
    }
    // Small differences within the tolerance count here too. In a 2x1 picture with one channel off
    // by 30, the mean is 30 / (3 * 2 * 1) = 5.
    result.mean_difference = total / (3.0 * shown.width() * shown.height());
    return result;
}

void send_click(int x, int y) {
    QWindow* w = program_window();
    if (!w) return;
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before returning and takes no ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(w, &press);
    // The buttons argument is the state after the event, hence NoButton here but LeftButton for
    // the press.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void close_window() {
    if (QWindow* w = program_window()) w->close();
}

void send_move(int x, int y) {
    QWindow* w = program_window();
    if (!w) return;
    const QPointF local(x, y);
    // No button is held, so this is a hover, not a drag.
    QMouseEvent move(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

void send_key(int key, const char16_t* text, uint32_t keysym) {
    QWindow* w = program_window();
    if (!w) return;
    const QString t = text ? QString::fromUtf16(text) : QString();
    // The keysym goes in the native virtual key slot; native scan code and modifiers stay 0.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, keysym, 0, t);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0, t);
    QCoreApplication::sendEvent(w, &release);
}

int window_cursor_shape() {
    QWindow* w = program_window();
    return w ? static_cast<int>(w->cursor().shape()) : -1;
}

namespace {

// Owned here: made by activate_other_window, deleted by close_other_window. At file scope so that
// the captureless lambda below can reach it.
QWindow* g_other_window = nullptr;

}  // namespace

bool activate_other_window() {
    if (!g_other_window) {
        g_other_window = new QWindow();
        g_other_window->setGeometry(600, 500, 60, 40);
    }
    g_other_window->show();
    // Only a request; the window system answers through events, so the loop must turn before
    // isActive can change.
    g_other_window->requestActivate();
    return process_events_until([] { return g_other_window->isActive(); });
}

void close_other_window() {
    delete g_other_window;
    // Reset so that a later activate_other_window makes a new window and a second close deletes
    // only null.
    g_other_window = nullptr;
    process_events_for(50);
}
