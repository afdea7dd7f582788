#pragma once
// The state of one ODT read, shared by the reading of the body, the styles, the pages and the
// fields: the parsed parts, the style lists, the three character sets and the list, section and
// note state.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/Field.h"
#include "formats/ReaderFrame.h"

class TAutoList;
class TField;
class TPar;
class TSection;
class TXML;

// Where the text being read goes.
enum class TOdtPhase : uint8_t { Body = 0, Footnote = 1, Endnote = 2, HeaderFooter = 3 };

// The outline level of body text.
constexpr int32_t kOdtBodyTextLevel = 9;

// What the reader keeps of each list it made: the id later lists continue by, the list style's
// name, and the levels whose indent the list style gives outright.
struct TOdtListInfo {
  TAutoList* list = nullptr;
  std::u16string id;
  std::u16string styleName;
  std::array<bool, 9> explicitIndent{};
};

// A paragraph style's drop cap: its record and how many characters it takes (0: the first word).
struct TOdtDropCap {
  TDropCapRecord record;
  int32_t length = 1;
};

struct TOdtReadContext {
  explicit TOdtReadContext(TDocLoadContext& load);

  TDocLoadContext& Load;
  TDoc& Doc;

  const TXML* Content = nullptr;  // root of "content.xml"; its body's elements are freed as read
  const TXML* Styles = nullptr;   // root of "styles.xml"

  // Automatic styles live only while the body is read.
  std::unique_ptr<TStyleList> AutoParStyles;
  std::unique_ptr<TStyleList> AutoTextStyles;

  bool TabsRelativeToIndent = true;
  TOdtPhase Phase = TOdtPhase::Body;

  bool InParagraph = false;
  std::vector<TXML*> Pending;  // paragraphs and lists met inside a paragraph, read after it
  bool ReadingPending = false;
  int32_t Depth = 0;

  TCharProps Emitted{};  // the values last written into the current paragraph
  TCharProps Base{};     // the paragraph style's
  TCharProps Wanted{};   // slot 8: index in Load.SourceStyles of the character style, or -1

  std::u16string PendingMasterPage;
  // The master page each section was set up from, by section.
  std::vector<std::pair<const TSection*, std::u16string>> SectionMasterPages;
  // Sections in text order; the last is the one the text goes on in.
  std::vector<TSection*> Sections;

  std::vector<TOdtListInfo> ListInfos;
  TAutoList* List = nullptr;
  int32_t ListDepth = -1;
  bool FirstParOfItem = false;
  bool InListHeader = false;

  std::vector<uint8_t> NoteMark;  // the content a note's first paragraph begins with
  int32_t NoteMarkChars = 0;
  bool HasNoteMark = false;

  // The drop caps of paragraph styles, by style.
  std::unordered_map<const TStyle*, TOdtDropCap> DropCaps;

  bool InSection = false;
  bool InToc = false;
  bool ChapterFieldRead = false;
  int32_t TocLevel = 9;
  // The table-of-contents level each hyperlink was read under.
  std::vector<std::pair<const TField*, int32_t>> LinkTocLevels;

  // The paragraphs of the block being read: the document's main text, or a note's or header's
  // own list while one is read.
  std::vector<std::unique_ptr<TPar>>* StoryList = nullptr;

  int32_t BlockParCount() const;
  TPar& BlockPar(int32_t index) const;
  // Appends a new paragraph to the block and makes it the current one.
  TPar& AddBlockPar(std::unique_ptr<TPar> par);
  // Takes the block's last paragraph away.
  std::unique_ptr<TPar> RemoveLastBlockPar();
  // The paragraph before the current one, or none.
  TPar* ParBeforeCurrent() const;

  // The content's automatic "style:style" of that name, else the empty node. Looked up by name for
  // every table, row, cell and section, so the styles are indexed on the first look-up, once the
  // body is being read and all of them are there.
  const TXML* ContentAutomaticStyle(const std::u16string& name);
  // The index of the last style of exactly that name in the list, else -1. Every paragraph and
  // span looks its style up by name, so each list's names are indexed; styles are only appended
  // while a document is read, and each look-up first takes in those added since the last.
  int LastStyleNamed(const TStyleList& styles, const std::u16string& name) const;

  TSection& LastSection() const { return *Sections.back(); }
  const std::u16string* MasterPageOf(const TSection& section) const;
  void SetMasterPage(const TSection& section, std::u16string name);

 private:
  std::unordered_map<std::u16string, const TXML*> m_contentAutomaticStyles;
  bool m_contentAutomaticStylesIndexed = false;
  struct TStyleNames {
    int indexed = 0;  // styles 0..indexed-1 are in last
    std::unordered_map<std::u16string, int> last;
  };
  mutable std::unordered_map<const TStyleList*, TStyleNames> m_styleNames;
};

// Reads every child of the element in order.
void ReadOdtElements(TXML* element, TOdtReadContext& context);
// One "text:p" or "text:h".
void ReadOdtParagraph(TXML* element, TOdtReadContext& context);
// Appends text to the current paragraph; characters with a special-character code become tokens.
void AppendOdtText(std::u16string_view text, TOdtReadContext& context);
// Writes the wanted character values that differ from the emitted ones.
void FlushOdtCharProps(TOdtReadContext& context);
// A paragraph mark, then a new empty current paragraph in the block.
void EndOdtParagraph(TOdtReadContext& context);

// The attribute's value; empty when missing.
std::u16string OdfAttribute(const TXML* element, std::string_view name);
bool HasOdfAttribute(const TXML* element, std::string_view name);
// The element's children of that tag, in order.
std::vector<TXML*> OdfChildren(const TXML* element, std::string_view tag);
