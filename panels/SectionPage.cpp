/*
 * Runs the page that lists a document's sections and shows the report on one of them. Refresh
 * brings the list and the report in line with the active document, while m_places keeps the
 * highlighted section, the list's top row and the report's scroll line for each open document. A
 * click in the list or on a link stores a highlight or runs a command; LinkClicked then refreshes
 * the page itself. Moving the mouse over the list shows a section in the document for as long as
 * the pointer stays, and Refresh does nothing during that time.
 */
#include "panels/SectionPage.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <algorithm>

#include "base/ResourceMenus.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/SectionCommands.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/HyperBox.h"
#include "controls/InterfaceColors.h"
#include "dialogs/FootnoteDialog.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/SectionApplyTo.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SectionQueries.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/SectionOperations.h"
#include "panels/HyperBoxMenu.h"
#include "panels/SectionOverview.h"
#include "panels/SectionPageActions.h"
#include "platform/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr int kGap = 2;
constexpr int kMostListHeight = 100;

// The QPointer turns null by itself when the page is destroyed, so MadeSectionPanel does not
// return a dead page.
QPointer<TSectionPanel>& MadePage() {
  static QPointer<TSectionPanel> page;
  return page;
}

// Compares addresses without following them, so it can be asked about a document that has already
// been closed.
bool IsOpen(const TDoc* doc) {
  const std::vector<TDoc*>& open = OpenDocuments();
  return std::find(open.begin(), open.end(), doc) != open.end();
}

// Gives -1 for a section no longer in the document. The pointer is just compared, so a remembered
// section that was deleted can be passed in.
int SectionIndex(TDoc& doc, const TSection* section) {
  const std::vector<TSection*>& sections = doc.Sections();
  const auto found = std::find(sections.begin(), sections.end(), section);
  return found == sections.end() ? -1 : static_cast<int>(found - sections.begin());
}

// Runs a command of the section commands on the highlighted section, for the dialogs that follow.
void RunOnHighlighted(int32_t command, TSectionDialogScope scope = TSectionDialogScope::Any) {
  // The scope is a global that the command reads while it runs, so the earlier value is put back
  // afterwards.
  const TSectionDialogScope before = std::exchange(SectionDialogScope, scope);
  ExecuteCommand(command);
  SectionDialogScope = before;
}

}  // namespace

// Shared by all documents, one bit per category; the report starts with everything collapsed.
uint8_t TSectionPanel::ExpandedCategories = 0;

// Without a selection the caret decides. A selection that touches several sections gives null, as
// does a caret outside the document.
TSection* SectionAtSelection(TDoc& doc) {
  doc.UpdateSectionRanges();
  if (doc.Selection().IsEmpty() || doc.Selection().GetCount() == 0) {
    if (doc.caret.paragraph < 0 || doc.caret.paragraph >= doc.ParCount()) return nullptr;
    return &doc.SectionOfPar(doc.caret.paragraph);
  }
  const std::vector<TSection*> touched = SectionsOfFragment(doc, doc.Selection());
  return touched.size() == 1 ? touched.front() : nullptr;
}

TSectionPanel* MadeSectionPanel() { return MadePage().data(); }

TSectionPanel::TSectionPanel(QWidget* container) : TBoardPage(container) {
  MadePage() = this;
  m_caption = new QLabel(QStringLiteral("Sections:"), this);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("SectionList"));
  m_list->SetItemHeight(PanelItemHeight());
  // Draws the caption from the row index alone, which is why Refresh can add rows with empty text.
  m_list->OnDrawItem = [](platform::ui::TListBox& list, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                          platform::ui::TOwnerDrawState state) {
    const TInterfaceColors& colors = InterfaceColors();
    const uint32_t background = state.selected ? colors.highlight : colors.window;
    canvas.FillRect(rect, background);
    canvas.SetTextBackground(false, background);
    platform::TCanvasFont font;
    font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
    font.color = state.selected ? 0xFFFFFF : list.isEnabled() ? colors.text : colors.grayText;
    canvas.SetFont(font);
    const std::u16string text = platform::Utf8ToUtf16("Section " + std::to_string(index + 1));
    canvas.TextOut(rect.left + kGap, rect.top + (rect.Height() - canvas.TextExtent(text).height) / 2, text);
  };
  m_list->OnClick = [this](platform::ui::TListBox& list) {
    if (m_doc == nullptr) return;
    const int row = list.ItemIndex();
    // A click outside the rows stores null, which drops the remembered section and lets the page
    // follow the selection again.
    Highlight(*m_doc, row >= 0 && row < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(row)] : nullptr);
    ShellServices().InvalidateUserInterface();
  };
  m_list->OnDblClick = [](platform::ui::TListBox&) { ExecuteCommand(kCommandGoToSectionStart); };
  m_list->setMouseTracking(true);
  m_list->OnMouseMove = [this](platform::ui::TListBox&, platform::TPoint point) { HoverAt(point.y); };
  // The list's mouse events arrive at its viewport, so that is where leaving it has to be caught
  // to end the preview.
  m_list->viewport()->installEventFilter(this);
  m_propertiesCaption = new QLabel(QStringLiteral("Section properties:"), this);
  m_report = new THyperBox(this);
  m_report->setObjectName(QStringLiteral("SectionReport"));
  m_report->OnLinkClick = [this](const THyperBoxHLink& link, platform::TPoint, bool) { LinkClicked(static_cast<int>(link.id)); };
  m_report->OnLinkHint = [](platform::ui::THintInfo& info, uint32_t id, uint32_t) {
    info.text = platform::Utf8ToUtf16(SectionLinkHint(static_cast<int>(id)));
  };
  m_report->OnMenuCommand = [this](int command) {
    ExpandedCategories = command == kHyperBoxExpandAll ? kAllOverviewCategories : 0;
    Refresh(m_doc);
  };
  AttachHyperBoxMenu(*m_report);
  // Has to come last, because it sets fonts on and arranges the widgets made above.
  ApplyInterfaceStyle();
}

TSectionPanel::~TSectionPanel() = default;

// Returns the remembered section if it is still in the document, else null. A stale entry is left
// in place but never returned.
TSection* TSectionPanel::Highlighted(TDoc& doc) const {
  const auto found = m_places.find(&doc);
  if (found != m_places.end() && found->second.highlighted != nullptr && SectionIndex(doc, found->second.highlighted) >= 0)
    return found->second.highlighted;
  return nullptr;
}

void TSectionPanel::Highlight(TDoc& doc, TSection* section) { m_places[&doc].highlighted = section; }

// Points into the current document's entry in m_places. The report receives this pointer in
// Reflow, so the entry must not be erased while the report still uses it.
int32_t* TSectionPanel::ReportLine() { return m_doc != nullptr ? &m_places[m_doc].reportLine : nullptr; }

void TSectionPanel::Refresh(TDoc* active) {
  // The report must not keep scrolling the place of a closed document.
  if (m_doc != nullptr && !IsOpen(m_doc)) Forget();
  // Follows the Forget above, which releases the report from a closed document's entry before that
  // entry goes.
  std::erase_if(m_places, [](const auto& entry) { return !IsOpen(entry.first); });
  if (active == nullptr) {
    Forget();
    return;
  }
  // A preview is being shown; the page stays as it is until that ends.
  if (active->Navigation().show.state != 0) return;
  active->UpdateSectionRanges();
  const std::vector<TSection*>& sections = active->Sections();
  const bool otherDocument = active != m_doc;
  // Saves the scroll position of the document being left, before m_doc changes and the list is
  // emptied.
  if (otherDocument && m_doc != nullptr) m_places[m_doc].topRow = m_list->TopIndex();
  // Compares the section pointers in order, so an inserted, deleted or moved section rebuilds the
  // rows.
  if (otherDocument || sections != m_items) {
    m_doc = active;
    m_items = sections;
    m_list->setUpdatesEnabled(false);
    m_list->Clear();
    for (size_t i = 0; i < m_items.size(); ++i) m_list->AddItem({});
    m_list->setUpdatesEnabled(true);
  }
  // A section the document remembers, else the one the selection touches.
  TSection* highlighted = Highlighted(*active);
  // This fallback is not stored, so the list keeps following the caret until a click settles on a
  // section.
  if (highlighted == nullptr) highlighted = SectionAtSelection(*active);
  const int row = SectionIndex(*active, highlighted);
  if (m_list->ItemIndex() != row) m_list->SetItemIndex(row);
  if (otherDocument) m_list->SetTopIndex(m_places[active].topRow);
  const std::u16string text = row < 0 ? std::u16string(kNoSectionSelected) : SectionOverviewText(*active, row, ExpandedCategories);
  // An unchanged text is left alone. Another document is always reflowed, even with the same text,
  // because the report must switch to that document's scroll line.
  if (otherDocument || m_report->Text != text) {
    m_report->Text = text;
    m_report->Reflow(0, ReportLine());
    m_report->update();
  }
}

void TSectionPanel::ApplyInterfaceStyle() {
  QFont bold = font();
  bold.setBold(true);
  m_caption->setFont(bold);
  m_propertiesCaption->setFont(bold);
  // The overview is built again in the new style.
  m_report->Text.clear();
  Arrange();
}

void TSectionPanel::Forget() {
  m_doc = nullptr;
  m_items.clear();
  m_list->Clear();
  m_report->Text.clear();
  m_report->Reflow();
}

// Ids 0 to 6 open or close a category, ids above 45 highlight a section, and those between act on
// the highlighted section or, without one, on the section of the selection.
void TSectionPanel::LinkClicked(int id) {
  // Kept locally because the commands and dialogs below can lead to a refresh that changes m_doc.
  TDoc* doc = m_doc;
  if (doc == nullptr) return;
  TSection* section = Highlighted(*doc);
  if (section == nullptr) section = SectionAtSelection(*doc);
  bool focusDocument = id < kLinkFirstSection;
  if (id >= 0 && id <= static_cast<int>(TOverviewCategory::Notes)) {
    ExpandedCategories ^= static_cast<uint8_t>(1u << id);
  } else if (id > kLinkFirstSection) {
    // Id 48 means section number 3, at index 2. The number is checked since the document may have
    // fewer sections now than when the report was built.
    const int number = id - kLinkFirstSection;
    if (number <= static_cast<int>(doc->Sections().size()))
      Highlight(*doc, doc->Sections()[static_cast<size_t>(number - 1)]);
  } else if (section != nullptr) {
    // Stored before the commands run: they work on the highlighted section, and moving the caret
    // would otherwise change which section is meant.
    Highlight(*doc, section);
    switch (id) {
      case kLinkBreakBefore:
      case kLinkBreakAfter: {
        // The caret goes to the break, whose kind the menu then changes.
        const int32_t par = id == kLinkBreakBefore ? section->firstPar - 1 : section->lastPar;
        // For the first section the paragraph before it is -1, and the caret then stays where it
        // is.
        if (par >= 0 && par < doc->ParCount()) {
          // The place before the paragraph's last character; an empty paragraph gives 0.
          const TTextPos at = TextPosAt(par, std::max(doc->Par(par).CharCount() - 1, 0));
          SelectRange(*doc, at, at, sfReplace);
          doc->caret = at;
          doc->Layout().ScrollToCaret(*doc, TScrollMode::Default);
        }
        if (m_breakMenu == nullptr) {
          m_breakMenu = new QMenu(this);
          LoadMenuResource(m_breakMenu, "SECTBREAK");
          BindPopupMenu(m_breakMenu);
        }
        // popup returns at once, so the rest of this method runs while the menu is open. The caret
        // therefore has to be at the break already.
        m_breakMenu->popup(QCursor::pos());
        break;
      }
      case kLinkColumns:
        RunOnHighlighted(kCommandGoToSection);
        RunOnHighlighted(kCommandColumns, TSectionDialogScope::ThisSectionOnly);
        break;
      case kLinkPaperFormat:
      case kLinkMargins: {
        RunOnHighlighted(kCommandGoToSection);
        const TSectionDialogScope before = std::exchange(SectionDialogScope, TSectionDialogScope::ThisSectionOnly);
        RunPageSettingsCommand(*doc);
        SectionDialogScope = before;
        break;
      }
      case kLinkMirrorMargins:
      case kLinkSuppressEndnotes:
      case kLinkDifferentFirstPage:
      case kLinkDifferentOddEven: ToggleSectionSetting(*doc, *section, id); break;
      case kLinkFootnoteSeparators:
      case kLinkEndnoteSeparators:
        // Flips one bit and passes on the complete value, so the other kind keeps its setting:
        // from 3, the footnote link gives 2.
        PerformOperation(*doc, TOperationKind::SetNoteSeparator,
                         TNoteSeparatorArgs{.separator = static_cast<uint8_t>(doc->noteSeparators ^ (id == kLinkFootnoteSeparators ? 1 : 2))});
        break;
      case kLinkPageNumbering:
        RunOnHighlighted(kCommandGoToSection);
        RunOnHighlighted(kCommandPageNumberFormat);
        break;
      case kLinkFootnoteOptions:
      case kLinkEndnoteOptions: {
        RunOnHighlighted(kCommandGoToSection);
        // The dialog works on this copy, and the section changes only if the result is Apply.
        TNoteSettings notes{section->footnotes, section->endnotes, doc->footnoteReferenceFormat, doc->endnoteReferenceFormat};
        TInsertNoteOptions insert;
        insert.story = static_cast<uint8_t>(id == kLinkFootnoteOptions ? 1 : 2);
        TApplyTo applyTo = TApplyTo::ThisSection;
        if (ShowFootnoteDialog(*doc, notes, applyTo, TFootnoteDialogMode::Section, insert) == TFootnoteDialogResult::Apply)
          (void)ApplySectionFormatting(*doc, TApplyTo::ThisSection, nullptr, &notes, nullptr, nullptr,
                                       TSectionSettingsKind::NoteOptions);
        break;
      }
      case kLinkLineNumbers: {
        RunOnHighlighted(kCommandGoToSection);
        TLineNumbering numbering = section->lineNumbering;
        // The page settings are passed along unchanged; the numbering is what the dialog edited,
        // and cancelling applies nothing.
        if (ShowLineNumbersDialog(numbering)) ApplyPageSettings(*doc, TApplyTo::ThisSection, section->pageSettings, numbering);
        break;
      }
      default:
        // Ids 18 to 41 are the header and footer links, and the action itself decides whether the
        // document gets the focus.
        if (id >= kLinkFirstHeaderAction && id < kLinkDifferentFirstPage)
          focusDocument = RunHeaderFooterLink(*doc, *section, id);
        break;
    }
  }
  DocShell().UpdateUserInterfaceNow();
  // Asks for the active document again, since an action may have changed it. This is also where an
  // opened or closed category becomes visible.
  Refresh(DocShell().ActiveDocument());
  if (focusDocument) ViewCommandHooks().FocusActiveDocumentWindow();
}

void TSectionPanel::HoverAt(int y) {
  if (m_doc == nullptr) return;
  TDoc& doc = *m_doc;
  const bool mayShow = HoverPreviewsOn() && !platform::ui::IsCaptureHeld() && platform::ui::IsApplicationActive() &&
                       m_list->isEnabled() && EditedHeaderFooter(doc) == nullptr;
  // With top row 4, rows 16 high and y = 40, the result is 4 + 2 = 6. The lower bound of 1 avoids
  // a division by zero.
  const int row = m_list->TopIndex() + y / std::max(1, m_list->ItemHeight());
  // m_items can be older than the document's section list, so the section is looked up before it
  // is read. A failed condition also ends a preview already showing.
  if (!mayShow || row < 0 || row >= static_cast<int>(m_items.size()) || SectionIndex(doc, m_items[static_cast<size_t>(row)]) < 0) {
    HoverEnded();
    return;
  }
  const TSection& section = *m_items[static_cast<size_t>(row)];
  const int32_t last = std::min(section.lastPar, doc.ParCount() - 1);
  ShowRangeTemporarily(doc, {TextPosAt(section.firstPar, 0), TextPosAt(last, doc.Par(last).CharCount())}, TShowSymbols::No);
}

void TSectionPanel::HoverEnded() {
  if (m_doc != nullptr && m_doc->Navigation().show.state != 0) EndTemporaryShow(*m_doc);
}

// Watches the event without consuming it, so the list still handles the leave itself.
bool TSectionPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::Leave) HoverEnded();
  return TBoardPage::eventFilter(watched, event);
}

void TSectionPanel::resizeEvent(QResizeEvent* event) {
  TBoardPage::resizeEvent(event);
  Arrange();
}

void TSectionPanel::Arrange() {
  const int w = width();
  m_caption->adjustSize();
  m_caption->move(0, 0);
  const int listTop = m_caption->height() + kGap;
  const int itemHeight = std::max(1, m_list->ItemHeight());
  // At most 100 or two fifths of the page, cut down to whole rows, plus 2. A page 200 high with
  // rows of 16 gives 80, five rows, so 82.
  const int listHeight = std::min(kMostListHeight, height() * 2 / 5) / itemHeight * itemHeight + 2;
  m_list->setGeometry(0, listTop, w, listHeight);
  m_propertiesCaption->adjustSize();
  m_propertiesCaption->move(0, listTop + listHeight + kGap);
  const int reportTop = m_propertiesCaption->y() + m_propertiesCaption->height() + kGap;
  m_report->setGeometry(0, reportTop, w, std::max(0, height() - reportTop));
  // A report taller than its box scrolls.
  m_report->LinesPerPage = std::max((m_report->height() - 2 * m_report->TopMargin()) / std::max(m_report->GetLineHeight(), 1), 1);
  // Comes after the new size and lines per page are set, as the lines are broken again for them
  // and the stored scroll line is kept.
  m_report->Reflow(0, ReportLine());
}
