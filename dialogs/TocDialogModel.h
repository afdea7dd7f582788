#pragma once
// The rules of "Table Of Contents" and "Entries Of Table Of Contents" apart from their widgets: a
// copy of the table-of-contents options edited until OK, the templates whose TOC styles format
// the table, and the choice of the paragraphs that feed it (outline levels, or custom styles with
// their levels, and the bookmark of a fragment).

#include <cstdint>
#include <string>
#include <vector>

#include "document/model/FieldCodes.h"

class TStyleList;

constexpr const char16_t* kDefaultTocTitle = u"Table Of Contents";
constexpr const char* kTocThisDocument = "This document";
constexpr uint8_t kTocLeaderMixed = 255;
constexpr const char* kMsgSpecifyTocLevels = "Please specify TOC levels for custom styles.";
constexpr const char* kMsgBookmarkNotFound = "The \"%s\" bookmark could not be found in this document.";

// A template offered by "Use formats from:": its name without extension, and its path.
struct TTocTemplate {
  std::u16string name;
  std::u16string path;
};

// Right-align and leader as the TOC styles of the list format the table: right-aligned when
// every TOC style present has a tab stop; the leader of their first stops when they agree, else
// mixed (255). Nothing changes when the list has no TOC style.
void ReadTocStyleLayout(const TStyleList& styles, TTocOptions& options);

class TTocDialogModel {
 public:
  TTocDialogModel(const TTocOptions& options, std::vector<TTocTemplate> templates);

  const TTocOptions& Options() const { return m_options; }
  TTocOptions& Options() { return m_options; }

  void SetShowTitle(bool on);
  void SetTitle(const std::u16string& title) { m_options.title = title; }
  void SetPageNumbers(bool on) { m_options.pageNumbers = on ? 1 : 0; }
  void SetRightAligned(bool on) { m_options.rightAligned = on ? 1 : 0; }
  void SetLeader(int leader) { m_options.tabLeader = static_cast<uint8_t>(leader); }
  bool TitleEnabled() const { return m_options.showTitle != 0; }
  bool RightAlignEnabled() const { return m_options.pageNumbers != 0; }
  bool LeaderEnabled() const { return m_options.pageNumbers != 0 && m_options.rightAligned != 0; }

  // "This document" and the templates' names.
  std::vector<std::u16string> FormatChoices() const;
  int FormatIndex() const;
  // 0 clears the template; another choice stores the template, whose TOC styles (when given)
  // set right-align and the leader.
  void ChooseFormat(int index, const TStyleList* templateStyles);
  const std::vector<TTocTemplate>& Templates() const { return m_templates; }

 private:
  TTocOptions m_options;
  std::vector<TTocTemplate> m_templates;
};

// A style of the entries list: the first group has an outline level (drawn in bold).
struct TTocStyleRow {
  std::u16string name;         // the style's own name, written into the options
  std::u16string displayName;  // shown
  bool outline = false;
  int level = 0;  // 0 none, 1..9
};

class TTocEntriesModel {
 public:
  TTocEntriesModel(const TTocOptions& options, const TStyleList& styles, std::vector<std::u16string> bookmarks);

  bool CustomStyles() const { return m_custom; }
  void SetCustomStyles(bool on) { m_custom = on; }
  int LevelsIndex() const { return m_levels - 1; }  // "1".."9"
  void SetLevelsIndex(int index) { m_levels = index + 1; }
  bool DirectOutlineLevels() const { return m_direct; }
  void SetDirectOutlineLevels(bool on) { m_direct = on; }
  const std::vector<TTocStyleRow>& Rows() const { return m_rows; }
  void SetLevel(int row, int level) { m_rows[static_cast<size_t>(row)].level = level; }
  const std::vector<std::u16string>& Bookmarks() const { return m_bookmarks; }
  const std::u16string& Bookmark() const { return m_bookmark; }
  void SetBookmark(const std::u16string& text) { m_bookmark = text; }

  // What keeps OK from closing: custom styles without a level, or a bookmark the document lacks.
  enum class TProblem : uint8_t { None, NoLevels, UnknownBookmark };
  TProblem Check() const;
  std::u16string TrimmedBookmark() const;
  // The choices into the options.
  void Commit(TTocOptions& options) const;

 private:
  bool m_custom = false;
  int m_levels = 3;
  bool m_direct = false;
  std::vector<TTocStyleRow> m_rows;
  std::vector<std::u16string> m_bookmarks;
  std::u16string m_bookmark;
};
