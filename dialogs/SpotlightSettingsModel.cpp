/*
 * Keeps the Spotlight settings as a set of flag bits and one height, where a height of 0 means
 * that there is no minimum. Setters change these in place and getters read them back for the
 * controls. Typed heights arrive as optionals and are checked by IsValidHeight before they are
 * stored.
 */
#include "dialogs/SpotlightSettingsModel.h"

#include <algorithm>

namespace {

constexpr int32_t kLeastHeight = 16;

}  // namespace

// A minimum below 16 counts as none: 10 becomes 0, 16 stays 16. The screen height is raised to at
// least 16, so that std::clamp never gets a lower bound above its upper one.
TSpotlightSettingsModel::TSpotlightSettingsModel(uint16_t flags, int32_t minHeight, int32_t screenHeight, int32_t defaultHeight)
    : m_flags(flags),
      m_minHeight(minHeight < kLeastHeight ? 0 : minHeight),
      m_screenHeight(std::max(screenHeight, kLeastHeight)),
      m_defaultHeight(std::clamp(defaultHeight, kLeastHeight, std::max(screenHeight, kLeastHeight))) {}

bool TSpotlightSettingsModel::TakeFirstUse() {
  if (!(m_flags & spotlight_flags::kNotChosen)) return false;
  m_flags &= ~spotlight_flags::kNotChosen;
  return true;
}

void TSpotlightSettingsModel::SetDimming(bool on, TDimLevel level) {
  // The old level goes first: DimLevel reports the highest bit, so a leftover Heavy would hide a
  // new Light.
  m_flags &= ~spotlight_flags::kDimming;
  if (!on) return;
  switch (level) {
    case TDimLevel::Light: m_flags |= spotlight_flags::kDimLight; break;
    case TDimLevel::Moderate: m_flags |= spotlight_flags::kDimModerate; break;
    case TDimLevel::Strong: m_flags |= spotlight_flags::kDimStrong; break;
    case TDimLevel::Heavy: m_flags |= spotlight_flags::kDimHeavy; break;
  }
}

TDimLevel TSpotlightSettingsModel::DimLevel() const {
  if (m_flags & spotlight_flags::kDimHeavy) return TDimLevel::Heavy;
  if (m_flags & spotlight_flags::kDimStrong) return TDimLevel::Strong;
  if (m_flags & spotlight_flags::kDimModerate) return TDimLevel::Moderate;
  if (m_flags & spotlight_flags::kDimLight) return TDimLevel::Light;
  return TDimLevel::Strong;
}

bool TSpotlightSettingsModel::IsValidHeight(std::optional<int32_t> field) const {
  return field && *field >= kLeastHeight && *field <= m_screenHeight;
}

void TSpotlightSettingsModel::SetMinimumOn(bool on, std::optional<int32_t> field) {
  if (!on) {
    m_minHeight = 0;
    return;
  }
  m_minHeight = IsValidHeight(field) ? *field : m_defaultHeight;
}

void TSpotlightSettingsModel::SetHeightField(std::optional<int32_t> field) {
  // The field is shut while there is no minimum; a height typed then does not make one.
  if (MinimumOn() && IsValidHeight(field)) m_minHeight = *field;
}
