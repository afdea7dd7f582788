#pragma once
// The lists of an RTF document: the list table's definitions into the load's source lists, the
// list overrides into the document's lists (overrides without a start of their own share the
// list they name), the pictures of picture bullets, and the "\ls" and "\ilvl" words of
// paragraphs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

class TAutoList;
class TRtfCharacterWords;
class TRtfParagraphWords;
class TShape;
struct TListLevel;

class TRtfListTables {
 public:
  TRtfListTables(TDocLoadContext& context, TRtfCharacterWords& characters, TRtfParagraphWords& paragraphs);
  ~TRtfListTables();

  // "\listtable" and "\listoverridetable" are read between Begin and End.
  void BeginTable();
  void EndTable();
  // Inside the tables only list and level words count.
  bool InTable() const { return m_tableDepth > 0; }

  void BeginList();
  // A level's formatting words go to the level until EndLevel; the caller saves and restores
  // the group state around them.
  void BeginLevel();
  void EndLevel();
  // "\leveltext": its length byte first, placeholders 0..8 for the levels' numbers.
  void SetLevelText(std::u16string text);
  void BeginOverride();
  void EndOverride();
  // After each "\lfolevel" the next override level is read.
  void EndOverrideLevel();

  // The pictures of "\listpicture", in order; pictures read into it are attached afterwards.
  std::vector<TShape*>& Pictures() { return m_pictures; }
  void AttachPictures();

  // Old-style numbering ("\pn") of the current paragraph, or of the style being read: a simple
  // list of its own when it gives a text.
  void BeginNumbering();
  void SetNumberingText(bool before, std::u16string text);
  void EndNumbering();

  // The list words; false for other words.
  bool HandleWord(int keyword, const TRtfToken& token);

 private:
  struct TOverrideLevel;
  TListLevel* TargetLevel();
  TAutoList* LastSourceList();

  TDocLoadContext& m_context;
  TRtfCharacterWords& m_characters;
  TRtfParagraphWords& m_paragraphs;
  int m_tableDepth = 0;
  int m_levelsRead = 0;
  bool m_inLevel = false;
  bool m_inOverride = false;
  int32_t m_overrideListId = 0;
  int32_t m_overrideNumber = 0;
  bool m_overrideStartSeen = false;
  int m_overrideLevel = 0;
  std::vector<TOverrideLevel> m_overrideLevels;
  std::vector<TShape*> m_pictures;
  // Levels whose "\levelpicture" came before the pictures.
  struct TPendingPicture {
    TListLevel* level;
    int32_t index;
  };
  std::vector<TPendingPicture> m_pendingPictures;
  bool m_inNumbering = false;
  std::unique_ptr<TListLevel> m_numbering;
  std::u16string m_textBefore;
  std::u16string m_textAfter;
  bool m_numberShown = false;  // a number format or a body level was named
  bool m_continuation = false;  // the paragraph goes on in a list without a number of its own
};
