/*
 * Decides whether a bookmark, link, table-of-contents, field, note or index command may run on a
 * document, and runs it. Both paths first pass on the ids that the bookmark page and index page
 * modules claim, then switch on the id. What a command acts on comes from doc.selectionObjects,
 * which Objects() reclassifies on each call, and changes to the text go through PerformOperation
 * or the selection helpers. Executing does not repeat the enabling check: several handlers take
 * front() of a list, so a command has to be found enabled for the same selection before it is
 * executed.
 */
#include "commands/ReferenceCommands.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "base/FieldNames.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/BookmarkPageCommands.h"
#include "commands/BrowseStringList.h"
#include "commands/Command.h"
#include "commands/FieldInsertion.h"
#include "commands/NavigationDialogs.h"
#include "commands/IndexCommands.h"
#include "commands/IndexEntryDialog.h"
#include "commands/IndexPageCommands.h"
#include "commands/NameValidators.h"
#include "commands/NoteCommands.h"
#include "commands/RangeObjectCommands.h"
#include "commands/ReferenceDialogHooks.h"
#include "commands/TextEntry.h"
#include "commands/WindowCommands.h"
#include "document/model/Bookmarks.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableOfContents.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

// These reasons are cast from plain numbers so that they can be passed to RefuseCommand like the
// named TWhyDisabled values. The numbers have to agree with those the rest of the program uses.
constexpr TWhyDisabled kWhyNoBookmarks = static_cast<TWhyDisabled>(60);
constexpr TWhyDisabled kWhyNotOneHyperlink = static_cast<TWhyDisabled>(30);
constexpr TWhyDisabled kWhyNoHistory = static_cast<TWhyDisabled>(28);
constexpr TWhyDisabled kWhyLinkShowsAddress = static_cast<TWhyDisabled>(31);
constexpr TWhyDisabled kWhyNoPageReferences = static_cast<TWhyDisabled>(54);
constexpr TWhyDisabled kWhyNoFootnotesOnly = static_cast<TWhyDisabled>(77);
constexpr TWhyDisabled kWhyNoEndnotesOnly = static_cast<TWhyDisabled>(78);
constexpr TWhyDisabled kWhyNoNotes = static_cast<TWhyDisabled>(79);
constexpr TWhyDisabled kWhyNoIndexEntries = static_cast<TWhyDisabled>(92);
constexpr TWhyDisabled kWhyNoToc = static_cast<TWhyDisabled>(94);
constexpr TWhyDisabled kWhyNoIndex = static_cast<TWhyDisabled>(95);
constexpr TWhyDisabled kWhyMultipleNotes = static_cast<TWhyDisabled>(32);
constexpr int kOptMsgOpenSeveralLinks = 42;
constexpr size_t kMaxBookmarkName = 40;

constexpr std::string_view kMsgOpenSeveralLinks =
    "Opening multiple hyperlinks at once may take a long time and cause your computer to respond slowly.\r\rDo you want "
    "to proceed?";

// An explicit list, because the ids have gaps: 4511 is followed by 4530. A new command has to be
// added here as well as to the enum, or IsReferenceCommand will not claim it. Some ids, such as
// kCmdRenameBookmark, have no case in the switches below and work only if a page module claims
// them.
constexpr int32_t kReferenceIds[] = {
    kCmdGoTo, kCmdPreviousBookmark, kCmdNextBookmark, kCmdGoToChosenBookmark, kCmdNewBookmark, kCmdRenameBookmark,
    kCmdDeleteBookmark, kCmdSortBookmarksByName, kCmdSortBookmarksByLocation, kCmdLinkSelectionToBookmark,
    kCmdNewBookmarkAlt, kCmdShowBookmarks, kCmdInsertHyperlink, kCmdEditHyperlink, kCmdOpenHyperlink,
    kCmdHyperlinkBack, kCmdHyperlinkForward, kCmdCloseHyperlinkHistory, kCmdSelectHyperlink, kCmdCopyHyperlink,
    kCmdDeactivateHyperlink, kCmdHyperlinkToUrl, kCmdDeleteHyperlink, kCmdInsertToc, kCmdModifyToc,
    kCmdUpdateEntireToc, kCmdUpdateTocPageNumbers, kCmdSelectToc, kCmdCopyToc, kCmdDeactivateToc, kCmdDeleteToc,
    kCmdUpdateFieldAtSelection, kCmdSelectField, kCmdCopyField, kCmdFieldToText, kCmdDeleteField, kCmdModifyField,
    kCmdUpdateFields, kCmdNoteDialog, kCmdInsertFootnote, kCmdInsertEndnote, kCmdConvertToFootnote,
    kCmdConvertToEndnote, kCmdSwapNotes, kCmdDeleteNotes, kCmdDeleteFootnotes, kCmdDeleteEndnotes, kCmdGoToFootnote,
    kCmdGoToEndnote, kCmdPreviousFootnote, kCmdNextFootnote, kCmdPreviousEndnote, kCmdNextEndnote, kCmdNoteOptions,
    kCmdSwitchFootnote, kCmdSwitchEndnote, kCmdSelectFootnoteReferences, kCmdSelectEndnoteReferences,
    kCmdSelectFootnotes, kCmdSelectEndnotes, kCmdIndex, kCmdNewIndexEntry, kCmdNewIndexEntryAlt, kCmdIndexAutoMark,
    kCmdEditIndexEntry, kCmdDeleteIndexEntry, kCmdSortIndexEntriesAlphabetically, kCmdSortIndexEntriesByLocation,
    kCmdGoToIndexEntry, kCmdModifyIndex, kCmdUpdateIndex, kCmdSelectIndex, kCmdCopyIndex, kCmdDeactivateIndex,
    kCmdDeleteIndex};

// Both ends are included: In(id, kCmdModifyToc, kCmdDeleteToc) covers 4601 to 4655 and leaves out
// kCmdInsertToc at 4600.
bool In(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

// The Go To window is not built until it is installed.
bool IsUnbuilt(int32_t id) { return id == kCmdGoTo && !GoToWindowInstalled(); }

// The commands that open a dialog asked through the prompt seam.
bool AsksDialog(int32_t id) {
  // kCmdUpdateIndex is left out on purpose of this group: it runs EditIndex with
  // TIndexDialog::Skip and needs no window, unlike kCmdModifyIndex.
  switch (id) {
    case kCmdNewBookmark:
    case kCmdNewBookmarkAlt:
    case kCmdInsertToc:
    case kCmdModifyToc:
    case kCmdModifyField:
    case kCmdIndex:
    case kCmdModifyIndex: return true;
  }
  return false;
}

// The dialog's window is installed.
bool HasDialogWindow(int32_t id) {
  // Has to cover the same ids as AsksDialog. An id listed there but not here falls through to
  // false and stays disabled unless a prompt handler is installed.
  switch (id) {
    case kCmdNewBookmark:
    case kCmdNewBookmarkAlt: return TextEntryFormInstalled();
    case kCmdModifyField: return static_cast<bool>(ReferenceDialogs().field);
    case kCmdInsertToc:
    case kCmdModifyToc: return static_cast<bool>(ReferenceDialogs().tableOfContents);
    case kCmdIndex:
    case kCmdModifyIndex: return static_cast<bool>(ReferenceDialogs().index);
  }
  return false;
}

// Reclassifies the selection and returns the document's own record by reference. A later call may
// refill the same lists, so code that goes on using a list while the selection can change has to
// copy it first, as OpenHyperlinks does.
TSelectionObjects& Objects(TDoc& doc) {
  ClassifySelectionObjects(doc, kAnyFieldType);
  return doc.selectionObjects;
}

bool HasBookmarks(TDoc& doc) { return !GetBookmarkList(doc).empty(); }

bool HasIndexEntries(TDoc& doc) { return !IndexEntries(doc).empty(); }

std::u16string DisplayedText(TDoc& doc, const TField& link) { return RangeText(doc, FieldRange(doc, link)); }

// The link's address as it would show: the address, "#" and its bookmark when it has one.
std::u16string ShownAddress(const TField& link) {
  // The address page.htm with the bookmark intro gives page.htm#intro; when the address is empty
  // the result is #intro. kCmdHyperlinkToUrl is enabled by comparing this with the displayed text.
  const THyperlinkTarget target = ParseHyperlinkField(link.text);
  return target.bookmark.empty() ? target.address : target.address + u"#" + target.bookmark;
}

// A field counts when its start lies in the table's range, so one that begins before the table
// does not. UpdateTocPageNumbers updates this field type alone, and without such a field it would
// have nothing to do.
bool HasPageReferenceIn(TDoc& doc, const TField& toc) {
  const TTextRange range = FieldRange(doc, toc);
  for (TField* field : FieldsInRange(doc, range))
    if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypePageRef && PosInRange(field->range.start, range))
      return true;
  return false;
}

// Works in two stages. The switch settles the commands that have a rule of their own; the others
// go on to tests by id range, which share one classification of the selection. The first test that
// fails decides the reason handed to RefuseCommand, so the order of the tests matters to what the
// user is told.
bool IsEnabledFor(TDoc& doc, int32_t id) {
  const bool editingHeader = IsEditingHeaderFooter(doc);
  switch (id) {
    case kCmdPreviousBookmark:
    case kCmdNextBookmark:
      if (editingHeader) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
      if (ObjectsSelected()) return RefuseCommand(TWhyDisabled::ObjectsSelected);
      return HasBookmarks(doc) ? true : RefuseCommand(kWhyNoBookmarks);
    case kCmdSortBookmarksByName:
    case kCmdSortBookmarksByLocation:
    case kCmdShowBookmarks: return HasBookmarks(doc) ? true : RefuseCommand(kWhyNoBookmarks);
    case kCmdNewBookmark:
    case kCmdNewBookmarkAlt:
    case kCmdInsertToc:
    case kCmdIndex:
    case kCmdNewIndexEntry:
    case kCmdNewIndexEntryAlt:
    case kCmdIndexAutoMark:
      if (SelectionOnlyRowEnds(doc)) return RefuseCommand(TWhyDisabled::OnlyRowEnds);
      if (editingHeader) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
      if (ObjectsSelected()) return RefuseCommand(TWhyDisabled::ObjectsSelected);
      // A new bookmark accepts no note or one note at the selection; from two on it is refused.
      if ((id == kCmdNewBookmark || id == kCmdNewBookmarkAlt) && Objects(doc).notes.size() > 1)
        return RefuseCommand(kWhyMultipleNotes);
      // The other commands of this group, a new bookmark, a new index entry and auto-marking, may
      // run with the selection in the notes.
      if ((id == kCmdInsertToc || id == kCmdIndex) && SelectionInNotes(doc)) return RefuseCommand(TWhyDisabled::NotesSelected);
      return true;
    case kCmdInsertHyperlink: return Objects(doc).notes.size() > 1 ? RefuseCommand(kWhyMultipleNotes) : true;
    // With no link and with two links the reason is the same, as the dialog edits exactly one.
    case kCmdEditHyperlink: return Objects(doc).hyperlinks.size() == 1 ? true : RefuseCommand(kWhyNotOneHyperlink);
    case kCmdOpenHyperlink:
    case kCmdSelectHyperlink:
    case kCmdCopyHyperlink:
    case kCmdDeactivateHyperlink:
    case kCmdDeleteHyperlink: return !Objects(doc).hyperlinks.empty() ? true : RefuseCommand(TWhyDisabled::None);
    case kCmdHyperlinkBack: return CanGoHyperlinkBack(doc) ? true : RefuseCommand(kWhyNoHistory);
    case kCmdHyperlinkForward: return CanGoHyperlinkForward(doc) ? true : RefuseCommand(kWhyNoHistory);
    case kCmdCloseHyperlinkHistory: return true;
    case kCmdHyperlinkToUrl: {
      const std::vector<TField*>& links = Objects(doc).hyperlinks;
      // One link whose text differs from its address is enough. With no links at the selection
      // any_of gives false, so the command is refused as well.
      const bool differs = std::any_of(links.begin(), links.end(), [&](const TField* link) {
        return DisplayedText(doc, *link) != ShownAddress(*link);
      });
      return differs ? true : RefuseCommand(kWhyLinkShowsAddress);
    }
    case kCmdUpdateFields: return !ObjectsSelected() ? true : RefuseCommand(TWhyDisabled::ObjectsSelected);
    case kCmdNoteDialog:
    case kCmdNoteOptions:
    case kCmdInsertFootnote:
    case kCmdInsertEndnote:
      if (editingHeader) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
      return !ObjectsSelected() ? true : RefuseCommand(TWhyDisabled::ObjectsSelected);
    case kCmdSwitchFootnote:
      // None and several are told apart: 0 footnotes give kWhyNoFootnotesOnly, 2 give
      // kWhyMultipleNotes. The endnote case below mirrors this.
      if (Objects(doc).footnotes.size() != 1) return RefuseCommand(Objects(doc).footnotes.empty() ? kWhyNoFootnotesOnly : kWhyMultipleNotes);
      return true;
    case kCmdSwitchEndnote:
      if (Objects(doc).endnotes.size() != 1) return RefuseCommand(Objects(doc).endnotes.empty() ? kWhyNoEndnotesOnly : kWhyMultipleNotes);
      return true;
    case kCmdSortIndexEntriesAlphabetically:
    case kCmdSortIndexEntriesByLocation: return HasIndexEntries(doc) ? true : RefuseCommand(kWhyNoIndexEntries);
  }
  // From here on the rules depend on the numeric order of the ids. Renumbering a command, or
  // placing a new one between the ends of a range, changes which rule it falls under.
  const TSelectionObjects& objects = Objects(doc);
  if (In(id, kCmdModifyToc, kCmdDeleteToc)) {
    // The test for an empty list has to stay first: front() is taken below, and again by EditToc
    // and UpdateTocPageNumbers.
    if (objects.tablesOfContents.empty()) return RefuseCommand(kWhyNoToc);
    // Only the two commands that build the table anew are refused in the notes; selecting,
    // copying, deactivating and deleting stay available there.
    if ((id == kCmdModifyToc || id == kCmdUpdateEntireToc) && SelectionInNotes(doc)) return RefuseCommand(TWhyDisabled::NotesSelected);
    // Looks at the first table alone, the same one that UpdateTocPageNumbers works on.
    if (id == kCmdUpdateTocPageNumbers && !HasPageReferenceIn(doc, *objects.tablesOfContents.front()))
      return RefuseCommand(kWhyNoPageReferences);
    return true;
  }
  // UpdateFieldsAtSelection and EditFieldAtSelection take fields.front() and rely on this test.
  if (In(id, kCmdUpdateFieldAtSelection, kCmdModifyField)) return !objects.fields.empty();
  // The range 5057 to 5086 also takes in the go-to-note ids 5065 to 5070. They match no case of
  // the inner switch, fall out of it and are decided by the last line of the function.
  if (In(id, kCmdConvertToFootnote, kCmdSelectEndnotes)) {
    const bool footnotes = !objects.footnotes.empty();
    const bool endnotes = !objects.endnotes.empty();
    switch (id) {
      case kCmdConvertToFootnote:
      case kCmdDeleteEndnotes:
      case kCmdSelectEndnoteReferences:
      // A command for one kind of note needs that kind alone. With a footnote and an endnote both
      // selected, conversion in either direction is refused, while swapping and deleting notes
      // accept the mixture.
      case kCmdSelectEndnotes: return endnotes && !footnotes ? true : RefuseCommand(kWhyNoEndnotesOnly);
      case kCmdConvertToEndnote:
      case kCmdDeleteFootnotes:
      case kCmdSelectFootnoteReferences:
      case kCmdSelectFootnotes: return footnotes && !endnotes ? true : RefuseCommand(kWhyNoFootnotesOnly);
      case kCmdSwapNotes:
      case kCmdDeleteNotes: return !objects.notes.empty() ? true : RefuseCommand(kWhyNoNotes);
    }
  }
  if (In(id, kCmdModifyIndex, kCmdDeleteIndex)) {
    if (objects.indexes.empty()) return RefuseCommand(kWhyNoIndex);
    // Modifying and updating both run EditIndex on the index, so they share this refusal; the
    // remaining index commands do not.
    if ((id == kCmdModifyIndex || id == kCmdUpdateIndex) && SelectionInNotes(doc)) return RefuseCommand(TWhyDisabled::NotesSelected);
    return true;
  }
  // Reached by ids that no rule above settles, such as kCmdGoTo and kCmdNextFootnote: they need no
  // more than that no objects are selected.
  return !ObjectsSelected() ? true : RefuseCommand(TWhyDisabled::ObjectsSelected);
}

// ---- Bookmarks

void NewBookmark(TDoc& doc) {
  // Without a selection the range is empty and lies at the caret, so the bookmark marks a point
  // and the proposed name is made from there.
  const TTextRange range = doc.Selection().IsEmpty() ? TTextRange{doc.caret, doc.caret} : doc.Selection().Current();
  std::u16string name = MakeBookmarkName(doc, range);
  const auto valid = [&doc](const std::u16string& typed) { return ValidateBookmarkName(doc, typed); };
  // A refused or cancelled entry ends the command before the document has changed.
  if (!AskTextEntry(name, "New bookmark", valid, kMaxBookmarkName)) return;
  (void)PerformOperation(doc, TOperationKind::InsertBookmark, TBookmarkArgs{name});
  // Comes after the operation, so that the refreshed list includes the new bookmark.
  RefreshFieldList(doc);
  ShellServices().InvalidateUserInterface();
}

// Sorting changes every open document's list.
void MarkIndexListsStale(TDoc& active) {
  std::vector<TDoc*> docs = WindowCommandHooks().Documents();
  // The active document is added when the window list does not hold it, so it is marked in either
  // case and not twice. All of them are marked because the sort option belongs to the program, not
  // to one document.
  if (std::find(docs.begin(), docs.end(), &active) == docs.end()) docs.push_back(&active);
  for (TDoc* doc : docs) {
    doc->Flags().Set(TDocFlag::IndexEntriesStale);
    doc->Navigation().boardLists.indexEntries.MarkTopForAdjustment();
  }
}

// ---- Hyperlinks

void OpenHyperlinks(TDoc& doc) {
  // A copy, since following a link may move the selection and refill doc.selectionObjects while
  // the loop is still running.
  const std::vector<TField*> links = Objects(doc).hyperlinks;
  // A single link opens without a question. From two links on, an answer other than Yes opens none
  // of them.
  if (links.size() > 1 && ShowOptionalMessage(kMsgOpenSeveralLinks, TMessageKind::Confirmation, kOptMsgOpenSeveralLinks) != kResultYes)
    return;
  for (TField* link : links) FollowHyperlink(doc, *link);
}

// ---- Tables of contents

// The program-wide table-of-contents options: the "TOC" setting holds them as a field code, the
// "TocTempl" setting their template relative to the templates folder.
TTocOptions ProgramTocOptions() {
  const TGeneralOptions& general = GeneralOptions();
  TTocOptions options = ParseTocField(platform::Utf8ToUtf16(general.tocFieldCode));
  // With the templates folder T and the setting sub/toc.dot the style source becomes
  // T/sub/toc.dot. A setting that is itself an absolute path is kept as it is, because joining
  // paths with / lets an absolute right side win.
  if (!general.tocTemplate.empty())
    options.styleSource = (GetTemplatesFolder() / std::filesystem::path(general.tocTemplate)).u16string();
  return options;
}

// The reverse of the step in ProgramTocOptions: T/sub/toc.dot is stored as sub/toc.dot. When no
// relative path can be formed, as between two drives, lexically_relative gives an empty path and
// the setting becomes empty.
void StoreTocTemplate(const std::u16string& styleSource) {
  GeneralOptions().tocTemplate =
      styleSource.empty() ? std::string()
                          : std::filesystem::path(styleSource).lexically_relative(GetTemplatesFolder()).string();
}

void StoreProgramTocOptions(const TTocOptions& options) {
  GeneralOptions().tocFieldCode = platform::Utf16ToUtf8(BuildTocFieldCode(options));
  StoreTocTemplate(options.styleSource);
}

// Inserts a table, or rebuilds the one at the selection when modify is set. Starting options are
// gathered, the user or a script is asked, the choice is stored in the program's settings and the
// table is built. Cancelling leaves both the settings and the document as they were.
void EditToc(TDoc& doc, bool modify) {
  TTocOptions options = ProgramTocOptions();
  if (modify) {
    // The table's own code, formatted from the program's template.
    TField* toc = Objects(doc).tablesOfContents.front();
    // Parsing replaces the whole record, so the template is saved before it and put back after it.
    const std::u16string styleSource = options.styleSource;
    options = ParseTocField(toc->text);
    options.styleSource = styleSource;
    // Has to follow the parsing, whose assignment would otherwise overwrite what is read from the
    // table here.
    ReadTocLayout(doc, FieldRange(doc, *toc), options);
  }
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Table Of Contents";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(BuildTocFieldCode(options));
  // The window changes the whole record; a script's answer is a code.
  TTocOptions chosen = options;
  bool fromWindow = false;
  // The callback shows the installed window on a copy of the options, so a cancelled window cannot
  // alter the originals. Without a window, or when it is cancelled, a default answer goes back.
  // Choice 0 is the place of OK in prompt.choices, and anything else ends the command.
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer shown;
    if (!ReferenceDialogs().tableOfContents || !ReferenceDialogs().tableOfContents(doc, chosen)) return shown;
    fromWindow = true;
    shown.choice = 0;
    return shown;
  });
  if (answer.choice != 0) return;
  // answer.value is read only when the window did not answer, because the callback leaves it unset
  // and changes the options record instead.
  if (fromWindow) {
    options = chosen;
  } else {
    // As in the modify branch, the template has to be carried over the parsing by hand.
    const std::u16string styleSource = options.styleSource;
    options = ParseTocField(platform::Utf8ToUtf16(answer.value));
    options.styleSource = styleSource;
  }
  // Set here for both sources of the answer, whatever they held. UpdateEntireToc passes 1 to the
  // same operation.
  options.keepCode = 0;
  // Modifying one table keeps the program's options but the template chosen for it.
  if (modify) StoreTocTemplate(options.styleSource);
  else StoreProgramTocOptions(options);
  (void)PerformOperation(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{&options});
}

void UpdateEntireToc(TDoc& doc) {
  // Starts from the program's options, not from the table's own code as EditToc does when
  // modifying, and asks nothing.
  TTocOptions options = ProgramTocOptions();
  options.keepCode = 1;
  (void)PerformOperation(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{&options});
}

void UpdateTocPageNumbers(TDoc& doc) {
  const TTextRange range = FieldRange(doc, *Objects(doc).tablesOfContents.front());
  // Page references show page numbers, so the whole document is laid out first; without this they
  // could be filled from an outdated layout.
  doc.Layout().Paginate(doc, 0, INT32_MAX);
  TUpdateFieldsArgs args;
  // The arguments hold a pointer to the local range, so it has to live until the operation
  // returns.
  args.range = &range;
  args.fieldTypes.set(kFieldTypePageRef);
  (void)PerformOperation(doc, TOperationKind::UpdateFields, args);
}

void DeleteToc(TDoc& doc) {
  SelectRangeObjects(doc, Objects(doc).tablesOfContents);
  // Removing the field marks moves no text, so the selected ranges still hold the entries.
  const TFragmentPtr entries = CloneCompoundFragment(doc.Selection());
  // Taken before the first change, so that the join at the end covers both the removal of the
  // field and the deletion of the text, and one undo brings the table back.
  const uint32_t before = doc.History().UndoOperationId();
  (void)PerformOperation(doc, TOperationKind::RemoveTableOfContents);
  // The deletion works on the selection, so the saved ranges are put back in case the removal has
  // changed it.
  doc.Selection().Assign(*entries);
  DeleteSelectedText(doc);
  JoinOperationsSince(doc, before, unDeleteText);
}

// ---- Fields

void UpdateFieldsAtSelection(TDoc& doc) {
  // The first field decides the type, and fields of other types at the selection are left alone.
  // With a date field first and a page reference second, only date fields are updated.
  TField* first = Objects(doc).fields.front();
  TUpdateFieldsArgs args;
  args.fieldTypes.set(first->FieldType());
  // The layout of the whole document is brought up to date only for types that depend on pages;
  // the others are spared the cost.
  if (PageDependentFieldTypes().test(first->FieldType())) doc.Layout().Paginate(doc, 0, INT32_MAX);
  const TTextRange range = FieldRange(doc, *first);
  // A selection is updated in all its fragments, a bare caret in the range of the first field.
  if (HasSelection(doc)) args.fragments = &doc.Selection();
  else args.range = &range;
  (void)PerformOperation(doc, TOperationKind::UpdateFields, args);
}

// The Field dialog edits the codes of the fields at the selection, which take them as one
// "insert field" step.
void EditFieldAtSelection(TDoc& doc) {
  // Copied because the dialog runs before the list is used again, and a new classification
  // meanwhile would refill the original.
  const std::vector<TField*> fields = Objects(doc).fields;
  std::vector<std::u16string> codes;
  // One code per field in the order of fields, so the position ties a code to its field.
  for (const TField* field : fields) codes.push_back(field->text);
  std::optional<TGivenFieldCodes> given = AskFieldCodes(doc, fields.front()->FieldType(), codes);
  if (!given) return;
  // Read after the dialog, so the joined undo step holds the change of the fields and nothing
  // earlier.
  const uint32_t before = doc.History().UndoOperationId();
  (void)PerformOperation(doc, TOperationKind::ChangeFieldProps, TFieldPropsArgs{fields, given->type, std::move(given->arguments)});
  JoinOperationsSince(doc, before, unInsertField);
}

void UpdateFieldsCommand(TDoc& doc) {
  // The update covers the current range of the selection or, without one, the range that
  // SearchRange gives. No field type is singled out here.
  if (HasSelection(doc)) {
    UpdateFieldsPaginated(doc, doc.Selection().Current());
    return;
  }
  UpdateFieldsPaginated(doc, SearchRange(doc));
}

// ---- Notes

std::vector<TField*> ReferencesOf(const std::vector<TField*>& notes) {
  // A note's partner is its reference in the text. Notes without a partner are skipped, so the
  // result can be shorter than the input and positions in the two lists need not match.
  std::vector<TField*> references;
  for (TField* note : notes)
    if (note->partner != nullptr) references.push_back(note->partner);
  return references;
}

void DeleteNotes(TDoc& doc, const std::vector<TField*>& notes) {
  // Notes are deleted by way of their references: these are selected and removed as ordinary
  // selected text.
  SelectRangeObjects(doc, ReferencesOf(notes));
  DeleteSelectedText(doc);
}

void RunNoteCommand(TDoc& doc, int32_t id) {
  TSelectionObjects& objects = Objects(doc);
  switch (id) {
    case kCmdNoteDialog:
    case kCmdNoteOptions: return NoteDialog()(doc, id == kCmdNoteOptions);
    case kCmdInsertFootnote: return InsertNoteOfStory(doc, TStory::Footnotes);
    case kCmdInsertEndnote: return InsertNoteOfStory(doc, TStory::Endnotes);
    // No direction is passed to the operation. The enabling check lets the first command through
    // for endnotes alone and the second for footnotes alone, so turning each note into the other
    // kind suits all three.
    case kCmdConvertToFootnote:
    case kCmdConvertToEndnote:
    case kCmdSwapNotes: (void)PerformOperation(doc, TOperationKind::ConvertNotes, TConvertNotesArgs{objects.notes}); return;
    case kCmdDeleteNotes: return DeleteNotes(doc, objects.notes);
    case kCmdDeleteFootnotes: return DeleteNotes(doc, objects.footnotes);
    case kCmdDeleteEndnotes: return DeleteNotes(doc, objects.endnotes);
    case kCmdSelectFootnoteReferences: return SelectRangeObjects(doc, ReferencesOf(objects.footnotes));
    case kCmdSelectEndnoteReferences: return SelectRangeObjects(doc, ReferencesOf(objects.endnotes));
    case kCmdSelectFootnotes: return SelectRangeObjects(doc, objects.footnotes);
    case kCmdSelectEndnotes: return SelectRangeObjects(doc, objects.endnotes);
    case kCmdSwitchFootnote: return SwitchNoteAndReference(doc, false);
    case kCmdSwitchEndnote: return SwitchNoteAndReference(doc, true);
    default:
      // ExecuteReferenceCommand sends every id it has no case for to this function, so the range
      // test is what makes an unknown id do nothing.
      if (In(id, kCmdGoToFootnote, kCmdNextEndnote)) GoToNeighbourNote(doc, id);
  }
}

}  // namespace

// The answer for kCmdGoTo can change while the program runs, as it depends on whether the window
// has been installed.
bool IsReferenceCommand(int32_t id) {
  return std::find(std::begin(kReferenceIds), std::end(kReferenceIds), id) != std::end(kReferenceIds) && !IsUnbuilt(id);
}

// Missing dialogs are tested before the state of the document, so a command without its window is
// reported as not built whatever is selected.
bool IsReferenceCommandEnabled(TDoc& doc, int32_t id) {
  if (IsBookmarkPageCommand(id)) return IsBookmarkPageCommandEnabled(doc, id);
  if (IsIndexPageCommand(id)) return IsIndexPageCommandEnabled(doc, id);
  if ((id == kCmdNewIndexEntry || id == kCmdNewIndexEntryAlt) && !IndexEntryDialogInstalled())
    return RefuseCommand(TWhyDisabled::NotBuilt);
  // An installed prompt handler can answer in place of the window, so either one is enough. The
  // note and hyperlink dialogs tested below have no such substitute.
  if (AsksDialog(id) && !HasDialogWindow(id) && !platform::PromptHandlerInstalled()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if ((id == kCmdNoteDialog || id == kCmdNoteOptions) && !NoteDialog()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if ((id == kCmdInsertHyperlink || id == kCmdEditHyperlink) && !HyperlinkDialogInstalled())
    return RefuseCommand(TWhyDisabled::NotBuilt);
  return IsEnabledFor(doc, id);
}

// The four ids form two pairs, and one command of each pair is checked at a time. Both orders are
// settings of the program, so no document is needed.
uint8_t ReferenceCommandCheckState(int32_t id) {
  switch (id) {
    case kCmdSortBookmarksByName: return BookmarksSortedByName() ? 1 : 0;
    case kCmdSortBookmarksByLocation: return BookmarksSortedByName() ? 0 : 1;
    case kCmdSortIndexEntriesAlphabetically: return DocumentOptions().sortIndexEntries ? 1 : 0;
    case kCmdSortIndexEntriesByLocation: return DocumentOptions().sortIndexEntries ? 0 : 1;
  }
  return 0;
}

void ShowBookmarkChooser(TDoc& doc, platform::TPoint screen) {
  // Refreshed first so that the names are current. They are listed in the order of the bookmark
  // list, which lets the chosen index be used directly in GoToChosenBookmark.
  RefreshFieldList(doc);
  std::vector<std::u16string> names;
  for (const TField* bookmark : GetBookmarkList(doc)) names.push_back(bookmark->text);
  // The pop-up closes on any click elsewhere, so the document that listed the names is still the
  // command's target when one is chosen.
  ShowStringChooser(names, screen, [](int index) {
    if (TDoc* target = CommandTargetDoc()) GoToChosenBookmark(*target, index);
  });
}

void GoToChosenBookmark(TDoc& doc, int index) {
  const std::vector<TField*>& bookmarks = GetBookmarkList(doc);
  // The list may have changed since the names were shown, so the index is checked against its
  // present size.
  if (index < 0 || static_cast<size_t>(index) >= bookmarks.size()) return;
  // The name is copied because the jump may rebuild the list that the entry belongs to.
  const std::u16string name = bookmarks[static_cast<size_t>(index)]->text;
  (void)GoToBookmark(doc, name, TBookmarkSelect::No);
}

void ExecuteReferenceCommand(TDoc& doc, int32_t id) {
  if (IsBookmarkPageCommand(id)) return ExecuteBookmarkPageCommand(doc, id);
  if (IsIndexPageCommand(id)) return ExecuteIndexPageCommand(doc, id);
  switch (id) {
    case kCmdGoTo: return ShowGoToWindow(doc);
    case kCmdPreviousBookmark: return GoToPreviousBookmark(doc);
    case kCmdNextBookmark: return GoToNextBookmark(doc);
    case kCmdNewBookmark:
    case kCmdNewBookmarkAlt: return NewBookmark(doc);
    case kCmdSortBookmarksByName:
    case kCmdSortBookmarksByLocation:
      // The order is set before the lists are marked stale, so that rebuilding them uses the new
      // one.
      SetBookmarksSortedByName(id == kCmdSortBookmarksByName);
      for (TDoc* open : WindowCommandHooks().Documents()) {
        open->Flags().Set(TDocFlag::RangeObjectsStale);
        open->Navigation().boardLists.bookmarks.MarkTopForAdjustment();
      }
      // Marked outside the loop too, in case the window list does not hold this document.
      doc.Flags().Set(TDocFlag::RangeObjectsStale);
      doc.Navigation().boardLists.bookmarks.MarkTopForAdjustment();
      ShellServices().InvalidateUserInterface();
      return;
    case kCmdShowBookmarks: return ShowBookmarkChooser(doc, {kChooserCentred, 0});
    case kCmdInsertHyperlink:
    case kCmdEditHyperlink: return ShowHyperlinkDialog(doc, id);
    case kCmdOpenHyperlink: return OpenHyperlinks(doc);
    case kCmdHyperlinkBack: (void)HyperlinkHistoryBack(doc); return;
    case kCmdHyperlinkForward: (void)HyperlinkHistoryForward(doc); return;
    case kCmdCloseHyperlinkHistory:
      // Entries and index are reset together; an index left over would point into a list that is
      // now empty.
      doc.Navigation().hyperlinks.entries.clear();
      doc.Navigation().hyperlinks.index = -1;
      ShellServices().InvalidateUserInterface();
      return;
    case kCmdSelectHyperlink: return SelectRangeObjects(doc, Objects(doc).hyperlinks);
    case kCmdCopyHyperlink: return CopyRangeObjects(doc, Objects(doc).hyperlinks);
    case kCmdDeactivateHyperlink: (void)PerformOperation(doc, TOperationKind::DeactivateHyperlinks); return;
    case kCmdHyperlinkToUrl: (void)PerformOperation(doc, TOperationKind::ShowHyperlinkAddresses); return;
    case kCmdDeleteHyperlink: return DeleteRangeObjects(doc, Objects(doc).hyperlinks);
    case kCmdInsertToc: return EditToc(doc, false);
    case kCmdModifyToc: return EditToc(doc, true);
    case kCmdUpdateEntireToc: return UpdateEntireToc(doc);
    case kCmdUpdateTocPageNumbers: return UpdateTocPageNumbers(doc);
    case kCmdSelectToc: return SelectRangeObjects(doc, Objects(doc).tablesOfContents);
    case kCmdCopyToc: return CopyRangeObjects(doc, Objects(doc).tablesOfContents);
    // Removing the field leaves the entries in the document as ordinary text, whereas DeleteToc
    // takes the text away too.
    case kCmdDeactivateToc: (void)PerformOperation(doc, TOperationKind::RemoveTableOfContents); return;
    case kCmdDeleteToc: return DeleteToc(doc);
    case kCmdUpdateFieldAtSelection: return UpdateFieldsAtSelection(doc);
    case kCmdSelectField: return SelectRangeObjects(doc, Objects(doc).fields);
    case kCmdCopyField: return CopyRangeObjects(doc, Objects(doc).fields);
    case kCmdFieldToText: (void)PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{Objects(doc).fields}); return;
    case kCmdDeleteField: return DeleteRangeObjects(doc, Objects(doc).fields);
    case kCmdModifyField: return EditFieldAtSelection(doc);
    case kCmdUpdateFields: return UpdateFieldsCommand(doc);
    case kCmdIndex: return EditIndex(doc, TIndexSource::CaretOrNew, TIndexDialog::Show);
    case kCmdModifyIndex: return EditIndex(doc, TIndexSource::Selection, TIndexDialog::Show);
    // The same path as modifying, with the dialog skipped, so the index at the selection is the
    // one rebuilt.
    case kCmdUpdateIndex: return EditIndex(doc, TIndexSource::Selection, TIndexDialog::Skip);
    case kCmdNewIndexEntry:
    case kCmdNewIndexEntryAlt: return NewIndexEntry(doc);
    case kCmdIndexAutoMark: return IndexAutoMark(doc);
    case kCmdSortIndexEntriesAlphabetically:
    case kCmdSortIndexEntriesByLocation:
      // The comparison stores true for alphabetical order and false for order by location.
      DocumentOptions().sortIndexEntries = id == kCmdSortIndexEntriesAlphabetically;
      MarkIndexListsStale(doc);
      ShellServices().InvalidateUserInterface();
      return;
    case kCmdSelectIndex: return SelectRangeObjects(doc, Objects(doc).indexes);
    case kCmdCopyIndex: return CopyRangeObjects(doc, Objects(doc).indexes);
    // Uses the same operation as kCmdFieldToText, applied to the indexes instead of the fields.
    case kCmdDeactivateIndex: (void)PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{Objects(doc).indexes}); return;
    case kCmdDeleteIndex: return DeleteRangeObjects(doc, Objects(doc).indexes);
    default: RunNoteCommand(doc, id);
  }
}
