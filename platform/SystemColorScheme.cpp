#include "platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>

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
