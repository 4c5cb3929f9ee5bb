// Screen captures through the toolkit's screen grab (platform/window/screen_capture.h).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstring>

#include "platform/window/screen_capture.h"

namespace {

bool platform_is_virtual() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

ImageData* screen_capture(uint64_t window, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || platform_is_virtual()) return nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return nullptr;
    const QPixmap grab = screen->grabWindow(static_cast<WId>(window), x, y, width, height);
    if (grab.isNull()) return nullptr;
    const QImage shot = grab.toImage().convertToFormat(QImage::Format_RGBA8888);
    if (shot.isNull() || shot.width() <= 0 || shot.height() <= 0) return nullptr;
    auto* picture = new ImageData;
    if (!picture->init(IMAGE_RGBA, shot.width(), shot.height())) {
        image_data_destroy(picture);
        return nullptr;
    }
    const size_t row_bytes = static_cast<size_t>(shot.width()) * 4;
    for (int32_t row = 0; row < shot.height(); ++row)
        std::memcpy(picture->pixels + static_cast<size_t>(shot.height() - 1 - row) * row_bytes, shot.constScanLine(row),
                    row_bytes);
    picture->set_alpha(255);
    return picture;
}
