// The web engine's process switches, set through the environment variables the engine reads when
// it starts.
#include "platform/posix/webview/web_engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QByteArray>

void web_engine_prepare_application() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

void web_engine_prepare_process() {
    static bool done = false;
    if (done) return;
    done = true;
    // Chromium's sandbox cannot start as root (it exits with "Running as root without --no-sandbox
    // is not supported"). CI and the build machines run as root, so there, and only there, the
    // sandbox is switched off; a normal user keeps it.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const char* ours[] = {"--disable-background-networking", "--disable-component-update", "--disable-sync",
                          "--no-first-run", "--disable-gpu", "--disable-domain-reliability",
                          "--disable-breakpad", "--metrics-recording-only"};
    for (const char* flag : ours)
        if (!flags.contains(flag)) flags += QByteArray(" ") + flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // The engine prints its whole command line when it starts; QT_LOGGING_RULES can still ask for it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false"));
}
