/*
 * Ties menu items to commands and keeps their look in step with the program's state. Binding
 * stores the menu's place on each item, connects its click and adds the hot-key text. Updating
 * then asks the command manager, the target document and several hooks for the enabled, checked,
 * visible and default states and the caption. A popup bound here updates itself each time it is
 * about to show. Clicks go to ExecuteCommand, with a program flag raised when they come from a
 * popup. The facts needed later travel as dynamic properties on the items.
 */
#include "commands/CommandMenus.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "base/FileList.h"
#include "base/Folders.h"
#include "base/FormatProps.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/CommandHints.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/FileCommandHooks.h"
#include "commands/MenuAccelerators.h"
#include "commands/OwnerDrawnMenuItems.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ListQueries.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/SavingCommands.h"
#include "platform/HookSlot.h"
#include "platform/ui/MenuGrid.h"
#include "proofing/SpellcheckManager.h"

namespace {

// Dynamic properties of bound items.
constexpr const char* kBoundProperty = "commandBound";
// Holds a TMenuPlace as an int; PlaceOf reads an item without it as part of a popup.
constexpr const char* kPlaceProperty = "menuPlace";

constexpr int32_t kCmdPaste = 3360;
constexpr int32_t kCmdPasteAsNewRows = 3381;
constexpr int32_t kCmdPasteAsNewColumns = 3382;
constexpr int32_t kCmdPasteCells = 3383;
constexpr int32_t kCmdUndo = 3840;
constexpr int32_t kCmdRedo = 3860;
constexpr int32_t kCmdSideBySide = 90400;
// The window list's document items carry no hot-key text.
constexpr int32_t kCmdFirstDocumentItem = 90105;
constexpr int32_t kCmdLastDocumentItem = 90113;

// Commands whose item shows checked while the command's check state is 1.
constexpr std::pair<int32_t, int32_t> kCheckedRanges[] = {
    {290, 291},   {700, 706},   {825, 825},   {828, 828},     {875, 875},     {1500, 1506},  {3485, 3486},
    {3670, 3672}, {3675, 3675}, {4534, 4535}, {5315, 5316},   {5800, 5803},   {6000, 6000},  {6020, 6020},
    {6060, 6060}, {6065, 6065}, {6070, 6072}, {6075, 6081},   {6100, 6100},   {6120, 6125},  {6131, 6135},
    {6140, 6141}, {6170, 6190}, {6420, 6479}, {6500, 6500},   {6505, 6507},   {6510, 6510},  {6520, 6528},
    {7000, 7000}, {7200, 7200}, {7300, 7300}, {7340, 7340},   {8100, 8102},   {8110, 8110},  {8120, 8120},
    {8125, 8125}, {8129, 8132}, {8139, 8142}, {9320, 9322},   {15088, 15088}, {15095, 15096}, {16100, 16100},
};

// Both ends of a range count. An identifier outside the ranges is not made checkable here, though
// UpdateOwnState handles some others on its own.
bool HasCheckState(int32_t id) {
  return std::any_of(std::begin(kCheckedRanges), std::end(kCheckedRanges),
                     [id](const auto& range) { return id >= range.first && id <= range.second; });
}

// The items that read "&Hide ..." outside the main menu never show checked there.
bool IsHideItem(int32_t id) { return id == 6060 || id == 6065 || id == 6080 || id == 6081 || id == 6100 || id == 6140; }

TMenuPlace PlaceOf(const QAction* item) {
  const QVariant place = item->property(kPlaceProperty);
  return place.isValid() ? static_cast<TMenuPlace>(place.toInt()) : TMenuPlace::Popup;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Qt takes a single '&' as the mark of an accelerator letter, so a name such as "R&D" must become
// "R&&D" to show as written. Use it for inserted names, not for whole captions with their own
// accelerator.
QString DoubleAmpersands(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// Qt shows what follows the tab in the shortcut column. BindItem relies on the same tab to cut an
// old hot key off.
QString WithHotKey(const QString& caption, int32_t id) {
  const std::string key = GetCommandHotKeyText(id);
  return key.empty() ? caption : caption + u'\t' + FromUtf8(key);
}

// A bold font marks the default item. An item that already has the wanted weight is left
// untouched.
void SetDefault(QAction* item, bool isDefault) {
  QFont font = item->font();
  if (font.bold() == isDefault) return;
  font.setBold(isDefault);
  item->setFont(font);
}

// "&Undo" or "&Redo", followed by the operation's name while the command can run.
QString UndoRedoCaption(int32_t id, bool enabled) {
  const bool undo = id == kCmdUndo;
  QString caption = undo ? QStringLiteral("&Undo") : QStringLiteral("&Redo");
  TDoc* doc = CommandTargetDoc();
  if (enabled && doc) {
    const TUndoHistory& history = doc->History();
    // Cursor() is the operation Undo would take back, and the one after it is the next to redo.
    // With a cursor of 2 and a count of 4, Undo names entry 2 and Redo entry 3. An index out of
    // range, such as a cursor of -1 for Undo, keeps the plain caption.
    const int32_t index = undo ? history.Cursor() : history.Cursor() + 1;
    if (index >= 0 && index < history.Count()) {
      const uint8_t name = history.At(index).nameIndex;
      caption = FromUtf8(undo ? UndoMenuCaption(name) : RedoMenuCaption(name));
    }
  }
  return WithHotKey(caption, id);
}

QString SideBySideCaption() {
  const TMenuUpdateHooks& hooks = MenuUpdateHooks();
  // The open mode is tested first, so "Close Side by Side" shows however many documents are open.
  if (hooks.sideBySide()) return WithHotKey(QStringLiteral("Close Side by Side"), kCmdSideBySide);
  const std::vector<TDoc*> open = FileCommandHooks().OpenDocuments();
  TDoc* target = CommandTargetDoc();
  // The other document can be named only when exactly two are open; with any other count the
  // caption ends in dots.
  if (open.size() != 2 || !target) return WithHotKey(QStringLiteral("View Side by Side With ..."), kCmdSideBySide);
  const TDoc& other = *(open[0] == target ? open[1] : open[0]);
  const std::u16string name = hooks.documentCaption(other);
  const QString caption = QStringLiteral("View Side by Side With \"%1\"")
                              .arg(DoubleAmpersands(QString::fromStdU16String(name)));
  return WithHotKey(caption, kCmdSideBySide);
}

// "Pic&ture" for one (or none), "Pic&tures (%1)" for more.
QString CountedCaption(const char* one, const char* many, size_t count) {
  // The singular text must have no %1, since a count of 0 or 1 returns it without filling anything
  // in.
  return count > 1 ? QString::fromUtf8(many).arg(count) : QString::fromUtf8(one);
}

int32_t SelectedPictureCount(uint8_t kindBits) {
  TDoc* doc = CommandTargetDoc();
  return doc ? CountSelectedPictures(*doc, nullptr, nullptr, kindBits) : 0;
}

// The range objects at the selection, as the last enabled test classified them.
const TSelectionObjects* SelectionObjects() {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return nullptr;
  // Classifies afresh on each call, so the lists match the current selection. The returned pointer
  // leads into the document itself: a later classification changes what it shows, so don't keep
  // it.
  ClassifySelectionObjects(*doc, kAnyFieldType);
  return &doc->selectionObjects;
}

// The list is chosen by a pointer to member, which lets the caption tables name it as data. No
// target document counts as 0.
size_t SelectedCount(std::vector<TField*> TSelectionObjects::*list) {
  const TSelectionObjects* objects = SelectionObjects();
  return objects ? (objects->*list).size() : 0;
}

// A caption for one selected object of a kind (or none) and one for more.
struct TCountedCaption {
  int32_t id;
  std::vector<TField*> TSelectionObjects::*objects;
  const char* one;
  // The headers carry %1 for the count, as CountedCaption fills it in. The note captions carry
  // none, because UpdateOwnState uses them as they stand.
  const char* many;
};

// The note items, by the count of the notes they act on.
constexpr TCountedCaption kNoteCaptions[] = {
    {5057, &TSelectionObjects::endnotes, "&Convert To Footnote", "&Convert To Footnotes"},
    {5058, &TSelectionObjects::footnotes, "&Convert To Endnote", "&Convert To Endnotes"},
    {5063, &TSelectionObjects::footnotes, "&Delete Footnote", "&Delete Footnotes"},
    {5064, &TSelectionObjects::endnotes, "&Delete Endnote", "&Delete Endnotes"},
    {5080, &TSelectionObjects::footnotes, "&Select Footnote Reference", "&Select Footnote References"},
    {5081, &TSelectionObjects::endnotes, "&Select Endnote Reference", "&Select Endnote References"},
    {5085, &TSelectionObjects::footnotes, "Se&lect Footnote", "Se&lect Footnotes"},
    {5086, &TSelectionObjects::endnotes, "Selec&t Endnote", "Selec&t Endnotes"},
};

// Submenu headers that show the count.
constexpr TCountedCaption kCountedHeaders[] = {
    {150202, &TSelectionObjects::dropCaps, "Drop Cap", "Drop Caps (%1)"},
    {150222, &TSelectionObjects::hyperlinks, "&Hyperlink", "&Hyperlinks (%1)"},
    {150224, &TSelectionObjects::footnotes, "&Footnote", "&Footnotes (%1)"},
    {150225, &TSelectionObjects::endnotes, "&Endnote", "&Endnotes (%1)"},
};

// Goes by the caret's paragraph alone; the extent of a selection plays no part.
bool CaretInStory(TStory story) {
  TDoc* doc = CommandTargetDoc();
  return doc && doc->StoryOfPar(doc->caret.paragraph) == story;
}

// The field types whose fields can be updated on their own and edited in the field dialog.
bool HasFieldProperties(uint8_t type) {
  return type == 10 || (type >= 15 && type <= 23) || (type >= 26 && type <= 29) || (type >= 31 && type <= 33) ||
         type == 37 || type == 65 || type == 66 || type == 69 || type == 72;
}

// With several fields selected, the first one decides for all.
bool FirstFieldHasProperties() {
  const TSelectionObjects* objects = SelectionObjects();
  return objects && !objects->fields.empty() && HasFieldProperties(objects->fields.front()->FieldType());
}

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

// A field's type name; a STYLEREF adds its style's name, a PAGEREF its bookmark's.
QString FieldCaptionName(TDoc& doc, const TField& field) {
  QString name = FromUtf16(FieldTypeName(field.FieldType(), field.text));
  std::u16string target;
  if (field.FieldType() == kFieldTypeStyleRef) {
    target = ParseStyleRefField(doc.Styles(), field.text).styleName;
  } else if (field.FieldType() == kFieldTypePageRef) {
    target = ParsePageRefField(field.text).bookmark;
  } else {
    return DoubleAmpersands(name);
  }
  // Both arguments are filled in by one call, so a percent sign in the first is not taken for the
  // second's place. Ampersands are doubled once, on the joined text.
  return DoubleAmpersands(QStringLiteral("%1 - \"%2\"").arg(name, FromUtf16(target)));
}

QString FieldsHeaderCaption(const QString& current) {
  const TSelectionObjects* objects = SelectionObjects();
  // Without a field the header keeps the caption it has, which is why the caller passes it in.
  if (!objects || objects->fields.empty()) return current;
  // The document needs no null test here, since SelectionObjects returns null without one.
  const QString name = FieldCaptionName(*CommandTargetDoc(), *objects->fields.front());
  if (objects->fields.size() == 1) return QStringLiteral("&Field (%1)").arg(name);
  return QStringLiteral("&Fields (%1) (%2)").arg(name).arg(objects->fields.size());
}

// The paragraph the paragraph commands read their format from.
const TPar* FirstSelectedParagraph() {
  TDoc* doc = CommandTargetDoc();
  return doc ? &doc->Par(FirstSelectedPar(*doc)) : nullptr;
}

constexpr int32_t kSpacingStep = 240;

// Tests for exactly kSpacingStep, not for any spacing: a paragraph with 120 counts as having none,
// so its item offers to add spacing.
bool HasSpacing(TParProp prop) {
  const TPar* par = FirstSelectedParagraph();
  return par && GetParProp(par->Format(), prop) == kSpacingStep;
}

// A paragraph outside any list and one in a list of another kind both answer false, which gives
// the plain list captions.
bool InOutlineList() {
  const TPar* par = FirstSelectedParagraph();
  const TAutoList* list = par ? ListOfPar(*par) : nullptr;
  return list && list->GetListKind() == TListKind::MultiLevel;
}

// The break kind of the section break that ends the caret's paragraph; -1 when it ends in none.
int SelectedSectionBreakKind() {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return -1;
  const TSection* section = SectionHandles().Lookup(doc->Par(doc->caret.paragraph).GetSectionBreak());
  // -1 can match no item, because the caller compares the result with 0 to 3.
  return section ? static_cast<int>(section->format.breakType) : -1;
}

// The selected cells' alignment as a cell alignment grid index, vertical * 3 + horizontal; -1 when
// mixed, justified or outside a table.
int SelectedCellAlignment() {
  // Compares every paragraph of every selected cell and gives up at the first difference. Vertical
  // 1 with horizontal 2 gives 1 * 3 + 2 = 5, which checks item 16125.
  TDoc* doc = CommandTargetDoc();
  if (!doc || !IsSelectionInTable(*doc)) return -1;
  int vertical = -1;
  int horizontal = -1;
  for (const int32_t start : GetSelectedCellStarts(*doc)) {
    const TTableRow* row = RowProps(*doc, start);
    const int32_t column = CellColumn(*doc, start);
    // The column indexes the row's cell array below, so it must be tested first.
    if (!row || column < 0 || column >= kMaxTableCells) return -1;
    const int cellVertical = row->format.cells[static_cast<size_t>(column)].verticalAlignment;
    if (vertical >= 0 && cellVertical != vertical) return -1;
    vertical = cellVertical;
    const TTextRange cell = CellRange(*doc, start);
    // The cell's last paragraph is included, so one differently aligned paragraph makes the result
    // -1.
    for (int32_t par = cell.start.paragraph; par <= cell.end.paragraph; ++par) {
      const int parHorizontal = GetParProp(doc->Par(par).Format(), ppAlignment);
      if (horizontal >= 0 && parHorizontal != horizontal) return -1;
      horizontal = parHorizontal;
    }
  }
  // Also catches an empty list of cells, where both values are still -1. Values above 2 have no
  // place in the three by three grid.
  if (vertical < 0 || vertical > 2 || horizontal < 0 || horizontal > 2) return -1;
  return vertical * 3 + horizontal;
}

// What Delete Cells does with the selection, or what the table command offers outside a table.
QString DeleteCellsCaption() {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return QStringLiteral("Delete Cells...");
  if (!IsSelectionInTable(*doc)) {
    return HasSelection(*doc) ? QStringLiteral("Convert Text to Table") : QStringLiteral("Insert Table");
  }
  // Whole columns, rows or tables are named outright. A partial selection leaves the switch and
  // gets the caption with dots.
  switch (GetTableSelectionType(*doc)) {
    case TTableSelection::Columns: return QStringLiteral("Delete Columns");
    case TTableSelection::Rows: return QStringLiteral("Delete Rows");
    case TTableSelection::Table: return QStringLiteral("Delete Table");
    case TTableSelection::Partial: break;
  }
  return QStringLiteral("Delete Cells...");
}

// The spelling items: the language of the word at the caret and its spell checker.
const TMisspeltWordAtCaretPos& WordAtCaret() { return SpellcheckManager().WordAtCaret(); }

// "< no spellchecker for %s >": the caption the resource gave is kept as the pattern.
QString NoSpellcheckerCaption(QAction* item) {
  constexpr const char* kPatternProperty = "captionPattern";
  // The pattern is saved before the first replacement. Later updates start from it, as by then the
  // item's text holds a language name and no %s to replace.
  if (!item->property(kPatternProperty).isValid()) item->setProperty(kPatternProperty, item->text());
  QString caption = item->property(kPatternProperty).toString();
  return caption.replace(QStringLiteral("%s"), DoubleAmpersands(FromUtf8(LangManager().NameOf(WordAtCaret().language))));
}

// No spell checker for the word's language counts as no ignored words, so the item is hidden.
bool HasIgnoredWords() {
  TSpellchecker* spellchecker = WordAtCaret().spellchecker;
  return spellchecker && spellchecker->IgnoreAllLexicon().WordCount() > 0;
}

// Works out one item's whole state. Visibility and caption start from what the item shows now, are
// changed by the rules below and are written back once at the end. The rules run in order, so
// those after the switch can override it.
void UpdateOwnState(QAction* item, int32_t id) {
  TCommandManager& manager = CommandManager();
  // Must come before GetDisabledHint, which takes no identifier and is read for the command just
  // tested.
  const bool enabled = manager.IsEnabled(id);
  item->setEnabled(enabled);
  // A disabled item says why in its hint.
  item->setToolTip(enabled ? QString() : FromUtf8(manager.GetDisabledHint()));
  const bool mainMenu = PlaceOf(item) == TMenuPlace::MainMenu;
  bool visible = item->isVisible();
  QString caption = item->text();

  if (HasCheckState(id)) {
    // A mixed state, 2, shows unchecked. Hide items in a popup stay unchecked too, since their
    // text already tells what a click does.
    const bool checked = manager.GetCheckState(id) == 1 && (mainMenu || !IsHideItem(id));
    item->setCheckable(true);
    item->setChecked(checked);
  }
  // These disappear when disabled instead of showing grey.
  if (id >= 6133 && id <= 6135) visible = enabled;
  if (id == 5800 || id == 5200) SetDefault(item, true);

  // Markers stay hidden at each update; RemoveSpareSeparators counts on that when it looks past
  // them.
  if (IsMenuMarker(id)) visible = false;
  const bool pruning = (ShellServices().FlagsDOff() & kFlagsDOffDropMissingRecent) != 0;
  const TMenuUpdateHooks& hooks = MenuUpdateHooks();
  switch (id) {
    case kCmdToggleOverwrite:
      item->setCheckable(true);
      // The check is inverted: the item is checked while overwriting is off.
      item->setChecked(!EditCommandState().overwrite);
      break;
    case 340:
    case 345:
    case 351: visible = !pruning; break;
    case 349:
    case 350:
    case 150315:
    case 150320: {
      const TFileList* pictures = FileCommandHooks().RecentList(TRecentList::InsertedPictures);
      // All four need at least one recent picture; 349 is also hidden while the pruning flag is
      // set.
      visible = pictures && !pictures->Entries().empty() && (id != 349 || !pruning);
      break;
    }
    case 660:
      caption = PortableMode ? QStringLiteral("Install as Non-Portable...") : QStringLiteral("Install as Portable...");
      break;
    // The caption names what a plain paste would do now, while the hot key stays that of the
    // general paste command.
    case kCmdPaste: caption = WithHotKey(FromUtf8(PasteCommandCaption(DefaultPasteCommand())), kCmdPaste); break;
    case kCmdUndo:
    case kCmdRedo: caption = UndoRedoCaption(id, enabled); break;
    case 6400: caption = manager.GetCheckState(id) == 1 ? QStringLiteral("&Hide") : QStringLiteral("&Show"); break;
    // Bold in popups alone; in the main menu the item looks like the others.
    case 15000: SetDefault(item, enabled && !mainMenu); break;
    case kCmdSideBySide: caption = SideBySideCaption(); break;
    case 150200: caption = CountedCaption("Pic&ture", "Pic&tures (%1)", SelectedPictureCount(pkInline)); break;
    case 150201:
      caption = CountedCaption("Horizon&tal Line", "Horizon&tal Lines (%1)", SelectedPictureCount(pkHorizontalRule));
      break;
    case 150202:
    case 150222:
    case 150224:
    case 150225:
      for (const TCountedCaption& header : kCountedHeaders)
        if (header.id == id) caption = CountedCaption(header.one, header.many, SelectedCount(header.objects));
      break;
    case 150226:
      // The doubled '&' shows as one, while the single one in front marks the accelerator letter.
      caption = QStringLiteral("&Footnotes (%1) && Endnotes (%2)")
                    .arg(SelectedCount(&TSelectionObjects::footnotes))
                    .arg(SelectedCount(&TSelectionObjects::endnotes));
      break;
    case 150350: {
      const TSelectionObjects* objects = SelectionObjects();
      caption = CountedCaption("Heading", "Headings (%1)", objects ? objects->headings.size() : 0);
      break;
    }
    case 150220: caption = FieldsHeaderCaption(caption); break;
    case 150210:
      caption = InOutlineList() ? QStringLiteral("Bulleted Outline &List") : QStringLiteral("Bulleted &List");
      break;
    case 150211:
      caption = InOutlineList() ? QStringLiteral("Numbered Outline &List") : QStringLiteral("Numbered &List");
      break;
    case 150340: {
      const int count = hooks.selectedDocumentCount();
      caption = QStringLiteral("Se&lected Documents (%1)").arg(count);
      visible = count > 1;
      break;
    }
    case 646:
    // The remainder by 5 takes the place out of the stored value, so 0, 5 and 10 all count as
    // embedded.
    case 150333: visible = (ViewOptions().documentBar[1] % 5) == 0; break;  // the bar's place 0: embedded
    case 811: caption = NoSpellcheckerCaption(item); break;
    case 814: visible = HasIgnoredWords(); break;
    case 880: visible = enabled; break;
    // This header follows command 880, so it does not stay behind when that item is hidden.
    case 150330: visible = manager.IsEnabled(880); break;
    case 3669: visible = EditCommandHooks().HasSearchHistory(); break;
    case 3677: visible = EditCommandHooks().HasSavedSearches(); break;
    case 3681: visible = EditCommandHooks().HasBatchFindLists(); break;
    case 4510:
    case 4511: {
      TDoc* doc = CommandTargetDoc();
      // The refresh comes first so that the bookmark list tested next is up to date.
      if (doc) RefreshFieldList(*doc);
      visible = doc && !doc->RangeObjects(kBookmarkList).empty();
      break;
    }
    case 4900:
    // Visibility depends on the type of the first selected field, through HasFieldProperties.
    case 4930: visible = FirstFieldHasProperties(); break;
    case 5075:
      // In the footnotes themselves the command leads back to the reference, so the caret's story
      // picks the wording.
      caption = WithHotKey(CaretInStory(TStory::Footnotes) ? QStringLiteral("&Go To Footnote Reference")
                                                           : QStringLiteral("&Go To Footnote"),
                           id);
      break;
    case 5076:
      caption = WithHotKey(CaretInStory(TStory::Endnotes) ? QStringLiteral("&Go To Endnote Reference")
                                                          : QStringLiteral("&Go To Endnote"),
                           id);
      break;
    case 9240:
      caption = WithHotKey(
          HasSpacing(ppSpaceBefore) ? QStringLiteral("Remove Spacing &Before") : QStringLiteral("Add Spacing &Before"), id);
      break;
    case 9243:
      caption = WithHotKey(
          HasSpacing(ppSpaceAfter) ? QStringLiteral("Remove Spacing &After") : QStringLiteral("Add Spacing &After"), id);
      break;
    case 9246: {
      const bool before = HasSpacing(ppSpaceBefore);
      const bool after = HasSpacing(ppSpaceAfter);
      const TPar* par = FirstSelectedParagraph();
      // Before and after at 240 offer Remove; 0 and 120 are both not 240 and offer Add. With 240
      // and 0 the two tests differ and so do the values, so the joint item is hidden and the
      // separate ones remain.
      visible = !par || before == after ||
                GetParProp(par->Format(), ppSpaceBefore) == GetParProp(par->Format(), ppSpaceAfter);
      caption = WithHotKey(before && after ? QStringLiteral("Remove &Spacing Before && After")
                                           : QStringLiteral("Add &Spacing Before && After"),
                           id);
      break;
    }
    case 12600:
    case 12601:
    case 12602: visible = !LangManager().Recent().empty(); break;
    case 16150: caption = WithHotKey(DeleteCellsCaption(), id); break;
    case 150205: visible = manager.IsEnabled(15050); break;
    case 150310:
    case 150311: visible = manager.IsEnabled(15650); break;
    default: break;
  }
  if (id >= 1000 && id <= 1099) {
    // The identifier is 1000 plus the number of the default saving format, so a default format of
    // 3 makes 1003 bold. In the main menu none of this range is bold.
    SetDefault(item, !mainMenu && id == 1000 + static_cast<int32_t>(SavingOptions().defaultFormat));
  }
  // The special pastes show only while they can run. When DefaultPasteCommand falls back to the
  // general paste, none of them is bold.
  if (id >= kCmdPasteAsNewRows && id <= kCmdPasteAsNewRows + 3) {
    visible = enabled;
    SetDefault(item, id == DefaultPasteCommand());
  }
  if ((id >= 15050 && id <= 15057) || id == 15089) visible = enabled;
  // Runs after the switch and replaces the caption for the note items. No notes and one note both
  // take the singular.
  for (const TCountedCaption& note : kNoteCaptions)
    if (note.id == id) caption = WithHotKey(QString::fromUtf8(SelectedCount(note.objects) > 1 ? note.many : note.one), id);
  if (id >= 15650 && id <= 15653) {
    item->setCheckable(true);
    // The items follow the order of the break kinds, so 15652 is checked for kind 2. A disabled
    // item is not checked.
    item->setChecked(enabled && SelectedSectionBreakKind() == id - 15650);
  }
  if (IsMenuGridItem(id)) platform::ui::SetMenuGridItemEnabled(*item, enabled);
  if (id >= 16120 && id <= 16128) {
    item->setCheckable(true);
    // The nine identifiers run row by row through the grid of SelectedCellAlignment, from 16120
    // for 0 to 16128 for 8.
    item->setChecked(enabled && SelectedCellAlignment() == id - 16120);
  }

  item->setVisible(visible);
  // The text is set only when it differs, which spares items whose caption did not change.
  if (caption != item->text()) item->setText(caption);
}

// Goes through the submenu first and then binds the item itself, so a submenu header with a
// command gets its place and caption too. Items without a command, whose identifier is 0, are left
// as they are.
void BindItem(QAction* item, TMenuPlace place) {
  if (QMenu* submenu = item->menu()) {
    submenu->setToolTipsVisible(true);
    const QList<QAction*> children = submenu->actions();
    for (auto child = children.rbegin(); child != children.rend(); ++child) BindItem(*child, place);
  }
  const int32_t id = MenuItemCommand(item);
  if (id == 0) return;
  item->setProperty(kPlaceProperty, static_cast<int>(place));
  // The place is stored on each binding, but the click is connected once: a second connection
  // would run the command twice per click. Items with kOwnClickProperty handle their click
  // themselves.
  if (!item->property(kOwnClickProperty).toBool() && !item->property(kBoundProperty).toBool()) {
    QObject::connect(item, &QAction::triggered, item, [item] { MenuItemClick(item); });
    item->setProperty(kBoundProperty, true);
  }
  QString caption = item->text();
  // Cutting at the tab lets a menu be bound again after hot keys change: "Copy\tCtrl+C" goes back
  // to "Copy" before the current key is added, so keys don't pile up.
  if (const qsizetype tab = caption.indexOf(u'\t'); tab >= 0) caption.truncate(tab);
  if (id < kCmdFirstDocumentItem || id > kCmdLastDocumentItem) caption = WithHotKey(caption, id);
  // Grid items show only their picture.
  if (IsMenuGridItem(id)) caption.clear();
  if (caption != item->text()) item->setText(caption);
}

// A null menu gives an empty list, so binding or updating it does nothing.
QList<QAction*> TopLevelItems(QWidget* menu) { return menu ? menu->actions() : QList<QAction*>(); }

}  // namespace

bool IsMenuMarker(int32_t id) {
  return id == 1250 || id == 1251 || id == 1300 || id == 1301 || id == 90300 || id == 90301;
}

// One shared object, created at the first call and returned by reference, so a change to its
// members holds for all later updates.
TMenuUpdateHooks& MenuUpdateHooks() {
  static TMenuUpdateHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(MenuUpdateHooks);

void BindMenu(QWidget* menu, TMenuPlace place) {
  const QList<QAction*> items = TopLevelItems(menu);
  // Walks a copy of the action list from last to first, as BindItem does with submenus.
  for (auto item = items.rbegin(); item != items.rend(); ++item) BindItem(*item, place);
}

void BindPopupMenu(QMenu* menu) {
  menu->setToolTipsVisible(true);
  BindMenu(menu, TMenuPlace::Popup);
  // Each call adds another connection, so bind a popup this way once; a second call would update
  // it twice per showing. The menu is also the connection's context, so the connection ends with
  // it.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateMenu(menu); });
}

void UpdateCommandMenuItem(QAction* item) {
  if (QMenu* submenu = item->menu()) {
    // Children are updated before their header, down through all levels, so one call on a
    // top-level item refreshes its whole tree.
    for (QAction* child : submenu->actions()) UpdateCommandMenuItem(child);
  }
  if (const int32_t id = MenuItemCommand(item); id != 0) UpdateOwnState(item, id);
}

// The order matters: states and captions are set first, then accelerators are repaired against the
// new captions, and owner-drawn items are arranged last. Reordering would leave the later steps
// working on old texts or states.
void UpdateMenu(QWidget* menu) {
  const QList<QAction*> items = TopLevelItems(menu);
  for (QAction* item : items) UpdateCommandMenuItem(item);
  // The first top-level item always keeps its letter.
  for (qsizetype i = items.size() - 1; i >= 1; --i) RepairMenuAccelerator(items[i], items);
  // The pictures of owner-drawn items follow the state just set.
  if (auto* popup = qobject_cast<QMenu*>(menu)) {
    ArrangeOwnerDrawnItems(*popup);
  } else {
    // Anything but a QMenu, such as a menu bar, has no owner-drawn items arranged itself; the
    // menus directly under it are arranged instead.
    for (QAction* item : items)
      if (item->menu() != nullptr) ArrangeOwnerDrawnItems(*item->menu());
  }
}

void MenuItemClick(QAction* sender) {
  // Read before the command runs, so sender is not touched afterwards, when the command may have
  // rebuilt the menu.
  const bool fromPopup = PlaceOf(sender) == TMenuPlace::Popup;
  if (fromPopup) ProgramStateFlags |= kStateCommandFromPopupMenu;
  ExecuteCommand(MenuItemCommand(sender));
  // The flag covers just the call above, so code run by the command can tell a popup click from
  // other sources. It must be cleared here or the next command would seem to come from a popup.
  if (fromPopup) ProgramStateFlags &= ~kStateCommandFromPopupMenu;
}

// Removes separators at either end and those that follow another separator. Update the menu first:
// a marker that is still visible counts as an item in the tests for the ends. In separator, hidden
// marker, Copy, separator, separator, the last two go first, then the leading one, leaving the
// marker and Copy.
void RemoveSpareSeparators(QMenu* submenu) {
  const auto isHiddenMarker = [](const QAction* item) { return IsMenuMarker(MenuItemCommand(item)) && !item->isVisible(); };
  for (qsizetype i = submenu->actions().size() - 1; i >= 0; --i) {
    // Fetched again on each turn because a removal shortens the list. Going backwards keeps the
    // remaining indexes right.
    const QList<QAction*> items = submenu->actions();
    if (i >= items.size() || !items[i]->isSeparator()) continue;
    // The test holds for an empty stretch, so a separator in first or last place is removed.
    const bool onlyMarkersBefore = std::all_of(items.begin(), items.begin() + i, isHiddenMarker);
    const bool onlyMarkersAfter = std::all_of(items.begin() + i + 1, items.end(), isHiddenMarker);
    bool afterSeparator = false;
    for (qsizetype j = i - 1; j >= 0; --j) {
      // Markers are looked past here, visible or not, so two separators with just markers between
      // them count as neighbours.
      if (IsMenuMarker(MenuItemCommand(items[j]))) continue;
      afterSeparator = items[j]->isSeparator();
      break;
    }
    if (onlyMarkersBefore || onlyMarkersAfter || afterSeparator) {
      // removeAction takes the item out of the menu without destroying it, so it is deleted
      // separately. The local list is a copy and still holds the pointer.
      submenu->removeAction(items[i]);
      delete items[i];
    }
  }
}

// Picks the paste that suits the table on the clipboard. Without Paste Cells enabled it is the
// general paste. Shape 1 gives new columns if that command can run. Shapes 2 and 3 give new rows,
// but a bare caret inside a table turns them into Paste Cells, as does any other shape.
int32_t DefaultPasteCommand() {
  TCommandManager& manager = CommandManager();
  if (!manager.IsEnabled(kCmdPasteCells)) return kCmdPaste;
  const uint8_t shape = manager.clipboardTableShape;
  if (shape == 1 && manager.IsEnabled(kCmdPasteAsNewColumns)) return kCmdPasteAsNewColumns;
  TDoc* doc = CommandTargetDoc();
  const bool caretInTable = doc && !HasSelection(*doc) && IsTablePar(*doc, doc->caret.paragraph);
  if ((shape != 2 && shape != 3) || caretInTable) return kCmdPasteCells;
  return kCmdPasteAsNewRows;
}

// Knows Delete, Copy and Cut as well as the pastes. Any other identifier reads "&Paste", so don't
// use it as a general caption lookup.
std::string PasteCommandCaption(int32_t id) {
  switch (id) {
    case 3200: return "&Delete";
    case 3340: return "&Copy";
    case kCmdPasteAsNewRows: return "Paste As New Rows";
    case kCmdPasteAsNewColumns: return "Paste As New Columns";
    case kCmdPasteCells: return "Paste Cells";
    case 3420: return "C&ut";
    default: return "&Paste";
  }
}

// Hands UpdateMenu to the resource menus, so popups updated through that hook follow the same
// rules as those bound here.
void InstallCommandMenus() { SetMenuStateUpdater([](QMenu* popup) { UpdateMenu(popup); }); }
