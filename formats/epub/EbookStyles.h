#pragma once
// The one style sheet of an eBook: per heading level the most frequent character format becomes
// the element's rule, every paragraph format a class and every other character format a run
// class; list items, table cells and rules get classes too. Lengths are in em of the element's
// size so that a reader's font size scales the whole book.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FormatProps.h"

class TDoc;
struct TBorder;

// A run's format as counted and written: the prepared character properties and the line height
// (240ths of a line, or kNoEbookLineHeight).
constexpr int32_t kNoEbookLineHeight = -32768;
struct TEbookCharRecord {
  TCharProps props{};
  int32_t lineHeight = kNoEbookLineHeight;
  bool operator==(const TEbookCharRecord &) const = default;
};

// A paragraph written as an HTML list item: its reduced format, its level's number format and level.
struct TEbookListItemRecord {
  TParFormat format;
  int32_t numberFormat = 0;
  int32_t level = 0;
  bool operator==(const TEbookListItemRecord &) const = default;
};

// "p" for level 0, "h1" to "h9" for the headings.
std::string EbookLevelTag(int level);
// The paragraph's heading number, 1 to 9: that of its built-in heading style, else its outline
// level plus 1 (headings of other programs' styles carry only their level); 0 for body text.
int EbookParLevel(const TDoc &doc, int32_t par);

// twips against a size in half points as em: "0", ".5em", "1.5em", "-.25em".
std::string EbookEm(int32_t twips, int32_t halfPoints);
// A size in half points as percent of 11 pt: "109%".
std::string EbookPercentOf11pt(int32_t halfPoints);

std::string EbookParCss(const TParFormat &format, int32_t levelSize);
enum class TEbookSizeMode { Percent, Em };
std::string EbookCharCss(const TEbookCharRecord &record, TEbookSizeMode mode, int32_t levelSize);
// name + ":none;" for no border, else name + the style word and a colour that is not automatic.
std::string EbookBorderCss(const TBorder &border, const char *name);
std::string EbookBordersCss(const TBorder &left, const TBorder &right, const TBorder &top, const TBorder &bottom);
std::string EbookPaddingCss(int32_t left, int32_t right, int32_t top, int32_t bottom);
// The reduction every counted and written run format gets: fonts dropped when they are not
// saved, effects turned into what CSS shows, the rest unset.
TCharProps EbookCharPrep(const TCharProps &format, int32_t fontSave);
// The text without trailing semicolons.
std::string TrimSemicolons(std::string css);

// A face embedded in the book: its name, the file's name without blanks and its style bits
// (1 bold, 2 italic).
struct TEbookEmbeddedFont {
  std::u16string face;
  std::string fileName;
  int style = 0;
};

// What the style sheet's head says beyond the classes.
struct TEbookSheetOptions {
  bool pageMargins = false;
  std::array<std::string, 4> margins{};  // left, right, top, bottom as typed
  int32_t marginUnit = 2;
  bool htmlLists = false;  // list items are written as HTML lists
};

class TEbookStyles {
 public:
  static constexpr int kLevelCount = 10;

  // Counts the formats of the main text and the notes. fullPage tells the paragraphs recorded
  // as full-page pictures; htmlListItem the paragraphs written as HTML list items.
  void Gather(TDoc &doc, int32_t fontSave, const std::vector<bool> &fullPage, const std::vector<bool> &htmlListItem);

  bool SingleSpacing() const { return m_singleSpacing; }
  int32_t LevelSize(int level) const;
  const TCharProps &LevelDefault(int level) const { return m_levels[static_cast<size_t>(level)].defaultChars; }
  // The line height a run of the paragraph records.
  int32_t LineHeightOf(const TParFormat &format) const;

  // Class numbers; a format not counted yet is added (it still gets its rule, the sheet being
  // written after the chapters).
  int ParClass(int level, const TParFormat &reduced);
  int CharClass(int level, const TEbookCharRecord &record);
  // True when the run class writes nothing: the level's default, or equal to it in what CSS shows.
  bool IsPlainRun(int level, int index) const;
  int ListItemClass(const TEbookListItemRecord &record);
  int CellClass(const std::string &css) { return StyleIndex(m_cellStyles, css); }
  int RuleClass(const std::string &css) { return StyleIndex(m_ruleStyles, css); }

  // The lines of "style.css" joined with CR LF.
  std::string StyleSheet(const std::vector<TEbookEmbeddedFont> &fonts, const TEbookSheetOptions &options) const;
  // Every distinct character format of every level, for the fonts to embed.
  std::vector<TCharProps> AllCharFormats() const;

 private:
  struct TLevel {
    std::vector<TParFormat> pars;
    std::vector<TEbookCharRecord> chars;
    TCharProps defaultChars{};
    int defaultIndex = -1;
  };
  static int StyleIndex(std::vector<std::string> &list, const std::string &css);
  // The record without what equals the level's default (sizes of raised and lowered text kept).
  TEbookCharRecord RunDifference(int level, const TEbookCharRecord &record) const;

  std::array<TLevel, kLevelCount> m_levels;
  std::vector<TEbookListItemRecord> m_listItems;
  std::vector<std::string> m_cellStyles;
  std::vector<std::string> m_ruleStyles;
  bool m_singleSpacing = false;
};

// The paragraph format as counted: attributes 0 to 7, 9, 11 and 12; spaces as laid out (automatic
// spacing resolved, none before a story's first paragraph); a full-page picture centred without spaces.
TParFormat EbookReducedParFormat(TDoc &doc, int32_t par, bool fullPagePicture);
