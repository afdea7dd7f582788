#pragma once
// The rules of the Index dialog apart from its widgets: the options of an INDEX code edited until
// OK, which controls are enabled, the columns field ("Auto" for 0), the checks of OK and the code
// built for the document, the preview and the remembered code of a new index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/model/FieldCodes.h"

constexpr int kIndexMaxColumns = 4;
constexpr const char* kIndexAutoColumns = "Auto";

// What the code is built for: the document, the preview (no identifier or bookmark, automatic
// columns as the section has them) or the remembered code of a new index (no identifier or
// bookmark).
enum class TIndexCodeUse : uint8_t { Document, Preview, Memory };

class TIndexDialogModel {
 public:
  // defaultLanguage stands for a code without a language.
  TIndexDialogModel(std::u16string_view code, bool columnsAllowed, int32_t defaultLanguage,
                    std::vector<std::u16string> identifiers, std::vector<std::u16string> bookmarks);

  bool RunIn() const { return m_options.runIn != 0; }
  void SetRunIn(bool on) { m_options.runIn = on ? 1 : 0; }
  bool RightAligned() const { return m_options.rightAlignedWithTab != 0; }
  void SetRightAligned(bool on) { m_options.rightAlignedWithTab = on ? 1 : 0; }
  int Leader() const { return m_options.tabLeader; }
  void SetLeader(int leader) { m_options.tabLeader = static_cast<uint8_t>(leader); }
  bool RightAlignEnabled() const { return !RunIn(); }
  bool LeaderEnabled() const { return !RunIn() && RightAligned(); }

  bool ColumnsAllowed() const { return m_columnsAllowed; }
  // The columns field: "Auto" (or empty) for 0, else 0..4.
  const std::string& ColumnsText() const { return m_columnsText; }
  void SetColumnsText(const std::string& text) { m_columnsText = text; }
  std::optional<int> Columns() const;
  // The field's text for a number: "Auto" for 0.
  static std::string ColumnsTextOf(int columns);

  bool Headings() const { return m_options.headingLetters != 0; }
  void SetHeadings(bool on) { m_options.headingLetters = on ? 1 : 0; }
  int32_t Language() const { return m_options.language; }
  void SetLanguage(int32_t language) { m_options.language = language; }
  const std::u16string& Identifier() const { return m_options.entryType; }
  void SetIdentifier(const std::u16string& text) { m_options.entryType = text; }
  const std::u16string& Bookmark() const { return m_options.bookmark; }
  void SetBookmark(const std::u16string& text) { m_options.bookmark = text; }
  const std::vector<std::u16string>& Identifiers() const { return m_identifiers; }
  const std::vector<std::u16string>& Bookmarks() const { return m_bookmarks; }

  // What keeps OK from closing.
  enum class TProblem : uint8_t { None, InvalidColumns, UnknownBookmark };
  TProblem Check() const;
  std::u16string TrimmedBookmark() const;
  // sectionColumns replaces automatic columns in the preview.
  std::u16string BuildCode(TIndexCodeUse use, int sectionColumns = 1) const;

 private:
  TIndexOptions m_options;
  bool m_columnsAllowed;
  std::string m_columnsText;
  std::vector<std::u16string> m_identifiers;
  std::vector<std::u16string> m_bookmarks;
};
