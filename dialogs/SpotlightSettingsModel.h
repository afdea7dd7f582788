#pragma once
// The rules of "Spotlight Settings" apart from its widgets: the bits of the "Spotlight" setting the
// controls set, the least height of the lit band, and the first-use information.

#include <cstdint>
#include <optional>

#include "document/layout/DocumentPainter.h"

// The items of the dimming list, in its order.
enum class TDimLevel : uint8_t { Light, Moderate, Strong, Heavy };

class TSpotlightSettingsModel {
 public:
  // The least height field allows 16 to the screen height; defaultHeight stands in for a field
  // that is not valid.
  TSpotlightSettingsModel(uint16_t flags, int32_t minHeight, int32_t screenHeight, int32_t defaultHeight);

  uint16_t Flags() const { return m_flags; }
  int32_t MinHeight() const { return m_minHeight; }
  int32_t MaxHeight() const { return m_screenHeight; }

  // The dialog became active: true once while the settings were never chosen (the caller then
  // informs the user); the not-chosen bit is cleared.
  bool TakeFirstUse();
  static constexpr const char* kFirstUseText =
      "Before using it for the first time, please choose your desired settings for the Spotlight mode.";

  void SetParagraph(bool on) { SetBit(spotlight_flags::kParagraph, on); }
  void SetBlur(bool on) { SetBit(spotlight_flags::kBlur, on); }
  void SetDimming(bool on, TDimLevel level);
  void SetCenter(bool on) { SetBit(spotlight_flags::kCenter, on); }
  void SetHideCursor(bool on) { SetBit(spotlight_flags::kHideCursor, on); }
  // The minimum box: off means none; on takes the field's value, or the default when the field
  // is not valid.
  void SetMinimumOn(bool on, std::optional<int32_t> field);
  // A typed height: a valid one becomes the minimum, another changes nothing.
  void SetHeightField(std::optional<int32_t> field);
  bool IsValidHeight(std::optional<int32_t> field) const;

  // What the controls show.
  bool Paragraph() const { return (m_flags & spotlight_flags::kParagraph) != 0; }
  bool Blur() const { return (m_flags & spotlight_flags::kBlur) != 0; }
  bool Dimming() const { return (m_flags & spotlight_flags::kDimming) != 0; }
  // The level the list shows: the highest dimming bit, "strong" without dimming.
  TDimLevel DimLevel() const;
  bool Center() const { return (m_flags & spotlight_flags::kCenter) != 0; }
  bool HideCursor() const { return (m_flags & spotlight_flags::kHideCursor) != 0; }
  bool MinimumOn() const { return m_minHeight != 0; }
  // The height field's value: the minimum, or the default while there is none.
  int32_t FieldHeight() const { return m_minHeight != 0 ? m_minHeight : m_defaultHeight; }

  // OK: with a minimum the height field must be valid.
  bool CanAccept(std::optional<int32_t> field) const { return !MinimumOn() || IsValidHeight(field); }

 private:
  void SetBit(uint16_t bit, bool on) { m_flags = on ? m_flags | bit : m_flags & ~bit; }

  uint16_t m_flags;
  int32_t m_minHeight;
  int32_t m_screenHeight;
  int32_t m_defaultHeight;
};
