/*
 * Carries out the links of a section's overview on the document: flipping page-setting switches,
 * making, showing and deleting headers and footers, and previewing those that no page shows. A
 * header link's id packs a kind and an action together, and both SectionLinkHint and
 * RunHeaderFooterLink unpack it with the same division by four. RunHeaderFooterLink settles the
 * needed switch first, then leaves any header editing, creates the container if its slot is empty,
 * and lays out the document to find a page that shows it. What it finds decides between editing in
 * place, taking the creation back, and offering a preview built from an RTF copy in memory.
 */
#include "panels/SectionPageActions.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/Memory.h"
#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/SectionCommands.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "document/layout/PageMarks.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/RangeText.h"
#include "document/model/Section.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SectionHeaders.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/UndoHistory.h"
#include "panels/SectionOverview.h"

namespace {

bool IsFooterKind(int kind) { return kind == hlEvenFooter || kind == hlFooter || kind == hlFirstFooter; }
std::string Noun(int kind) { return IsFooterKind(kind) ? "footer" : "header"; }

// Section numbers are one-based: the pointer at index 2 gives 3. A section that is not in the list
// would give the count plus one.
int NumberOf(TDoc& doc, const TSection& section) {
  const std::vector<TSection*>& sections = doc.Sections();
  return static_cast<int>(std::find(sections.begin(), sections.end(), &section) - sections.begin()) + 1;
}

bool Confirmed(const std::string& question) {
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
}

// The switch a kind of header needs before it can be made; false when the user keeps it off.
bool PagesOfKindOn(TDoc& doc, TSection& section, int kind) {
  const std::string ask = "\r\rWould you like Corvanta to activate this option for you?";
  // The kinds that match neither test need no switch and go straight to true.
  if ((kind == hlFirstHeader || kind == hlFirstFooter) && section.pageSettings.differentFirstPage == 0) {
    if (!Confirmed("You need to activate \"Different header and footer on the first page of Section " +
                   std::to_string(NumberOf(doc, section)) + "\" before a First Page " + Noun(kind) + " can be created." + ask))
      return false;
    // The call flips the flag rather than setting it, so it turns the option on only because the
    // test above saw it off.
    ToggleSectionSetting(doc, section, kLinkDifferentFirstPage);
  }
  if ((kind == hlEvenHeader || kind == hlEvenFooter) && section.pageSettings.facingPages == 0) {
    if (!Confirmed("You need to activate \"All the document sections have different headers/footers on odd and even "
                   "pages\" before specific headers or footers can be created for odd or even pages." + ask))
      return false;
    ToggleSectionSetting(doc, section, kLinkDifferentOddEven);
  }
  return true;
}

// The first page that shows the container, after laying out every page; -1 when none does.
int32_t FirstPageShowing(TDoc& doc, const TField& container) {
  // Pagination goes on from the number of pages that exist already. Without it, a header used only
  // on a page not yet laid out would be reported as shown by none.
  if (!doc.Flags().Test(TDocFlag::AllPagesExist))
    doc.Layout().Paginate(doc, static_cast<int32_t>(doc.Pages().size()), INT32_MAX);
  const std::vector<TPage*>& pages = doc.Pages();
  for (size_t p = 0; p < pages.size(); ++p)
    if (pages[p]->headerContainer == &container || pages[p]->footerContainer == &container) return static_cast<int32_t>(p);
  return -1;
}

// A paragraph of blanks alone counts as empty, and so does no text at all, since all_of holds for
// an empty string. Two empty paragraphs do not count, because both ends must lie in the same
// paragraph.
bool HoldsOneEmptyParagraph(TDoc& doc, const TField& container) {
  const TTextRange range = FieldRange(doc, container);
  // The plain text shows the paragraph mark as a space.
  const std::u16string text = GetMultiParRangeText(doc, range, rtPlain);
  return range.start.paragraph == range.end.paragraph &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\r'; });
}

std::string UnusedMessage(const std::string& noun, int number) {
  return "Currently, none of the document pages use this " + noun +
         ". Accordingly, it cannot be viewed or edited in the document window.\r\rTo view or edit this " + noun +
         " in the document window, please create the appropriate pages for Section " + std::to_string(number) +
         ", and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" box.";
}

// The number is one-based, so the section before it sits at number - 2: for Section 3 that is
// index 1. Section 1 has none before it, and testing that first keeps the index from going
// negative.
bool ContinuousBreakBefore(TDoc& doc, int number) {
  return number > 1 && doc.Sections()[static_cast<size_t>(number - 2)]->format.breakType == TSectionBreak::Continuous;
}

}  // namespace

std::string SectionLinkHint(int id) {
  if (id > kLinkFirstSection) return "Click to highlight Section " + std::to_string(id - kLinkFirstSection);
  if (id >= kLinkFirstHeaderAction && id < kLinkDifferentFirstPage) {
    static constexpr const char* kPatterns[] = {"Click to create %s for highlighted section", "Click to view %s",
                                                "Click to create own %s for highlighted section", "Click to delete %s"};
    // The patterns stand in the order of THeaderAction. An offset of 6 gives 6 % 4 = 2, the
    // "create own" pattern, and 6 / 4 = 1 as the kind that picks the noun.
    std::string hint = kPatterns[(id - kLinkFirstHeaderAction) % 4];
    return hint.replace(hint.find("%s"), 2, Noun((id - kLinkFirstHeaderAction) / 4));
  }
  switch (id) {
    case kLinkBreakBefore:
    case kLinkBreakAfter: return "Click to change break type";
    case kLinkColumns: return "Click to change column settings of highlighted section";
    case kLinkPaperFormat: return "Click to change paper format of highlighted section";
    case kLinkMargins: return "Click to change page margins of highlighted section";
    case kLinkPageNumbering: return "Click to change page numbering options of highlighted section";
    case kLinkLineNumbers: return "Click to change line numbering options of highlighted section";
    case kLinkFootnoteOptions:
    case kLinkEndnoteOptions: return "Click to change the footnote/endnote options";
    default: return {};
  }
}

void ToggleSectionSetting(TDoc& doc, TSection& section, int id) {
  // ApplyPageSettings below is handed TApplyTo::ThisSection and no section pointer, so this
  // command has to stay ahead of it.
  ExecuteCommand(kCommandGoToSection);
  // The flip is made in a copy; the section itself changes only through ApplyPageSettings.
  TPageSettings settings = section.pageSettings;
  // An id other than the three named here falls through to facingPages.
  uint8_t& flag = id == kLinkMirrorMargins        ? settings.mirrorMargins
                  : id == kLinkSuppressEndnotes   ? settings.endnotesNotHere
                  : id == kLinkDifferentFirstPage ? settings.differentFirstPage
                                                  : settings.facingPages;
  flag = flag != 0 ? 0 : 1;
  ApplyPageSettings(doc, TApplyTo::ThisSection, settings, section.lineNumbering);
}

bool RunHeaderFooterLink(TDoc& doc, TSection& section, int id) {
  // An offset of 9 gives kind 2 and action 1, ViewOrEdit.
  const int kind = (id - kLinkFirstHeaderAction) / 4;
  const auto action = static_cast<THeaderAction>((id - kLinkFirstHeaderAction) % 4);
  const int number = NumberOf(doc, section);
  if (action == THeaderAction::Delete) {
    // Editing ends first, since the container being edited may be the one about to go.
    LeaveHeaderFooterEditing(doc);
    DeleteSectionHeader(doc, section, kind);
    return true;
  }
  // Only Create asks for the switch; CreateOwn goes on without a question. A refusal ends here
  // with nothing created.
  if (action == THeaderAction::Create && !PagesOfKindOn(doc, section, kind)) return true;
  TField* container = section.headers[static_cast<size_t>(kind)];
  if (action == THeaderAction::ViewOrEdit && container != nullptr && EditedContainer(doc) == container) {
    ScrollToHeaderFooter(doc);
    return false;
  }
  LeaveHeaderFooterEditing(doc);
  // Read after editing has ended, so that nothing recorded by leaving it is taken for the
  // creation.
  const uint32_t before = doc.History().LastOperationId();
  // A container that exists already is kept and shown; "made" then stays false and the undo below
  // cannot touch it.
  if (action != THeaderAction::ViewOrEdit && container == nullptr)
    container = CreateSectionHeader(doc, section, kind,
                                    action == THeaderAction::Create ? THeaderContent::Empty : THeaderContent::CopyOfInherited);
  const bool made = doc.History().LastOperationId() != before;
  if (container == nullptr) return true;
  const int32_t page = FirstPageShowing(doc, *container);
  if (page >= 0) {
    if (PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages)) ExecuteCommand(kCommandWhiteSpace);
    ToggleHeaderFooterEditing(doc, container, page);
    ViewCommandHooks().FocusActiveDocumentWindow();
    return false;
  }
  const std::string noun = Noun(kind);
  if (action != THeaderAction::ViewOrEdit) {
    // A header no page shows would only be a trap for later: it goes without a trace.
    if (made) {
      // Undo alone would leave the creation ready to be redone. Just one step is undone, so a
      // switch that PagesOfKindOn turned on stays on.
      doc.History().Undo();
      doc.History().DiscardRedo();
    }
    ShowInfo("This " + noun + " cannot be created because currently no page of the required type belongs to Section " +
             std::to_string(number) + ".\rPlease create the required page type for Section " + std::to_string(number) +
             ", and try again.");
    return true;
  }
  // An empty header gets the plain message, as a preview would have nothing to show.
  if (HoldsOneEmptyParagraph(doc, *container)) {
    ShowInfo(UnusedMessage(noun, number));
    return true;
  }
  // After a continuous break the preview opens without a question; otherwise any answer but Yes
  // ends here.
  if (!ContinuousBreakBefore(doc, number) &&
      ShowOptionalMessage(UnusedMessage(noun, number) + "\r\rWould you like to preview the contents of this " + noun +
                              " in a separate window?",
                          TMessageKind::Confirmation, kOptMsgPreviewUnusedHeader) != kResultYes)
    return true;
  PreviewSectionHeaders(doc, section);
  return false;
}

// The document goes through RTF in memory, so the changes below are made to the preview's copy.
// The RTF is a local and the callback refers to the section, so neither may be used after this
// function returns.
void PreviewSectionHeaders(TDoc& doc, const TSection& section) {
  TMemory written;
  TDocSavingOptions saving;
  saving.flags = sfCopy | sfNoInfo;
  saving.format = TDocFormat::Rtf;
  saving.target = &written;
  if (!DocumentFiles().WriteToFile(doc, saving).Ok()) return;
  ViewCommandHooks().ShowDocumentPreview(written, TDocFormat::Rtf, [&section](TDoc& preview) {
    preview.UpdateSectionRanges();
    preview.Sections().front()->Assign(section);
    // Fields that could not be worked out in the copy show "?" until updated there.
    TFieldTypeSet types;
    RefreshFieldList(preview);
    // Types are collected, not single fields, so the update is asked for by type and runs only
    // when some field reads exactly "?".
    for (TField* field : preview.RangeObjects(kAllRangeObjects))
      if (field->Kind() == TFieldKind::Field && GetMultiParRangeText(preview, FieldRange(preview, *field), rtPlain) == u"?")
        types.set(field->FieldType());
    if (types.any()) {
      TUpdateFieldsArgs args;
      args.fieldTypes = types;
      PerformOperation(preview, TOperationKind::UpdateFields, args);
    }
  });
}
