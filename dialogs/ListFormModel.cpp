/*
 * Keeps the editing state behind the list dialog and applies its rules without touching widgets.
 * The constructor fills one working list for each kind, and the upper-half setters write to the
 * level that CurrentLevel picks from the current one. The gallery commands pass through
 * ExecuteGalleryCommand, which checks IsGalleryCommandEnabled first, then copy formats between the
 * working lists and the shown items or change the gallery itself. The shown items are plain
 * pointers into the gallery or the style lists, with the highlight kept as an index, so whatever
 * changes the underlying lists must rebuild the items or adjust both. TakeResult ends the work by
 * moving the chosen working list out.
 */
#include "dialogs/ListFormModel.h"

#include <algorithm>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/ListNumbering.h"
#include "document/model/ListQueries.h"
#include "document/model/Shape.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/ListGallery.h"
#include "platform/Utf.h"
#include "resources/Resources.h"

// The order is tied to NoListText, whose results 1 to 4 stand for entries 0 to 3: no list, mixed
// selection, style without and style with style-controlled lists to choose from.
const std::array<const char*, 4> kNoListTexts = {
    "The current specification is \"no list\".\r\r\rIf desired, you can define a list format manually.\rPlease, "
    "click the relevant tab above.\r\r\rYou can also load a preset list format from the Corvanta List Gallery below.",
    "The document selection contains multiple lists or a mix of lists\rand unlisted text.\r\r\rIf desired, you can "
    "define a list format manually.\rPlease, click the relevant tab above.\r\r\rYou can also load a preset list format "
    "from the Corvanta List Gallery below.",
    "This style currently has no list-formatting properties.\r\rList-formatting properties can be specified for this "
    "style in two ways:\r\r\r1) Click the relevant tab above and specify the desired properties manually.\r\r\r2) Load "
    "a preset list format from the Corvanta List Gallery below.",
    "This style currently has no list-formatting properties.\rList-formatting properties can be specified for this "
    "style in three ways:\r\r1) Click the relevant tab above and specify the desired properties manually.\r\r2) Load a "
    "preset list format from the Corvanta List Gallery below.\r\r3) Choose a list format from the \"Style-controlled "
    "list formats\" available below and associate it with the current style. From now on, the list-formatting "
    "properties of the current style will automatically be used in combination with those of any other style(s) "
    "already associated with the chosen list format.",
};

// Indexed by zero-based level. PlaceholderLook limits its index to kListLevelCount - 1, so the
// table must have an entry for each level.
const std::array<uint32_t, kListLevelCount> kLevelPlaceholderColors = {0xC0C0C0, 0x00FFFF, 0x00FF00, 0xFF80FF, 0xFF99CC,
                                                                       0xFFCC99, 0x00A6FF, 0x00CC99, 0x99CCFF};

namespace {

// Serves both as the index into OptionalMessages and as the id passed along with the message.
constexpr int kOptMsgStyleAssociated = 29;
// The file numbers by which LoadTemplates recognises the two outline lists in the built-in gallery
// resource.
constexpr int32_t kBulletOutlineId = 65552;
constexpr int32_t kNumberedOutlineId = 65551;

// Counts everything from 0xC0 up as a letter except the multiplication and division signs. Level
// placeholders have codes below kListLevelCount and so are neither letter nor digit here;
// SetNumberStyle tests for them separately.
bool IsLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The sign of the font height is dropped so that the result can be compared with a picture height
// in pixels.
int32_t FontPixels(int32_t halfPoints) { return std::abs(HalfPointsToFontHeight(halfPoints)); }

int32_t ParPropOr(const TParFormat& format, int n, int32_t fallback) {
  const int32_t value = GetParProp(format, n);
  return value == kUnsetProp ? fallback : value;
}

}  // namespace

const char* ListKindName(TListKind kind) {
  switch (kind) {
    case TListKind::Bulleted: return "simple bulleted";
    case TListKind::Numbered: return "simple numbered";
    default: return "outline";
  }
}

// Duplicates are found by comparing pointers, so copyOf has to return the same object whenever it
// is asked for the same handle; otherwise a list shared by two styles would appear twice.
std::vector<TAutoList*> CollectStyleControlledLists(const TStyleList& styles, int32_t editedStyle,
                                                    const std::function<TAutoList*(THandle list)>& copyOf) {
  std::vector<TAutoList*> lists;
  for (int index = 0; index < styles.Count(); ++index) {
    if (index == editedStyle) continue;
    const int32_t handle = GetParProp(styles[index].ParFormat, ppList);
    if (handle == kUnsetProp) continue;
    TAutoList* list = copyOf(static_cast<THandle>(handle));
    if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
  }
  return lists;
}

// Tries the sizes upwards and compares in whole numbers, without rounding: a picture 17 pixels
// high needs a font of 20 pixels, as 20 * 85 equals 17 * 100. A picture too large for any size
// tried gets 2000.
int32_t SuggestedBulletPictureSize(const TShape& picture) {
  int32_t pixels = TwipsToPixels(picture.Props().naturalHeight);
  // When the conversion yields no pixels, the height in points (20 twips each) stands in for it.
  if (pixels <= 0) pixels = picture.Props().naturalHeight / 20;
  for (int32_t points = 2; points <= 2000; ++points)
    if (FontPixels(points * 2) * 85 >= pixels * 100) return points;
  return 2000;
}

// Only the working list of the given list's kind gets its format. The other two start from the
// gallery's default for their kind, or from a new list if there is none, so that switching kinds
// finds a list to edit.
TListFormModel::TListFormModel(TDoc& doc, const TAutoList* list, bool mixed, int32_t level, uint8_t flags,
                               TGenerateListPreviewOptions options)
    : m_doc(doc), m_flags(flags), m_options(std::move(options)) {
  // Comes first because the default lists below and the gallery items at the end are taken from
  // the gallery.
  LoadListGallery(false);
  m_initialLevel = m_level = std::clamp(level, 0, kListLevelCount - 1);
  // A given list overrules the mixed state, and without a list there is nothing to apply changes
  // to, so the scope choice is dropped.
  m_mixed = list == nullptr && mixed;
  if (list == nullptr) m_flags &= static_cast<uint8_t>(~kListDialogApplyScope);
  for (const TListKind kind : {TListKind::Bulleted, TListKind::Numbered, TListKind::MultiLevel}) {
    // The kind's value is the index here and in Working, so the three enumerators must stay within
    // 0 to 2.
    std::unique_ptr<TAutoList>& working = m_working[static_cast<size_t>(kind)];
    if (list != nullptr && list->GetListKind() == kind) {
      working = CloneAutoList(*list);
    } else {
      working = CopyDefaultGalleryList(kind, doc);
      if (!working) working = CreateAutoList();
    }
  }
  if (list != nullptr) m_kind = list->GetListKind();
  if (m_kind && *m_kind != TListKind::MultiLevel) m_level = 0;
  // The order matters: the general templates are loaded first, then the outline's real levels
  // replace those of their own type.
  LoadTemplates();
  RefreshTemplates();

  const TPar& languagePar = doc.Par(0);
  m_numberStyles = {{u"(None)", kListFormatNone},          {u"1, 2, 3, ...", kListFormatDecimal},
                    {u"I, II, III, ...", kListFormatUpperRoman}, {u"i, ii, iii, ...", kListFormatLowerRoman},
                    {u"A, B, C, ...", kListFormatUpperLetter},   {u"a, b, c, ...", kListFormatLowerLetter}};
  // These captions are built from real numbers in the language of the document's first paragraph:
  // the numbers 1 to 3, each followed by a comma and a space, then the dots.
  for (const int32_t format : {kListFormatOrdinal, kListFormatCardinalText, kListFormatOrdinalText}) {
    std::u16string caption;
    for (int n = 1; n <= 3; ++n) caption += FormatListNumber(languagePar, n, format) + u", ";
    m_numberStyles.emplace_back(caption + u"...", format);
  }
  m_numberStyles.emplace_back(u"01, 02, 03, ...", kListFormatLeadingZero);

  if (ApplyScopeShown()) FillApplyScope(m_options.List);
  FillGalleryItems();
}

TListFormModel::~TListFormModel() = default;

// With a selection the choice starts on the selected paragraphs, otherwise on the whole list. Two
// cases fix the choice and disable it: a list used by a style stays on item 0, and a list selected
// completely on item 1. The style test goes first and wins when both hold.
void TListFormModel::FillApplyScope(const TAutoList* documentList) {
  const bool selection = !m_doc.Selection().IsEmpty();
  m_applyItems = {selection ? "selected paragraphs" : "current paragraph", "whole list"};
  m_applyScope = selection ? 0 : 1;
  if (documentList == nullptr) return;
  if (IsListUsedByStyle(m_doc, *documentList)) {
    m_applyEnabled = false;
    m_applyScope = 0;
  } else if (IsWholeListSelected(m_doc, *documentList, kUnsetProp)) {
    m_applyEnabled = false;
    m_applyScope = 1;
  }
}

// The first loop gives every level a fallback from the simple lists, so the templates are usable
// even if the resource is missing or does not load. The outlines in the resource then replace them
// level by level.
void TListFormModel::LoadTemplates() {
  for (int n = 0; n < kListLevelCount; ++n) {
    m_bulletTemplates[n] = Working(TListKind::Bulleted).levels[0];
    m_numberTemplates[n] = Working(TListKind::Numbered).levels[0];
  }
  const std::span<const uint8_t> rtf = FindResource("RTF", "LSTGAL");
  std::unique_ptr<TDoc> builtIn = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  InitOpeningOptionsFromMemory(opening, rtf.data(), static_cast<int32_t>(rtf.size()));
  opening.format = TDocFormat::Rtf;
  if (rtf.empty() || !DocumentFiles().Load(*builtIn, opening).Ok()) return;
  for (const auto& list : builtIn->AutoLists()) {
    if (list->fileNumber == kBulletOutlineId) std::copy(list->levels.begin(), list->levels.end(), m_bulletTemplates.begin());
    if (list->fileNumber == kNumberedOutlineId) std::copy(list->levels.begin(), list->levels.end(), m_numberTemplates.begin());
  }
}

// Each outline level overwrites only the template of its own type. If level 0 is a bullet and
// level 1 a number, bullet template 0 and number template 1 change, while number template 0 and
// bullet template 1 keep what they had.
void TListFormModel::RefreshTemplates() {
  const TAutoList& outline = Working(TListKind::MultiLevel);
  for (int n = 0; n < kListLevelCount; ++n)
    (outline.IsBulletLevel(n) ? m_bulletTemplates : m_numberTemplates)[n] = outline.levels[n];
}

const TAutoList* TListFormModel::CurrentList() const {
  return m_kind ? m_working[static_cast<size_t>(*m_kind)].get() : nullptr;
}

// Without a current kind this gives a level of the simple bulleted working list, so the setters
// still have something to write to. That does not make the list current.
TListLevel& TListFormModel::CurrentLevel() { return Working(m_kind.value_or(TListKind::Bulleted)).EffectiveLevel(m_level); }

bool TListFormModel::IsBulletLevel() const {
  const TAutoList* list = CurrentList();
  return list != nullptr && list->IsBulletLevel(list->IsSingleLevel() ? 0 : m_level);
}

// In style mode the mixed state plays no part; the text depends only on whether there are
// style-controlled lists to offer.
int TListFormModel::NoListText() const {
  if (m_kind) return 0;
  if (StyleMode()) return StyleTabShown() ? 4 : 3;
  return m_mixed ? 2 : 1;
}

// The lists are not owned and must outlive their use here, since TakeResult writes into the
// associated one. An associated list that is not among them, or that was dropped with them, counts
// as no association.
void TListFormModel::SetStyleControlledLists(std::vector<TAutoList*> lists, TAutoList* associated) {
  // A second dialog on the gallery edits for a style list of its caller and offers none.
  if (!StyleMode() || m_options.StyleList != nullptr) lists.clear();
  m_styleLists = std::move(lists);
  const bool among = std::find(m_styleLists.begin(), m_styleLists.end(), associated) != m_styleLists.end();
  m_associated = among ? associated : nullptr;
  m_onStyleTab = m_associated != nullptr;
  FillGalleryItems();
}

// The old index means nothing in the other tab's items, so it is cleared before they are filled.
// On the style tab FillGalleryItems then highlights the associated list again.
void TListFormModel::SelectStyleTab(bool styleTab) {
  m_onStyleTab = styleTab && StyleTabShown();
  m_highlighted = -1;
  FillGalleryItems();
}

std::u16string TListFormModel::StyleName() const { return StyleMode() ? m_options.Style->Name : std::u16string(); }

// With the gallery shown, "no list" is a valid answer. Without it a kind must have been chosen,
// unless the caller fixed the kind.
bool TListFormModel::OkEnabled() const {
  if (m_flags & kListDialogGallery) return true;
  return (m_flags & kListDialogKnownKind) != 0 || m_kind.has_value();
}

// The level is left alone, so returning to the outline finds the same level selected; for a simple
// list TakeResult reports 0 regardless. The gallery items are refilled because they are filtered
// by kind.
void TListFormModel::SelectKind(TListKind kind) {
  m_kind = kind;
  m_mixed = false;
  FillGalleryItems();
}

void TListFormModel::SelectLevel(int32_t level) {
  m_level = std::clamp(level, 0, kListLevelCount - 1);
}

// The level is saved as the template of its present type before the other type's template replaces
// it, so switching back restores the user's settings. The order is essential, as the reference
// points at the very level being overwritten. Simple lists are left unchanged, since their kind
// fixes the type.
void TListFormModel::SetLevelBulleted(bool bulleted) {
  if (m_kind != TListKind::MultiLevel || IsBulletLevel() == bulleted) return;
  TListLevel& level = CurrentLevel();
  (bulleted ? m_numberTemplates : m_bulletTemplates)[m_level] = level;
  level = (bulleted ? m_bulletTemplates : m_numberTemplates)[m_level];
}

void TListFormModel::SetNumberStyle(int32_t format) {
  TListLevel& level = CurrentLevel();
  level.numberFormat = format;
  // A placeholder is a single character whose code is the zero-based level, so code 0 is valid
  // text here and not a terminator.
  const auto own = static_cast<char16_t>(m_kind == TListKind::MultiLevel ? m_level : 0);
  std::u16string& text = level.numberText;
  if (format == kListFormatNone) {
    std::erase(text, own);
    return;
  }
  if (text.find(own) != std::u16string::npos) return;
  // Before a closing mark such as ")" or ".", when what comes before it is no letter or digit.
  size_t at = text.size();
  // With N as the new placeholder, ")" becomes "N)", and a level 0 placeholder followed by "."
  // gets N before the dot. "a)" has a letter before its mark, so N goes to the end, as it does
  // when the text ends in a letter, a digit or another placeholder.
  if (!text.empty()) {
    const char16_t last = text.back();
    const bool lastIsMark = last >= kListLevelCount && !IsLetterOrDigit(last);
    const bool beforeIsMark = text.size() == 1 || !IsLetterOrDigit(text[text.size() - 2]);
    if (lastIsMark && beforeIsMark) at = text.size() - 1;
  }
  text.insert(at, 1, own);
}

void TListFormModel::SetStartAt(int32_t start) { CurrentLevel().startNumber = start; }

// Keeps text and format in step in one direction only: losing the own placeholder turns the format
// off, but typing one in does not turn it on. InsertLevelNumber does that.
void TListFormModel::SetLevelText(std::u16string text) {
  TListLevel& level = CurrentLevel();
  level.numberText = std::move(text);
  const auto own = static_cast<char16_t>(m_kind == TListKind::MultiLevel ? m_level : 0);
  if (level.numberText.find(own) == std::u16string::npos && level.numberFormat != kListFormatNone)
    level.numberFormat = kListFormatNone;
}

size_t TListFormModel::InsertLevelNumber(int32_t n, size_t caret) {
  TListLevel& level = CurrentLevel();
  std::u16string& text = level.numberText;
  const auto code = static_cast<char16_t>(std::clamp(n, 0, kListLevelCount - 1));
  // Running backwards keeps the remaining indexes valid while erasing. For placeholder 0, a dot
  // and placeholder 1 with n = 0 and caret 3, the first character goes, the caret drops to 2, the
  // placeholder is inserted at the end and 3 is returned.
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != code) continue;
    text.erase(i, 1);
    if (i < caret) --caret;
  }
  caret = std::min(caret, text.size());
  text.insert(caret, 1, code);
  const auto own = static_cast<char16_t>(m_kind == TListKind::MultiLevel ? m_level : 0);
  if (text.find(own) != std::u16string::npos && level.numberFormat == kListFormatNone)
    level.numberFormat = kListFormatDecimal;
  return caret + 1;
}

size_t TListFormModel::LevelTextCaret() const {
  const TAutoList* list = CurrentList();
  if (list == nullptr) return 0;
  const std::u16string& text = list->EffectiveLevel(m_level).numberText;
  const size_t at = text.find(static_cast<char16_t>(list->IsSingleLevel() ? 0 : m_level));
  return at == std::u16string::npos ? 0 : at;
}

// Start number and format come from the placeholder's level, but the legal flag from the level
// being edited. If level 0 starts at 4 in upper Roman, the placeholder shows IV, or 4 once the
// edited level is legal. Leading zeros survive the legal flag; bullet and empty formats show as
// decimal.
std::pair<uint32_t, std::u16string> TListFormModel::PlaceholderLook(char16_t code) const {
  const size_t n = std::min<size_t>(code, kListLevelCount - 1);
  const TAutoList* list = CurrentList();
  if (list == nullptr) return {kLevelPlaceholderColors[n], u"?"};
  const TListLevel& shown = list->EffectiveLevel(static_cast<int>(n));
  const TListLevel& own = list->EffectiveLevel(m_level);
  int32_t format = shown.numberFormat;
  if ((own.legal != 0 && format != kListFormatLeadingZero) || IsBulletNumberFormat(format) || format == kListFormatNone)
    format = kListFormatDecimal;
  return {kLevelPlaceholderColors[n], FormatListNumber(m_doc.Par(0), shown.startNumber, format)};
}

void TListFormModel::SetFollower(TListFollower follower) { CurrentLevel().follower = follower; }

// The label stands at left plus first-line indent, and that sum is preserved. With left 720 and
// first -360 the label is at 360; a new indent of 1080 gives first -720, again 360. Both old
// values must be read before either is written.
void TListFormModel::SetTextIndent(int32_t twips) {
  TParFormat& format = CurrentLevel().parFormat;
  const int32_t left = ParPropOr(format, ppLeftIndent, 0);
  const int32_t first = ParPropOr(format, ppFirstIndent, 0);
  SetParProp(format, ppLeftIndent, twips);
  SetParProp(format, ppFirstIndent, left + first - twips);
}

// Only the first-line indent changes, so the text stays put: with a left indent of 720, position
// 360 gives -360. An unset left indent counts as 0.
void TListFormModel::SetLabelPosition(int32_t twips) {
  TParFormat& format = CurrentLevel().parFormat;
  SetParProp(format, ppFirstIndent, twips - ParPropOr(format, ppLeftIndent, 0));
}

void TListFormModel::SetRestart(bool restart) { CurrentLevel().noRestart = restart ? 0 : 1; }

void TListFormModel::SetLegal(bool legal) { CurrentLevel().legal = legal ? 1 : 0; }

void TListFormModel::SetNumberAlignment(uint8_t alignment) { CurrentLevel().alignment = std::min<uint8_t>(alignment, 2); }

// ---- The List Gallery.

int TListFormModel::NoListItems() const { return (m_flags & kListDialogNoListItem) ? 1 : 0; }

// On the style tab the items are the style lists without a no-list entry. Otherwise they are the
// gallery's lists of the current kind, or all its lists when there is no kind. The highlight stays
// at its index, limited to the last item, and becomes -1 when there are none.
void TListFormModel::FillGalleryItems() {
  m_items.clear();
  if (m_onStyleTab) {
    m_items.assign(m_styleLists.begin(), m_styleLists.end());
    const auto at = std::find(m_items.begin(), m_items.end(), m_associated);
    if (at != m_items.end()) m_highlighted = static_cast<int>(at - m_items.begin());
    m_highlighted = std::min(m_highlighted, static_cast<int>(m_items.size()) - 1);
    return;
  }
  if (NoListItems()) m_items.push_back(nullptr);
  TListGallery& gallery = ListGallery();
  if (m_kind) {
    for (const TAutoList* list : gallery.View(*m_kind)) m_items.push_back(list);
  } else {
    for (const auto& list : gallery.Document().AutoLists()) m_items.push_back(list.get());
  }
  m_highlighted = std::min(m_highlighted, static_cast<int>(m_items.size()) - 1);
}

// Null means either that nothing is highlighted or that the no-list item is; callers that need the
// difference must look at the index as well.
const TAutoList* TListFormModel::HighlightedList() const {
  const int first = m_onStyleTab ? 0 : NoListItems();
  if (m_highlighted < first || m_highlighted >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(m_highlighted)];
}

bool TListFormModel::IsDefaultItem(int item) const {
  if (m_onStyleTab || item < 0 || item >= static_cast<int>(m_items.size()) || m_items[static_cast<size_t>(item)] == nullptr) return false;
  return ListGallery().IsDefault(*m_items[static_cast<size_t>(item)]);
}

bool TListFormModel::IsGalleryCommandEnabled(int32_t command) const {
  const bool valid = m_highlighted >= 0 && m_highlighted < static_cast<int>(m_items.size());
  const TAutoList* list = HighlightedList();
  if (command == lgcAssociate) return m_onStyleTab && list != nullptr && list != m_associated;
  if (command == lgcDissociate) return m_associated != nullptr;
  // The gallery's own commands work on its tab only.
  if (m_onStyleTab) return false;
  switch (command) {
    case lgcAdd: return m_kind.has_value();
    case lgcLoad:
      if (!valid) return false;
      // Loading the no-list item is useful only if there is a list or a mixed state to clear.
      if (list == nullptr) return m_kind.has_value() || m_mixed;
      return !m_kind || !CurrentList()->SameFormat(*list);
    case lgcNew: return true;
    case lgcEdit:
    case lgcDelete: return list != nullptr;
    case lgcMoveLeft:
    case lgcMoveRight: {
      if (list == nullptr) return false;
      // The ends are taken from the gallery's view of the list's own kind, because the shown items
      // may begin with the no-list item or mix kinds.
      const std::vector<TAutoList*>& view = ListGallery().View(list->GetListKind());
      return command == lgcMoveLeft ? view.front() != list : view.back() != list;
    }
    case lgcSetDefault: return list != nullptr && !ListGallery().IsDefault(*list);
    case lgcRestore: return (GeneralOptions().flags & kGeneralListGalleryChanged) != 0;
    default: return false;
  }
}

std::string TListFormModel::GalleryCommandHint(int32_t command) const {
  switch (command) {
    case lgcAdd: return "Add to List Gallery";
    case lgcLoad: return "Load highlighted list format";
    case lgcNew: return "Add new list format";
    case lgcEdit: return "Edit highlighted list format";
    case lgcDelete: return "Delete highlighted list format";
    case lgcMoveLeft: return "Move highlighted item left";
    case lgcMoveRight: return "Move highlighted item right";
    case lgcSetDefault:
      if (const TAutoList* list = HighlightedList())
        return std::string("Set as default ") + ListKindName(list->GetListKind()) + " list format";
      return "Set highlighted list format as default";
    case lgcRestore: return "Restore default List Gallery";
    case lgcAssociate: return FormatOneArgument("Associate style \"%s\" with highlighted list format", platform::Utf16ToUtf8(StyleName()));
    case lgcDissociate:
      return FormatOneArgument("Dissociate style \"%s\" from its associated list format", platform::Utf16ToUtf8(StyleName()));
    default: return {};
  }
}

// Also makes CancelCaption return "Close", since cancelling no longer takes back what was done to
// the gallery.
void TListFormModel::GalleryChanged() {
  MarkListGalleryChanged();
  m_galleryChanged = true;
}

void TListFormModel::AddToGallery(const TAutoList& list) {
  TListGallery& gallery = ListGallery();
  std::unique_ptr<TAutoList> copy = CreateAutoList();
  copy->AssignFormatForDoc(list, gallery.Document());
  const TAutoList& inserted = gallery.Insert(std::move(copy));
  GalleryChanged();
  FillGalleryItems();
  const auto at = std::find(m_items.begin(), m_items.end(), &inserted);
  // The new list is found by address. It may be absent when its kind is not the one shown, and
  // then nothing is highlighted.
  m_highlighted = at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}

void TListFormModel::LoadHighlighted() {
  const TAutoList* list = HighlightedList();
  // The command check has let only a valid item through, so null here is the no-list item.
  // Choosing it also ends the association with a style list.
  if (list == nullptr) {
    m_kind.reset();
    m_mixed = false;
    m_associated = nullptr;
    return;
  }
  const TListKind kind = list->GetListKind();
  Working(kind).AssignFormatForDoc(*list, m_doc);
  m_kind = kind;
  m_mixed = false;
  if (kind != TListKind::MultiLevel) m_level = 0;
  RefreshTemplates();
}

void TListFormModel::EditInGallery(bool isNew) {
  if (!m_editor) return;
  const TAutoList* source = isNew ? ListGallery().DefaultList(m_kind.value_or(TListKind::Bulleted)) : HighlightedList();
  if (source == nullptr) return;
  // The editor works on a copy, so cancelling leaves the gallery untouched. The kind is fixed for
  // an existing list and for a new one while a kind is current; otherwise the user may choose it.
  std::unique_ptr<TAutoList> copy = CloneAutoList(*source);
  const uint8_t flags = isNew && !m_kind ? 0 : kListDialogKnownKind;
  if (!m_editor(*copy, isNew ? u"New List Format" : u"Edit List Format", flags)) return;
  if (isNew) return AddToGallery(*copy);
  // Written in place, so the list keeps its position and the pointers in the items stay valid.
  const_cast<TAutoList*>(source)->AssignFormat(*copy);
  GalleryChanged();
}

void TListFormModel::DeleteHighlighted() {
  const TAutoList* list = HighlightedList();
  if (list == nullptr) return;
  TListGallery& gallery = ListGallery();
  if (gallery.IsDefault(*list)) {
    ShowMessageBoxFmt(kMsgDefaultGalleryList, ListKindName(list->GetListKind()), TMessageKind::Warning, kMbOk);
    return;
  }
  if (ShowMessageBox(kMsgDeleteGalleryList, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  // The list must not be used after this. Its pointer is taken out of the items, and the unchanged
  // index then highlights the following item, or the last one if the end was deleted.
  gallery.Remove(*list);
  m_items.erase(m_items.begin() + m_highlighted);
  m_highlighted = std::min(m_highlighted, static_cast<int>(m_items.size()) - 1);
  GalleryChanged();
}

void TListFormModel::MoveHighlighted(int direction) {
  const TAutoList* list = HighlightedList();
  if (list == nullptr) return;
  ListGallery().Move(*list, direction);
  FillGalleryItems();
  // The index is looked up again so that the highlight follows the list to its new place.
  const auto at = std::find(m_items.begin(), m_items.end(), list);
  m_highlighted = static_cast<int>(at - m_items.begin());
  GalleryChanged();
}

void TListFormModel::ExecuteGalleryCommand(int32_t command) {
  // The cases below rely on this check: adding dereferences the current list and setting the
  // default dereferences the highlighted one.
  if (!IsGalleryCommandEnabled(command)) return;
  switch (command) {
    case lgcAdd: {
      const TAutoList& current = *CurrentList();
      // Only the shown items are compared, skipping the no-list item. The duplicate is highlighted
      // before the question, so the user can see it, and stays highlighted if the answer is no.
      const auto same = std::find_if(m_items.begin(), m_items.end(),
                                     [&current](const TAutoList* item) { return item && item->SameFormat(current); });
      if (same != m_items.end()) {
        m_highlighted = static_cast<int>(same - m_items.begin());
        if (ShowMessageBox(kMsgDuplicateGalleryList, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
      }
      return AddToGallery(current);
    }
    case lgcLoad: return LoadHighlighted();
    case lgcNew: return EditInGallery(true);
    case lgcEdit: return EditInGallery(false);
    case lgcDelete: return DeleteHighlighted();
    case lgcMoveLeft: return MoveHighlighted(-1);
    case lgcMoveRight: return MoveHighlighted(1);
    case lgcSetDefault:
      ListGallery().SetDefault(*HighlightedList());
      return GalleryChanged();
    case lgcAssociate: return Associate();
    case lgcDissociate:
      // Only the link is dropped; the working list keeps its format, and the display returns to
      // the gallery.
      m_associated = nullptr;
      return SelectStyleTab(false);
    case lgcRestore:
      if (ShowMessageBox(kMsgRestoreGallery, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
      RestoreDefaultListGallery();
      GalleryChanged();
      m_highlighted = -1;
      return FillGalleryItems();
    default: return;
  }
}

// The shown items are const, so the list is looked up in the style lists to get a pointer that can
// be changed later. Here its format is only copied into the working list; TakeResult writes the
// edited format back.
void TListFormModel::Associate() {
  // The highlighted item is one of the style lists, which the dialog may change.
  const auto at = std::find(m_styleLists.begin(), m_styleLists.end(), HighlightedList());
  if (at == m_styleLists.end()) return;
  TAutoList* list = *at;
  m_associated = list;
  const TListKind kind = list->GetListKind();
  Working(kind).AssignFormat(*list);
  m_kind = kind;
  m_mixed = false;
  if (kind != TListKind::MultiLevel) m_level = 0;
  RefreshTemplates();
  ShowOptionalMessageFmtW(OptionalMessages[kOptMsgStyleAssociated].text, StyleName(), TMessageKind::Information,
                          kOptMsgStyleAssociated);
}

// Moves the working list out, leaving that kind empty, so the model must not be edited or asked
// again afterwards. For no list or a mixed state it returns null and leaves level unset. An
// associated list receives the format as well, while the returned list remains a separate object.
std::unique_ptr<TAutoList> TListFormModel::TakeResult(int32_t& level) {
  if (!m_kind) return nullptr;
  level = *m_kind == TListKind::MultiLevel ? m_level : 0;
  std::unique_ptr<TAutoList> result = std::move(m_working[static_cast<size_t>(*m_kind)]);
  if (m_associated != nullptr) m_associated->AssignFormat(*result);
  return result;
}
