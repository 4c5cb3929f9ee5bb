// One hosted page over QtWebEngine: a QWebEngineView with a page and a profile of its own.
//
// Invariants:
// - The profile, the page and the view belong to this object; the page is destroyed before its
//   profile, and the profile's folder (unique to the view) is removed last.
// - The page never opens a window: new-window requests are reported as addresses and left unopened.
// - Input is delivered as toolkit events to the view's own render widget, never to the system.
// - Signals reach the listener only while the object lives (the connections die with the page).
// Main thread only.
#include "platform/posix/webview/web_view_plugin.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include "platform/posix/webview/web_engine_setup.h"
#include "support/core/error_log.h"

namespace {

// Chromium's network error numbers the navigation failures map from.
int32_t connection_error(int code) {
    switch (code) {
        case -3: return WEB_ERROR_ABORTED;
        case -7: case -118: return WEB_ERROR_TIMED_OUT;
        case -100: case -101: case -103: case -355: return WEB_ERROR_CONNECTION_LOST;
        case -102: case -104: case -106: case -108: case -109: return WEB_ERROR_CONNECT_FAILED;
        case -105: case -137: return WEB_ERROR_HOST_NOT_FOUND;
        case -300: return WEB_ERROR_BAD_URL;
        case -301: case -302: return WEB_ERROR_UNKNOWN_PROTOCOL;
        default: return WEB_ERROR_UNKNOWN;
    }
}

// The error a finished load reports, or 0 for none.
int32_t load_error(const QWebEngineLoadingInfo& info) {
    const int code = info.errorCode();
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        log_printf(LOG_DEBUG3, "Navigation failed: domain %d, code %d", static_cast<int>(info.errorDomain()), code);
    switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain: return code >= 400 ? code : 0;
        case QWebEngineLoadingInfo::DnsErrorDomain: return WEB_ERROR_HOST_NOT_FOUND;
        case QWebEngineLoadingInfo::CertificateErrorDomain: return WEB_ERROR_CERTIFICATE;
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::InternalErrorDomain:
        case QWebEngineLoadingInfo::HttpErrorDomain:
        case QWebEngineLoadingInfo::FtpErrorDomain: return connection_error(code);
        default: return info.status() == QWebEngineLoadingInfo::LoadFailedStatus ? WEB_ERROR_UNKNOWN : 0;
    }
}

// The folder under which each view keeps its own profile (cache and local storage); each view uses
// a subfolder of its own and removes it when it is destroyed.
std::string web_view_storage_root() { return (QDir::tempPath() + QStringLiteral("/quorel-web")).toStdString(); }

std::atomic<int> g_view_serial{0};

class QtWebView;
// The live child views, moved along when the main window comes or goes.
std::vector<QtWebView*> g_child_views;

// The entries of the disk cache under the folder: one file per entry, named by its key's hash.
int cache_entries(const QString& path) {
    static const QRegularExpression entry(QStringLiteral("^[0-9a-f]{16}_[0-9s]$"));
    int count = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (entry.match(it.next().section('/', -1)).hasMatch()) ++count;
    return count;
}

// Waits in a local event loop until done() holds or timeout_ms passed; whether done() held.
template <typename Done>
bool wait_for(Done done, int32_t timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeout_ms) return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

// The toolkit key of a Windows virtual-key code; 0 for the ones pages are not given.
int qt_key_of(int32_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= 0x70 && vk <= 0x7B) return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
        case 0x08: return Qt::Key_Backspace;
        case 0x09: return Qt::Key_Tab;
        case 0x0D: return Qt::Key_Return;
        case 0x1B: return Qt::Key_Escape;
        case 0x20: return Qt::Key_Space;
        case 0x21: return Qt::Key_PageUp;
        case 0x22: return Qt::Key_PageDown;
        case 0x23: return Qt::Key_End;
        case 0x24: return Qt::Key_Home;
        case 0x25: return Qt::Key_Left;
        case 0x26: return Qt::Key_Up;
        case 0x27: return Qt::Key_Right;
        case 0x28: return Qt::Key_Down;
        case 0x2E: return Qt::Key_Delete;
        default: return 0;
    }
}

void fill_value(const QVariant& v, WebValue* out) {
    if (!v.isValid() || v.isNull()) return;
    out->ok = true;
    if (v.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : v.toList()) {
            if (item.typeId() == QMetaType::QString) out->list.push_back(item.toString().toStdString());
            else out->numbers.push_back(item.toDouble());
        }
        return;
    }
    if (v.typeId() == QMetaType::QString) out->text = v.toString().toStdString();
    bool number = false;
    const double d = v.toDouble(&number);
    if (number) out->number = d;
    if (v.typeId() == QMetaType::Bool) out->number = v.toBool() ? 1 : 0;
}

// The view's page: new windows are refused (reported by the view); console messages stay quiet.
class OwnPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

class QtWebView : public WebView, public QObject {
public:
    QtWebView(WebViewKind kind, WebViewListener* listener) : kind_(kind), listener_(listener) {
        storage_ = QString::fromStdString(web_view_storage_root()) + QStringLiteral("/view-%1-%2")
                           .arg(static_cast<qint64>(getpid()))
                           .arg(g_view_serial.fetch_add(1));
        QDir().mkpath(storage_);
        // A named profile whose disk cache and storage live in this view's own folder: clearing it
        // touches nothing of any other view or program. Cookies are kept in memory only.
        profile_ = new QWebEngineProfile(QFileInfo(storage_).fileName());
        profile_->setPersistentStoragePath(storage_ + QStringLiteral("/storage"));
        profile_->setCachePath(storage_ + QStringLiteral("/cache"));
        profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);

        view_ = new QWebEngineView();
        page_ = new OwnPage(profile_, view_);
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        page_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, true);
        view_->setPage(page_);
        connect_signals();

        if (kind_ == WebViewKind::OFFSCREEN) {
            // Laid out and painted like a shown window, but never put on the screen.
            view_->setAttribute(Qt::WA_DontShowOnScreen);
            view_->resize(800, 600);
            view_->show();
        } else {
            view_->setWindowFlags(Qt::FramelessWindowHint);
            view_->setAttribute(Qt::WA_QuitOnClose, false);
            view_->resize(100, 100);
            attach_to(static_cast<QWindow*>(web_view_parent()));
            g_child_views.push_back(this);
        }
        if (QWidget* proxy = view_->focusProxy()) proxy->installEventFilter(this);
    }

    ~QtWebView() override {
        listener_ = nullptr;
        g_child_views.erase(std::remove(g_child_views.begin(), g_child_views.end(), this), g_child_views.end());
        QObject::disconnect(page_, nullptr, this, nullptr);
        delete view_;  // also the page, its child
        view_ = nullptr;
        page_ = nullptr;
        delete profile_;
        // The engine finishes writing the profile's files in the background after the profile went:
        // the folder is removed now and again once those writes are over.
        const QString folder = storage_;
        QDir(folder).removeRecursively();
        for (int delay_ms : {500, 3000})
            QTimer::singleShot(delay_ms, QCoreApplication::instance(), [folder] { QDir(folder).removeRecursively(); });
    }

    void navigate(const std::string& url) override {
        page_->load(QUrl::fromUserInput(QString::fromStdString(url)));
    }
    void set_html(const std::string& html) override {
        page_->setHtml(QString::fromStdString(html), QUrl(QStringLiteral("about:blank")));
    }
    void back() override { page_->triggerAction(QWebEnginePage::Back); }
    void forward() override { page_->triggerAction(QWebEnginePage::Forward); }
    void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
    void stop() override { page_->triggerAction(QWebEnginePage::Stop); }
    bool can_go_back() const override { return page_->history()->canGoBack(); }
    bool can_go_forward() const override { return page_->history()->canGoForward(); }
    std::string url() const override { return page_->url().toString().toStdString(); }
    void set_zoom_percent(int32_t percent) override {
        page_->setZoomFactor(std::clamp(percent, 25, 500) / 100.0);
    }
    int32_t zoom_percent() const override { return static_cast<int32_t>(page_->zoomFactor() * 100.0 + 0.5); }

    WebValue evaluate(const std::string& script, int32_t timeout_ms) override {
        // The answer may come after the wait gave up: it then lands in the shared slot alone.
        struct Slot {
            bool done = false;
            QVariant value;
        };
        auto slot = std::make_shared<Slot>();
        page_->runJavaScript(QString::fromStdString(script), [slot](const QVariant& v) {
            slot->value = v;
            slot->done = true;
        });
        WebValue out;
        if (wait_for([&] { return slot->done; }, timeout_ms)) fill_value(slot->value, &out);
        return out;
    }

    void execute(const std::string& script) override { page_->runJavaScript(QString::fromStdString(script)); }

    bool find(const std::string& text, int32_t timeout_ms) override {
        auto found = std::make_shared<int>(-1);
        page_->findText(QString::fromStdString(text), {},
                        [found](const QWebEngineFindTextResult& r) { *found = r.numberOfMatches() > 0 ? 1 : 0; });
        wait_for([&] { return *found >= 0; }, timeout_ms);
        return *found == 1;
    }

    void resize(int32_t width, int32_t height) override {
        view_->resize(std::max(1, width), std::max(1, height));
        painted_ = true;
    }

    bool grab(std::vector<uint8_t>* rgba, int32_t* width, int32_t* height) override {
        painted_ = false;
        last_grab_.start();
        // The view draws through an OpenGL context of its own: the caller's current context (the
        // scene's renderer, in the middle of its frame) is made current again afterwards.
        QOpenGLContext* context = QOpenGLContext::currentContext();
        QSurface* surface = context ? context->surface() : nullptr;
        QImage image = view_->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        if (context && surface) context->makeCurrent(surface);
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
        *width = image.width();
        *height = image.height();
        const size_t row = static_cast<size_t>(image.width()) * 4;
        rgba->resize(row * static_cast<size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(rgba->data() + row * static_cast<size_t>(y), image.constScanLine(y), row);
        return true;
    }
    // Paint notices do not reach us for every repaint of the engine's compositor, so a picture older
    // than kRegrabMs counts as possibly stale too.
    bool painted_since_grab() const override {
        return painted_ || !last_grab_.isValid() || last_grab_.elapsed() >= kRegrabMs;
    }

    void place(int32_t x, int32_t y, int32_t width, int32_t height) override {
        const QRect r(x, y, std::max(1, width), std::max(1, height));
        view_->setGeometry(r);
        // As a child of a toolkit window the widget's own window is moved and sized directly.
        if (QWindow* own = view_->windowHandle(); own && own->parent()) own->setGeometry(r);
    }
    void set_visible(bool visible) override {
        if (kind_ == WebViewKind::OFFSCREEN) return;
        view_->setVisible(visible);
    }
    bool visible() const override { return kind_ == WebViewKind::CHILD_WINDOW && view_->isVisible(); }
    void focus() override { view_->setFocus(Qt::OtherFocusReason); }

    void mouse_press(int32_t x, int32_t y) override {
        send_mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    }
    void mouse_release(int32_t x, int32_t y) override {
        send_mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }
    void mouse_move(int32_t x, int32_t y) override { send_mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    void type_character(uint32_t character) override {
        QWidget* target = view_->focusProxy();
        if (!target || character == 0 || character > 0x10FFFF) return;
        const char32_t c = character;
        const QString text = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }

    void key(int32_t virtual_key, bool release) override {
        QWidget* target = view_->focusProxy();
        const int qt_key = qt_key_of(virtual_key);
        if (!target || !qt_key) return;
        QString text;
        if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z'))
            text = QChar(virtual_key).toLower();
        else if (virtual_key == 0x20) text = QStringLiteral(" ");
        else if (virtual_key == 0x0D) text = QStringLiteral("\r");
        QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, qt_key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &event);
    }

    std::string storage_path() const override { return storage_.toStdString(); }

    bool clear_cache() override {
        const QString cache = profile_->cachePath();
        profile_->clearHttpCache();
        // The engine clears in the background and says nothing when it is done: wait (bounded)
        // until the cache folder holds no entries; still some then is a failure.
        return wait_for([&] { return cache_entries(cache) == 0; }, kClearWaitMs);
    }
    bool clear_history() override {
        page_->history()->clear();
        profile_->clearAllVisitedLinks();
        return page_->history()->count() <= 1;
    }

    // Makes the view's window a child of the toolkit window, or a window of its own for null (hidden).
    void attach_to(QWindow* parent) {
        view_->winId();
        QWindow* own = view_->windowHandle();
        if (!own) return;
        if (!parent) view_->hide();
        own->setParent(parent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) painted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    // What an emptied disk cache still holds: its index and a few empty table files.
    static constexpr int32_t kClearWaitMs = 10000;
    static constexpr qint64 kRegrabMs = 200;

    void send_mouse(QEvent::Type type, int32_t x, int32_t y, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* target = view_->focusProxy();
        if (!target) return;
        const QPointF local(x, y);
        const QPointF global = target->mapToGlobal(local);
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    void connect_signals() {
        QObject::connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (!listener_) return;
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                painted_ = true;
                return;
            }
            if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) return;
            const int32_t error = load_error(info);
            if (error) listener_->page_error(error);
            // A page the server sent with an error status still is the document shown.
            const bool http_answer = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus || http_answer) {
                painted_ = true;
                listener_->page_complete();
            }
            listener_->state_changed();
        });
        QObject::connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
            if (listener_) listener_->title_changed(title.toStdString());
        });
        QObject::connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            if (listener_) listener_->url_changed(url.toString().toStdString());
        });
        QObject::connect(page_, &QWebEnginePage::linkHovered, this, [this](const QString& link) {
            if (listener_) listener_->status_changed(link.toStdString());
        });
        QObject::connect(page_, &QWebEnginePage::loadProgress, this, [this](int percent) {
            if (listener_) listener_->progress(percent, 100);
        });
        QObject::connect(page_, &QWebEnginePage::scrollPositionChanged, this, [this](const QPointF&) {
            if (listener_) listener_->scrolled();
        });
        QObject::connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            // Not opened: the address is handed on as data.
            if (listener_) listener_->new_window_requested(request.requestedUrl().toString().toStdString());
        });
    }

    WebViewKind kind_;
    WebViewListener* listener_;
    QString storage_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    bool painted_ = true;
    QElapsedTimer last_grab_;
};

}  // namespace

// The plugin's entry points (see web_view_plugin.h).
extern "C" __attribute__((visibility("default"))) void quorel_web_view_set_parent(QWindow* window) {
    set_web_view_parent(window);
    for (QtWebView* view : g_child_views) view->attach_to(window);
}

extern "C" __attribute__((visibility("default"))) WebView* quorel_web_view_make(int kind, WebViewListener* listener) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    web_engine_prepare_process();
    return new QtWebView(static_cast<WebViewKind>(kind), listener);
}
