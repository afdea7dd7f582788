/*
 * Keeps the program's saved searches in memory and stores them as one RTF text in the general
 * options. Each search becomes five paragraphs of a windowless document (header, find text, find
 * style name, replace text, replace style name), and its formats become styles named "f" or "r"
 * plus the search's number; reading reverses this. The list is loaded on first use, and a change
 * lasts only once SaveSavedSearches writes it back. The rest moves searches between the list and
 * the find/replace model, describes them in words and checks their names, which are compared
 * without regard to case.
 */
#include "panels/SavedSearches.h"

#include <algorithm>
#include <optional>

#include "base/FormatDescription.h"
#include "base/LangManager.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "base/TextFormat.h"
#include "dialogs/StrEditForm.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/RtfSettingsText.h"
#include "document/model/Paragraph.h"
#include "document/ops/TextInsertion.h"
#include "panels/FindReplaceModel.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

// Reader and writer must agree on this count and on the order of the five paragraphs.
constexpr int kParagraphsPerSearch = 5;
// The header: a digit D from 4 to 9, D flag characters, then the name.
constexpr size_t kShortestHeader = 6;
constexpr char16_t kParagraphMark = 2;
constexpr uint8_t kExactMatchBit = 0x01;
constexpr uint8_t kWholeWordsBit = 0x02;
constexpr uint8_t kWildcardsBit = 0x08;

// An empty optional means not loaded yet, which differs from a loaded list without searches; the
// latter is not read again.
std::optional<TSavedSearchList>& ProgramList() {
  static std::optional<TSavedSearchList> list;
  return list;
}

bool SameFormat(const TFindFormat& a, const TFindFormat& b) {
  return a.chars == b.chars && a.par == b.par && a.styleName == b.styleName;
}

// Maps one UTF-16 unit at a time, so the length never changes. Used for comparing and sorting
// names, not for display.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = platform::SimpleLowerCase(c);
  return lower;
}

std::u16string ParagraphText(TDoc& doc, int32_t par) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  if (!text.empty() && text.back() == kParagraphMark) text.pop_back();
  return text;
}

// The format stored as the style "f" or "r" and the search's number, when the document has it.
void ReadFormat(TDoc& doc, std::u16string_view styleName, std::u16string formatStyle, TFindFormat& format) {
  // Reset first, so that when the document has no such style the format holds the style name
  // alone.
  format = TFindFormat();
  format.styleName = formatStyle;
  const TStyleList& styles = doc.Styles();
  const int index = styles.IndexOfName(styleName);
  if (index < 0) return;
  format.chars = styles[index].CharProps;
  format.par = styles[index].ParFormat;
  // These three say which style or list a paragraph belongs to, not what to search for.
  // AddFormatStyle sets ppList to 0 in each style it stores, so without the clearing a format
  // would come back with a list setting it never had.
  ClearParProp(format.par, ppStyle);
  ClearParProp(format.par, ppList);
  ClearParProp(format.par, ppListLevel);
}

void AddFormatStyle(TDoc& doc, std::u16string name, const TFindFormat& format) {
  TFindFormat stored = format;
  // The style name travels in a paragraph of its own, so a format with nothing else set needs no
  // style. ReadFormat then finds none and still restores the name.
  stored.styleName.clear();
  if (stored.IsEmpty()) return;
  TStyleList& styles = doc.Styles();
  auto style = std::make_unique<TStyle>(styles);
  style->Name = name;
  style->DisplayName = std::move(name);
  style->CharProps = format.chars;
  style->ParFormat = format.par;
  SetParProp(style->ParFormat, ppList, 0);
  styles.AddStyle(std::move(style));
}

// Writes "4", the four flags in the order ReadHeader expects, and the name. An exact-match search
// with replacement called "Dates" has the flags 1, 0, 0, 1 and gives "41001Dates".
std::u16string Header(const TSavedSearch& search) {
  std::u16string header = u"4";
  for (const bool flag : {(search.options & kExactMatchBit) != 0, (search.options & kWholeWordsBit) != 0,
                          (search.options & kWildcardsBit) != 0, search.withReplacement})
    header += flag ? u'1' : u'0';
  return header + search.name;
}

// Reads one header into the search; false when it is damaged.
bool ReadHeader(std::u16string_view header, TSavedSearch& search) {
  // The lowest digit, 4, guarantees that the four flags read below exist. The shortest header is
  // the digit, four flags and one character of name.
  if (header.size() < kShortestHeader || header[0] < u'4' || header[0] > u'9') return false;
  // The digit is the number of flags, and those after the fourth are skipped, so a longer header
  // can still be read: "6110100Dates" gives exact match, whole words and replacement, and the name
  // starts at index 7.
  const size_t flags = static_cast<size_t>(header[0] - u'0');
  if (header.size() < 1 + flags) return false;
  // Counts from 1, because index 0 holds the digit. Any character but "1" reads as off.
  const auto flag = [&](size_t n) { return header[n] == u'1'; };
  search.options = static_cast<uint8_t>((flag(1) ? kExactMatchBit : 0) | (flag(2) ? kWholeWordsBit : 0) |
                                        (flag(3) ? kWildcardsBit : 0));
  search.withReplacement = flag(4);
  search.name = std::u16string(header.substr(1 + flags));
  return true;
}

// Fills in the first "%s" only. The inserted value is not scanned again, so a "%s" inside a style
// name stays as it is.
std::string Replaced(std::string_view format, std::string_view value) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// One line per part of the format that is set, each ending with ".".
void DescribeFormat(const TFindFormat& format, bool replace, std::string& out) {
  if (format.IsEmpty()) return;
  TCharProps chars = format.chars;
  const int32_t language = chars[cpLanguage];
  // The language gets a sentence of its own below, so it is taken out before the character
  // properties are described; otherwise it could appear twice.
  chars[cpLanguage] = kUnsetProp;
  TParFormat par = format.par;
  for (const int n : {static_cast<int>(ppStyle), static_cast<int>(ppList), static_cast<int>(ppListLevel)})
    ClearParProp(par, n);
  const std::string charText = ::DescribeFormat(&chars, nullptr, ", ", TDescribeFlags::None);
  const std::string parText = ::DescribeFormat(nullptr, &par, ", ", TDescribeFlags::None);
  // Each sentence starts with a line break of its own, so this extra one leaves a blank line
  // between the text before and the first sentence.
  out += "\r\n";
  if (!charText.empty()) out += "\r\n" + Replaced(replace ? "Format found text with %s" : "Search for %s", charText) + ".";
  if (language != kUnsetProp) {
    out += "\r\n" +
           Replaced(replace ? "Mark found text with the \"%s\" language" : "Search for text marked with the \"%s\" language",
                    GetLanguageName(language)) +
           ".";
  }
  if (!parText.empty()) out += "\r\n" + Replaced(replace ? "Format found text with %s" : "Search for %s", parText) + ".";
  if (!format.styleName.empty()) {
    out += "\r\n" +
           Replaced(replace ? "Apply \"%s\" style to found text" : "Search for \"%s\" style",
                    platform::Utf16ToUtf8(format.styleName)) +
           ".";
  }
}

}  // namespace

// The name is left out on purpose: SaveSearchAs uses this to find the same search stored under
// another name.
bool TSavedSearch::SameSearch(const TSavedSearch& other) const {
  return withReplacement == other.withReplacement && options == other.options && findText == other.findText &&
         replaceText == other.replaceText && SameFormat(findFormat, other.findFormat) &&
         SameFormat(replaceFormat, other.replaceFormat);
}

void SortSavedSearches(TSavedSearchList& searches) {
  // Orders by the code units of the lower-case names, not by a language's rules: "banana" comes
  // before "Zebra". Names that differ only in case keep their order.
  std::stable_sort(searches.begin(), searches.end(),
                   [](const auto& a, const auto& b) { return Lower(a->name) < Lower(b->name); });
}

// Gives an empty list when the text is empty, cannot be loaded or does not divide into whole
// searches. A damaged header stops the reading but keeps the searches before it.
TSavedSearchList ReadSavedSearches(std::string_view storedText) {
  TSavedSearchList searches;
  if (storedText.empty()) return searches;
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(storedText.data()),
                               static_cast<int32_t>(storedText.size()));
  options.format = TDocFormat::Rtf;
  if (!DocumentFiles().Load(*doc, options).Ok()) return searches;
  const int32_t count = doc->StoryParCount(TStory::Main);
  // A remainder means that paragraphs were lost or added, after which no field could be trusted to
  // be in its place. Ten paragraphs make two searches, starting at 0 and 5.
  if (count % kParagraphsPerSearch != 0) return searches;
  for (int32_t first = 0; first < count; first += kParagraphsPerSearch) {
    auto search = std::make_unique<TSavedSearch>();
    if (!ReadHeader(ParagraphText(*doc, first), *search)) break;
    // Numbers start at 1 and follow the stored order, as in WriteSavedSearches: the second search
    // looks for the styles "f2" and "r2".
    const std::u16string number = platform::Utf8ToUtf16(std::to_string(searches.size() + 1));
    search->findText = ParagraphText(*doc, first + 1);
    ReadFormat(*doc, u"f" + number, ParagraphText(*doc, first + 2), search->findFormat);
    search->replaceText = ParagraphText(*doc, first + 3);
    ReadFormat(*doc, u"r" + number, ParagraphText(*doc, first + 4), search->replaceFormat);
    searches.push_back(std::move(search));
  }
  // Sorted only after the loop, since the style numbers depend on the order in the text.
  SortSavedSearches(searches);
  return searches;
}

// No searches give an empty string, which ReadSavedSearches takes back as an empty list.
std::string WriteSavedSearches(const TSavedSearchList& searches) {
  if (searches.empty()) return {};
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  // Only "Normal" besides the searches' own styles.
  TStyleList& styles = doc->Styles();
  while (styles.Count() > 1) styles.DeleteStyle(styles.Count() - 1);
  // Every paragraph ends with its mark; the empty one after the last is not written.
  std::u16string text;
  // Counts every search, even one that adds no style, so that the numbers match the positions the
  // reader derives.
  int number = 0;
  for (const auto& search : searches) {
    const std::u16string n = platform::Utf8ToUtf16(std::to_string(++number));
    const std::u16string header = Header(*search);
    for (const std::u16string* paragraph : std::initializer_list<const std::u16string*>{&header, &search->findText, &search->findFormat.styleName, &search->replaceText,
          &search->replaceFormat.styleName}) {
      // Empty fields are written too, as empty paragraphs; leaving one out would shift all the
      // fields after it and break the count of five.
      text += *paragraph;
      text += u'\r';
    }
    AddFormatStyle(*doc, u"f" + n, search->findFormat);
    AddFormatStyle(*doc, u"r" + n, search->replaceFormat);
  }
  (void)InsertPlainText(*doc, text, TextPosAt(0, 0), 0);
  return WriteRtfSettingsText(*doc);
}

// Loads the list if needed, so callers need no preparation. The reference is good until
// ResetSavedSearches discards the list.
TSavedSearchList& SavedSearches() {
  LoadSavedSearches();
  return *ProgramList();
}

void LoadSavedSearches() {
  // Once loaded, the list in memory wins over the options text; a later change to that text is
  // seen only after ResetSavedSearches.
  if (ProgramList()) return;
  ProgramList() = ReadSavedSearches(GeneralOptions().savedSearches);
}

// Rewrites the whole list, not just what changed. If nothing is loaded yet, SavedSearches first
// reads the stored text, so saving does not wipe it.
void SaveSavedSearches() { GeneralOptions().savedSearches = WriteSavedSearches(SavedSearches()); }

// Drops the list without saving it, and with it any pointer FindSavedSearch gave out. The next use
// reads the options again.
void ResetSavedSearches() { ProgramList().reset(); }

// The list keeps ownership of the search returned; the pointer ends with the search's removal.
// Null when no name matches.
TSavedSearch* FindSavedSearch(std::u16string_view name) {
  const std::u16string wanted = Lower(name);
  for (const auto& search : SavedSearches())
    if (Lower(search->name) == wanted) return search.get();
  return nullptr;
}

std::u16string DescribeSavedSearch(const TSavedSearch& search) {
  std::string out;
  if (!search.findText.empty()) out += "Find what:\r\n" + platform::Utf16ToUtf8(search.findText);
  DescribeFormat(search.findFormat, false, out);
  if (!search.replaceText.empty()) out += "\r\n\r\nReplace with:\r\n" + platform::Utf16ToUtf8(search.replaceText);
  DescribeFormat(search.replaceFormat, true, out);
  std::vector<std::string> options;
  // Whole words is not mentioned together with wildcards, though the stored bit remains set.
  if ((search.options & kWholeWordsBit) && !(search.options & kWildcardsBit)) options.emplace_back("whole words");
  if (search.options & kExactMatchBit) options.emplace_back("exact match");
  if (search.options & kWildcardsBit) options.emplace_back("use wildcards");
  if (!options.empty()) {
    out += "\r\n\r\nOptions: ";
    for (size_t i = 0; i < options.size(); ++i) out += (i > 0 ? ", " : "") + options[i];
    out += ".";
  }
  // No line breaks or control characters at either end.
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 32; };
  while (!out.empty() && isControl(out.back())) out.pop_back();
  // Cuts the leading line breaks left when there is no find text and the description opens with a
  // format or the options. Bytes of multi-byte UTF-8 characters are 128 or more as unsigned values
  // and so are kept.
  const size_t start = static_cast<size_t>(std::find_if_not(out.begin(), out.end(), isControl) - out.begin());
  return platform::Utf8ToUtf16(out.substr(start));
}

// Takes what is in effect in the dialog, not all that it holds: a format that is switched off, and
// the whole replace side while More is closed, are left out. The name stays empty for the caller
// to fill.
TSavedSearch BuildSavedSearch(const TFindReplaceModel& model) {
  const TFindReplaceState& state = model.State();
  TSavedSearch search;
  search.withReplacement = state.moreShown;
  // Options outside the mask are not part of a saved search; ApplySavedSearch uses the same mask.
  search.options = static_cast<uint8_t>(state.options.ToByte() & kSavedSearchOptionBits);
  search.findText = state.findText;
  if (state.findFormatOn) search.findFormat = state.findFormat;
  if (state.moreShown) {
    search.replaceText = state.replaceText;
    if (model.ReplaceFormatOn()) search.replaceFormat = state.replaceFormat;
  }
  return search;
}

void ApplySavedSearch(TFindReplaceModel& model, const TSavedSearch& search) {
  TFindReplaceState& state = model.State();
  // The line below replaces all the options at once, so the direction the user has set is put
  // aside and restored.
  const bool backward = state.options.backward;
  state.options = TSearchOptions::FromByte(search.options & kSavedSearchOptionBits);
  state.options.backward = backward;
  model.SetText(TFindBox::Find, search.findText);
  model.SetText(TFindBox::Replace, search.replaceText);
  // The switch first: going to Less clears the formats.
  model.SetMore(search.withReplacement);
  // Written straight into the state after SetMore, which would have cleared them. The switches
  // follow last and are derived from the search: a box's format is on exactly when the saved one
  // is not empty.
  state.findFormat = search.findFormat;
  state.replaceFormat = search.replaceFormat;
  model.SetFormatOn(TFindBox::Find, !search.findFormat.IsEmpty());
  model.SetFormatOn(TFindBox::Replace, !search.replaceFormat.IsEmpty());
}

// Returns the reason for refusing, or an empty string for a good name. Blanks are trimmed for the
// test only; the name itself is not changed.
std::string RefusedSearchName(std::u16string_view name) {
  if (TrimBlanks(name).empty()) return "This value cannot be blank.";
  // '|' separates the searches of a batch.
  if (name.find(u'|') != std::u16string_view::npos) return "'|' not allowed.";
  return {};
}

bool SaveSearchAs(TFindReplaceModel& model) {
  auto search = std::make_unique<TSavedSearch>(BuildSavedSearch(model));
  TSavedSearchList& list = SavedSearches();
  // Looks for equal content under whatever name, and the user may still save a second copy. A
  // clash of names is handled separately in the dialog's callback.
  const auto same = std::find_if(list.begin(), list.end(), [&](const auto& saved) { return saved->SameSearch(*search); });
  if (same != list.end() &&
      ShowMessageBoxFmtW("The current search has already been saved as \"%s\". Save the current search under a new "
                         "name anyway?",
                         (*same)->name, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) {
    return false;
  }
  // The find text is offered as the name to start from.
  std::u16string name = search->findText;
  const bool named = ShowStringEditDialog(name, "Save Search As...", [](const std::u16string& typed) {
    if (const std::string refusal = RefusedSearchName(typed); !refusal.empty()) {
      ShowInfo(refusal);
      return false;
    }
    // A free name passes at once; one already in use needs the user's consent. Nothing is removed
    // here, so cancelling the dialog afterwards leaves the old search in place.
    if (FindSavedSearch(typed) == nullptr) return true;
    return ShowMessageBox("This name is already used by another saved search. Replace that saved search with the "
                          "current search?",
                          TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
  });
  if (!named) return false;
  search->name = name;
  const std::u16string lower = Lower(name);
  // Removing the old entry and adding the new one makes the replacement. Names are compared in
  // lower case, so saving "dates" replaces "Dates" and keeps the new spelling.
  std::erase_if(list, [&](const auto& saved) { return Lower(saved->name) == lower; });
  list.push_back(std::move(search));
  SortSavedSearches(list);
  // Written at once, after the sort, so the stored text has the same order as the list.
  SaveSavedSearches();
  return true;
}
