// Sleep requests through systemd-logind on the system D-Bus.
//
// Each request opens a private connection to the bus at the system bus address and closes it again,
// so that the address is read at the time of the request ($DBUS_SYSTEM_BUS_ADDRESS, else the
// standard socket) and no bus connection stays open in between.
#include "platform/system/system_sleep.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atomic>
#include <cstdlib>

namespace {

constexpr int kReplyTimeoutMs = 25000;

// Where the system bus listens: $DBUS_SYSTEM_BUS_ADDRESS, else the standard socket.
QString system_bus_address() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address && *address ? QString::fromUtf8(address) : QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
}

}  // namespace

bool request_system_sleep(bool hibernate) {
    static std::atomic<int> requests{0};
    const QString name = QStringLiteral("quorel-sleep-%1").arg(++requests);
    bool accepted = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(system_bus_address(), name);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"));
            call << false;  // not interactive: no permission dialog
            accepted = bus.call(call, QDBus::Block, kReplyTimeoutMs).type() == QDBusMessage::ReplyMessage;
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return accepted;
}
