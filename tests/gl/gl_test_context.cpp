// The test GL context over Qt: a small window (Xvfb shows it) and a compatibility-profile context.
#include "gl_test_context.h"

#include "platform/posix/window/gl_surface_format.h"

#include <QGuiApplication>
#include <QWindow>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <cstdlib>

namespace {

// Never deleted, so the application outlives each context made from it. When DISPLAY is unset or
// empty the static stays null, and a later call looks again.
QGuiApplication* application(std::string* reason) {
    static QGuiApplication* app = nullptr;
    if (app) return app;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        *reason = "no X display (run the GL tests under xvfb-run)";
        return nullptr;
    }
    // QGuiApplication keeps using argc and argv after its constructor returns, so both need static
    // storage.
    static int argc = 1;
    static char name[] = "quorel_gl_tests";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
    return app;
}

}  // namespace

// Members are destroyed in reverse order, so the context goes before the window it draws on.
struct TestGlContext::Parts {
    QWindow surface;
    QOpenGLContext context;
};

std::unique_ptr<TestGlContext> TestGlContext::create(int width, int height, std::string* reason) {
    if (!application(reason)) return nullptr;
    QSurfaceFormat format = renderer_surface_format(false, false);
    std::unique_ptr<TestGlContext> made(new TestGlContext);
    made->parts_ = std::make_unique<Parts>();
    made->width_ = width;
    made->height_ = height;
    QWindow& window = made->parts_->surface;
    // Surface type and format count only if set before show() creates the native window. The
    // context gets the same format below, since makeCurrent needs the two to be compatible.
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.resize(width, height);
    window.show();
    // The window's buffers exist once the X server has mapped it.
    for (int i = 0; i < 1000 && !window.isExposed(); ++i) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
    // The wait also ends after 1000 rounds without exposure, so the result has to be tested again.
    if (!window.isExposed()) {
        *reason = "the GL test window was never shown";
        return nullptr;
    }
    made->parts_->context.setFormat(format);
    if (!made->parts_->context.create()) {
        *reason = "no OpenGL context";
        return nullptr;
    }
    if (!made->make_current()) {
        *reason = "the OpenGL context cannot be made current";
        return nullptr;
    }
    return made;
}

// Releases the context while the window still exists; parts_ is destroyed only after this body.
TestGlContext::~TestGlContext() {
    if (parts_) parts_->context.doneCurrent();
}

bool TestGlContext::make_current() { return parts_->context.makeCurrent(&parts_->surface); }
void TestGlContext::done_current() { parts_->context.doneCurrent(); }
void TestGlContext::swap_buffers() { parts_->context.swapBuffers(&parts_->surface); }

void* TestGlContext::get_proc_address(const char* name) {
    return reinterpret_cast<void*>(parts_->context.getProcAddress(name));
}
