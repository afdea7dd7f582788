#pragma once
// The hyphenation options of a document as the "Hyphenation: %s" dialog edits them: automatic
// hyphenation, words in capitals, the zone and the limit of consecutive hyphenated lines, with
// the language whose custom patterns the "Customize" button edits. Cancel takes back what the
// customisation changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/DocLayoutState.h"

class TLangHyphData;

// What the dialog ended with.
enum class THyphOptionsResult { Ok = 0, Cancel = 1, Manual = 2 };

constexpr int32_t kMinHyphenationZone = 144;     // 0.1 inch
constexpr int32_t kMaxHyphenationZone = 31680;   // 22 inches
constexpr int32_t kMaxConsecutiveHyphens = 32767;
// The optional message that asks before the Manual button turns automatic hyphenation off.
constexpr int kOptMsgManualHyphenation = 22;

// The limit field shows 0 as "No limit" and reads that text, in any case, as 0.
std::u16string FormatHyphenationLimit(int32_t limit);
std::optional<int32_t> ParseHyphenationLimitWord(std::u16string_view text);

class THyphOptionsModel {
 public:
  // Copies the options and the language data's custom patterns, to restore on Cancel.
  THyphOptionsModel(const THyphenationSettings& options, TLangHyphData& language);

  // "Hyphenation: " and the language's display name.
  std::string Caption() const;
  TLangHyphData& LanguageData() const { return m_language; }

  bool automatic = false;
  bool capitals = true;
  int32_t zone = kMinHyphenationZone;
  int32_t limit = 0;

  // The buttons: whether the dialog closes. The number fields must be valid for OK and Manual;
  // Manual with automatic hyphenation on asks optional message 22 first and closes on Yes only,
  // turning automatic hyphenation off.
  bool PressOk(bool fieldsValid);
  bool PressManual(bool fieldsValid);
  void PressCancel();

  THyphOptionsResult Result() const { return m_result; }
  // The options as the dialog leaves them.
  THyphenationSettings Options() const;

 private:
  TLangHyphData& m_language;
  std::vector<std::u16string> m_savedPatterns;
  THyphOptionsResult m_result = THyphOptionsResult::Cancel;
};
