/*
 * Reads the desktop's light or dark setting over D-Bus and reports changes of it.
 * SystemColorScheme makes a blocking call and answers NoPreference at each step that fails; a
 * reply passes through UnwrapValue and ColorSchemeFromAppearanceValue. WatchSystemColorScheme
 * tells only that something changed, so its callback has to call SystemColorScheme for the new
 * value. The watch needs the application object to exist first.
 */
#include "platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QCoreApplication>
#include <QDBusVariant>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The Read call blocks its caller, so a portal that does not answer may hold it for half a second
// at most.
constexpr int kPortalTimeoutMs = 500;
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// Older portals answer Read with the value wrapped in one more variant.
std::optional<uint32_t> UnwrapValue(QVariant value) {
  // Peels off however many wrappers there are; a plain number passes through untouched. What
  // cannot be read as an unsigned number gives none.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const uint32_t number = value.toUInt(&ok);
  return ok ? std::optional<uint32_t>(number) : std::nullopt;
}

// Looks only for signs of a bus, an address in the environment or an entry named "bus" in the
// runtime folder, and does not connect. With the error argument, a folder that cannot be examined
// counts as no bus instead of throwing.
bool HasSessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace

TSystemColorScheme ColorSchemeFromAppearanceValue(std::optional<uint32_t> value) {
  if (!value) return TSystemColorScheme::NoPreference;
  switch (*value) {
    case 1: return TSystemColorScheme::Dark;
    case 2: return TSystemColorScheme::Light;
    default: return TSystemColorScheme::NoPreference;
  }
}

TSystemColorScheme SystemColorScheme() {
  // Without a session bus to reach, connecting would try to start one.
  if (!HasSessionBus()) return TSystemColorScheme::NoPreference;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return TSystemColorScheme::NoPreference;
  QDBusInterface portal(kPortalService, kPortalPath, kPortalInterface, bus);
  if (!portal.isValid()) return TSystemColorScheme::NoPreference;
  portal.setTimeout(kPortalTimeoutMs);
  const QDBusReply<QDBusVariant> reply =
      portal.call(QStringLiteral("Read"), kAppearance, kColorSchemeKey);
  if (!reply.isValid()) return TSystemColorScheme::NoPreference;
  return ColorSchemeFromAppearanceValue(UnwrapValue(reply.value().variant()));
}

void WatchSystemColorScheme(std::function<void()> changed) {
  // The application object is needed as the timer's parent, and its event loop delivers both the
  // signal and the timeout.
  if (!HasSessionBus() || QCoreApplication::instance() == nullptr) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // The bus signal starts a zero-length timer through its slot (a slot may take fewer arguments
  // than the signal), and the timer's end calls back: no slot of our own is needed.
  auto* relay = new QTimer(QCoreApplication::instance());
  relay->setSingleShot(true);
  // Even at zero length the callback runs from the event loop, after the signal's delivery has
  // returned. A further signal before then restarts the timer, so the two give one call.
  relay->setInterval(0);
  QObject::connect(relay, &QTimer::timeout, relay, std::move(changed));
  // The string list filters on the signal's first two arguments, so changes of other settings do
  // not start the timer. If the subscription fails the relay is deleted; otherwise it lives as
  // long as the application.
  if (!bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"),
                   QStringList{kAppearance, kColorSchemeKey}, QStringLiteral("ssv"), relay, SLOT(start())))
    delete relay;
}

}  // namespace platform
