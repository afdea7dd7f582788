#pragma once
// The rules of the "Drop Cap" dialog (TDropCapForm) apart from its widgets: the drop-cap
// settings record ("DropCapProps": position, lines, 16-bit distance and four bytes passed
// through) with its mixed values, and the font chosen from the installed ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/ObjectDialogHooks.h"

constexpr uint8_t kDropCapMixedByte = 0x80;
constexpr int32_t kDropCapMixedDistance = 0x8000;
constexpr int32_t kMaxDropCapLines = 10;
constexpr int32_t kMaxDropCapDistance = 31680;
constexpr char kCurrentFontEntry[] = "(current font)";

enum class TDropCapPosition : uint8_t { None = 0, Dropped = 1, InMargin = 2 };

// "DropCapProps" as hexadecimal text, and back; a text that is not 16 hexadecimal digits, or
// whose position or line count is out of range, gives the defaults (01 03 00 00 00 00 00 00).
std::string DropCapRecordText(const TDropCapRecordBytes& record);
TDropCapRecordBytes DropCapRecordFromText(std::string_view text);

class TDropCapModel {
 public:
  // fonts: the installed font names in list order (favourites first).
  TDropCapModel(const TDropCapRecordBytes& record, const std::u16string& fontName, std::vector<std::u16string> fonts);

  // 0 none, 1 dropped, 2 in the margin; kDropCapMixedByte when the drop caps differ.
  uint8_t Position() const { return m_record[0]; }
  void SetPosition(TDropCapPosition position) { m_record[0] = static_cast<uint8_t>(position); }
  // The fields are for a drop cap only.
  bool FieldsEnabled() const { return Position() != static_cast<uint8_t>(TDropCapPosition::None); }
  // None when mixed.
  std::optional<int32_t> Lines() const;
  void SetLines(int32_t lines);
  std::optional<int32_t> Distance() const;
  void SetDistance(int32_t twips);

  // "(current font)" first, then the installed fonts; the given one is selected, "(current
  // font)" when it is not installed.
  const std::vector<std::u16string>& FontEntries() const { return m_entries; }
  int FontIndex() const { return m_fontIndex; }
  void SetFontIndex(int index);
  // The record and the font name OK returns (empty for the current font).
  const TDropCapRecordBytes& Record() const { return m_record; }
  std::u16string FontName() const;

 private:
  TDropCapRecordBytes m_record;
  std::vector<std::u16string> m_entries;
  int m_fontIndex = 0;
};
