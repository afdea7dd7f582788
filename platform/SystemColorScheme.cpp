#include "platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr int kPortalTimeoutMs = 500;

// Older portals answer Read with the value wrapped in one more variant.
std::optional<uint32_t> UnwrapValue(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const uint32_t number = value.toUInt(&ok);
  return ok ? std::optional<uint32_t>(number) : std::nullopt;
}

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
  QDBusInterface portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                        QStringLiteral("org.freedesktop.portal.Settings"), bus);
  if (!portal.isValid()) return TSystemColorScheme::NoPreference;
  portal.setTimeout(kPortalTimeoutMs);
  const QDBusReply<QDBusVariant> reply =
      portal.call(QStringLiteral("Read"), QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
  if (!reply.isValid()) return TSystemColorScheme::NoPreference;
  return ColorSchemeFromAppearanceValue(UnwrapValue(reply.value().variant()));
}

}  // namespace platform
