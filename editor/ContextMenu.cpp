// Right and middle buttons of the document window: where a right click puts the caret or the
// selection, which sections its context menu shows (or whether the spelling menu replaces it),
// the Magnifying Glass's zoom-out, and wheel scrolling from a middle press.

#include "editor/ContextMenu.h"

#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <array>

#include "base/MousePosition.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionObjects.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/TypingMarks.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/MouseClicks.h"
#include "editor/WordCompletion.h"
#include "platform/ui/Capture.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/WindowTimers.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

using TWinPoint = platform::TPoint;

namespace {

// The index is the bit number of TContextSection, so the names must stand in the order of that
// enum: csTable is 1 << 12 and finds "TABLE" at index 12. A new section needs its name at the
// place of its bit, or the sections after it open the wrong menus.
constexpr std::array<std::string_view, kContextSectionCount> kSectionMenus = {
    "CLIPBRD", "TXTFMT", "PIC",  "HR",   "FIELD",   "HLINK",   "TOC",     "FOOTNOTE",
    "ENDNOTE", "FOOTENDNOTE", "BLIST", "NLIST", "TABLE", "INDEX", "HEADING", "DROPCAP"};

constexpr int32_t kMouseModeOffCommand = 700;
constexpr int32_t kContinuousSectionBreakCommand = 15650;
constexpr int kNoProofingLanguage = 1024;
// A right press is handled again after it moved the caret or changed the selection; a few rounds
// settle every case.
constexpr int kMaxRightPressRounds = 4;
// The pointer must be more than this many pixels from the press point before an axis scrolls at
// all, so a small movement after the press leaves the view at rest.
constexpr int32_t kWheelDeadZone = 16;
// The distance in pixels is divided by this to give the pixels scrolled per tick. The division
// drops the fraction: 19 pixels give 0, 20 give 1 and 100 give 5, so the speed grows with the
// distance.
constexpr int32_t kWheelDivisor = 20;
// The step per tick was made for the desktop's usual timer resolution.
constexpr int kWheelScrollIntervalMs = 15;

// An unset hook counts as "not customizing"; the hooks are tested before they are called because
// they are optional.
bool IsCustomizing() { return DocFormHooks().isCustomizing && DocFormHooks().isCustomizing(); }

void RunCommand(int32_t id) {
  if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(id);
}

bool IsCommandEnabled(int32_t id) { return DocFormHooks().isCommandEnabled && DocFormHooks().isCommandEnabled(id); }

// Both flags are needed: without checking as the user types there are no marks, and without
// underlining they are not to be seen. Callers use this to decide whether the spelling menu may
// replace the context menu.
bool SpellingMarksShown() {
  const auto flags = static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags);
  return (flags & spellcheck_flags::kCheckAsYouType) && (flags & spellcheck_flags::kUnderlineMisspellings);
}

// The word the manager checked last is one the spelling menu is about.
bool IsSpellingMenuWord(const TMisspeltWordAtCaretPos& word) {
  return (word.misspelt || word.noSpellchecker) && word.language != kNoProofingLanguage && word.wordRange.length > 0;
}

// The list the paragraphs of the selection have in common, null when they differ or have none.
const TAutoList* CommonListOfSelection(const TDoc& doc, int32_t& firstPar) {
  // Walks the paragraphs of each selected span and compares their lists by address, giving up at
  // the first paragraph without a list or with another one. With no spans the result is null and
  // firstPar stays -1. After a null result firstPar may already hold a paragraph, so use it only
  // together with a list.
  const std::vector<TParSpan> spans = SelectedParSpans(doc);
  const TAutoList* common = nullptr;
  firstPar = -1;
  for (const TParSpan& span : spans) {
    for (int32_t p = span.first; p <= span.last && p < doc.ParCount(); ++p) {
      const TAutoList* list = ListOfPar(doc.Par(p));
      if (!list || (common && list != common)) return nullptr;
      common = list;
      if (firstPar < 0) firstPar = p;
    }
  }
  return common;
}

// The separator before a section: none before the first, none between a field and its hyperlink,
// none before a table of contents after either.
bool SeparatorBefore(int bit, uint16_t sections, bool first) {
  // The bit numbers are those of TContextSection: 5 is csHyperlink and 6 is csTableOfContents. The
  // caller passes first as true while its list is still empty, which keeps a menu from opening
  // with a separator.
  if (first) return false;
  if (bit == 5 && (sections & csField)) return false;
  if (bit == 6 && (sections & (csField | csHyperlink))) return false;
  return true;
}

}  // namespace

// A bit outside 0 to 15 throws std::out_of_range, as at() checks the index; a negative bit becomes
// a huge index and throws too.
std::string_view ContextSectionMenu(int bit) { return kSectionMenus.at(static_cast<size_t>(bit)); }

// Goes through the bits from low to high, so the order of the menu is the order of the enum. For
// clipboard, field and hyperlink (1 + 16 + 32 = 49) the result is "CLIPBRD", an empty name,
// "FIELD", "HLINK": one separator, since the hyperlink stays with its field.
std::vector<std::string_view> ContextMenuEntries(uint16_t sections) {
  std::vector<std::string_view> entries;
  for (int bit = 0; bit < kContextSectionCount; ++bit) {
    if (!(sections & (1u << bit))) continue;
    if (SeparatorBefore(bit, sections, entries.empty())) entries.emplace_back();
    entries.push_back(kSectionMenus[static_cast<size_t>(bit)]);
  }
  return entries;
}

// ---- Right button

void TDocForm::WMRButtonDown(uint8_t keys, TWinPoint point) {
  // First ends whatever typing, searching or temporary showing is under way, then lets the special
  // mouse modes take the press, and last runs PressRightOnce until it asks for no further round.
  HideInPlacePopupLists();
  if (IsCustomizing() || !CanEdit()) return;
  TDoc& doc = *Doc;
  EndMultiSelectionTyping(doc);
  ResetFindStart(doc);
  EndTemporaryShow(doc);
  // The word typing left pending is judged first, so the menu sees its mark.
  Proofing().CheckEditedWord(doc, true);
  const auto mode = static_cast<TMouseMode>(CurrentMouseMode());
  if (mode == TMouseMode::Magnifier) {
    MagnifierClick(point, false, keys);
    return;
  }
  if (mode == TMouseMode::FormatPicker) {
    RunCommand(kMouseModeOffCommand);
    return;
  }
  // In print preview the hand scrolls with the right button too; WMRButtonUp ends that scroll.
  if (mode == TMouseMode::EasyHand && doc.View().PrintPreview()) {
    BeginHandScroll(point.x, point.y);
    return;
  }
  // A running mouse operation is ended before the press is judged, so that its flags and capture
  // don't reach into the menu. The command that leaves the hand mode may close the document, hence
  // the new CanEdit() test that follows.
  WMCancelMode();
  if (mode == TMouseMode::EasyHand) RunCommand(kMouseModeOffCommand);
  if (!CanEdit()) return;
  {
    // Taking the focus must not scroll the view, or the point of the press would lie over other
    // text than the user clicked.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    Widget()->setFocus(Qt::MouseFocusReason);
  }
  for (int round = 0; round < kMaxRightPressRounds && CanEdit(); ++round)
    if (!PressRightOnce(keys, point)) break;
  if (CanEdit()) RememberEditPos(*Doc, Doc->caret);
}

// One round of a right press. True means that the caret or the selection was changed and the same
// point must be hit-tested again against the new state; false means that a menu was handled or
// there is nothing more to do. Outside the editable text the answer comes from
// SwitchEditedHeaderFooter.
bool TDocForm::PressRightOnce(uint8_t keys, TWinPoint point) {
  TDoc& doc = *Doc;
  TDocHitInfo hit;
  HitTest(point.x, point.y, hit);
  if (hit.Pos.paragraph == kNoHitParagraph || IsParDimmed(doc, hit.Pos.paragraph)) return SwitchEditedHeaderFooter(hit);

  ContextPos = hit.Pos;
  const TField* field = hit.Field;
  if (field && field->FieldType() != kFieldTypeSymbol) {
    // A click in a field, except a symbol field, counts as a click at the start of the field: the
    // selection is dropped unless it holds that start, and the caret goes there.
    const TTextPos start = FieldRange(doc, *field).start;
    if (HasSelection(doc) && !IsPosSelected(doc, start)) {
      MoveCaretTo(doc, start.paragraph, start.character, -1, cfClearSelection);
      return true;
    }
    if (!HasSelection(doc) && !SamePos(doc.caret, start)) {
      const TTextPos before = doc.caret;
      MoveCaretTo(doc, start.paragraph, start.character, -1, cfClearSelection);
      // Another round is asked for only if the caret really moved. If the start can't be reached,
      // the round goes on with the menu instead of repeating the same move.
      if (!SamePos(before, doc.caret)) return true;
    }
    ContextPos = start;
  }
  const uint8_t fieldType = field ? field->FieldType() : kAnyFieldType;
  uint16_t sections = GetContextMenuSections(fieldType);
  const bool shapeSelected =
      hit.FloatingShape && std::ranges::find(doc.selectedShapes, hit.FloatingShape) != doc.selectedShapes.end();
  const bool pictureHit = (hit.OnObject && hit.InlineShape && !hit.InlineShape->IsHorizontalRule()) || hit.FloatingShape;
  const bool ruleHit = hit.OnObject && hit.InlineShape && hit.InlineShape->IsHorizontalRule();

  // The menu key passes the caret's point, which says nothing about a selected shape, so here the
  // selected shapes decide and not the hit.
  if ((Flags & kKeyboardContextMenu) && !doc.selectedShapes.empty() && !HasSelection(doc)) {
    sections |= csPicture;
  } else if (hit.OnSelection || shapeSelected) {
    if (pictureHit && CountSelectedPictures(doc, nullptr, nullptr, pkInline) > 0) {
      sections |= csPicture;
    } else if (ruleHit && CountSelectedPictures(doc, nullptr, nullptr, pkHorizontalRule) > 0) {
      sections |= csHorizontalRule;
    } else if (CanShowSpellingMenu()) {
      if (DocFormHooks().showSpellingMenu) DocFormHooks().showSpellingMenu(*this, ContextPos);
      return false;
    } else {
      sections |= csText;
    }
  } else if (hit.OnObject && hit.InlineShape) {
    // CharPos names the character hit when there is one; otherwise the caret position serves. The
    // object takes one character, so its range runs from that character to the next.
    const TTextPos& at = hit.CharPos.paragraph != kNoHitParagraph ? hit.CharPos : hit.Pos;
    TTextRange object;
    SetRangeInPar(object, at.paragraph, at.character, at.character + 1);
    const TCompoundFragment& selection = doc.Selection();
    // An object not yet selected alone is selected first, and the next round then builds the menu
    // for a selection that matches what was clicked.
    if (selection.GetCount() != 1 || !SameRange(selection.GetRange(0), object)) {
      SelectRange(doc, object.start, object.end, sfReplace);
      return true;
    }
    sections |= ruleHit ? csHorizontalRule : csPicture;
  } else if (hit.FloatingShape) {
    // A floating shape replaces the selected shapes and clears the text selection. The clearing is
    // silent, and the one SelectionChanged call afterwards reports both changes together.
    doc.selectedShapes = {hit.FloatingShape};
    if (HasSelection(doc)) ClearSelection(doc, sfNoNotify);
    SelectionChanged(doc);
    if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
    doc.CheckWrapPointsEditing();
    RepaintAll();
    sections |= csPicture;
  } else {
    const TTextPos before = doc.caret;
    const bool hadSelection = HasSelection(doc);
    // A click on plain text outside the selection puts the caret there and drops the selection.
    // The next round finds the caret in place and no selection, and goes on to the menu.
    if (hadSelection || !SamePos(doc.caret, ContextPos)) doc.Layout().SetCaretPos(doc, ContextPos, cfClearSelection);
    if (hadSelection || !SamePos(before, doc.caret)) return true;
    sections = GetContextMenuSections(fieldType);
    // CharCount() - 1 is the index of the last character: in a paragraph of 6 characters a caret
    // at 5 or beyond counts as its end.
    const bool atParagraphEnd = doc.caret.character >= doc.Par(doc.caret.paragraph).CharCount() - 1;
    // Where the section break command is enabled and there is a selection or the caret is at the
    // paragraph's end, the ordinary menu is kept even if the word there is misspelt.
    const bool breakCommandsHere = IsCommandEnabled(kContinuousSectionBreakCommand) && (HasSelection(doc) || atParagraphEnd);
    if (SpellingMarksShown() && !doc.View().PrintPreview() && !breakCommandsHere) {
      TSpellcheckManager& manager = SpellcheckManager();
      manager.CheckWordAtCaret(doc, doc.caret);
      const TMisspeltWordAtCaretPos& word = manager.WordAtCaret();
      const TTextRange& range = word.textRange;
      // The manager's word counts only if the caret lies in it or at one of its two ends; a word
      // in another paragraph or further off doesn't bring up the spelling menu.
      if (IsSpellingMenuWord(word) && range.start.paragraph == doc.caret.paragraph &&
          range.start.character <= doc.caret.character && doc.caret.character <= range.end.character) {
        if (DocFormHooks().showSpellingMenu) DocFormHooks().showSpellingMenu(*this, ContextPos);
        return false;
      }
    }
    sections |= csText;
  }

  // The first listed paragraph stands for the whole selection: its level decides between the
  // bullet and the number section, even if other paragraphs are at levels of the other kind.
  int32_t firstListPar = -1;
  if (const TAutoList* list = CommonListOfSelection(doc, firstListPar))
    sections |= list->IsBulletLevel(EffectiveListLevel(doc.Par(firstListPar), *list)) ? csBulletList : csNumberList;
  if (IsSelectionInTable(doc)) sections |= csTable;
  // The caret is shown at once and not at the next idle pass, so it stands at the clicked place
  // while the menu is open.
  if (!HasSelection(doc)) ShowCaretNow();
  const QPoint screen = Widget()->mapToGlobal(QPoint(point.x, point.y));
  (void)keys;
  PopupContextMenu({screen.x(), screen.y()}, sections);
  return false;
}

// Gives the sections that follow from what the selection or the caret lies in; the clipboard
// section is in every result. PressRightOnce adds text, picture, rule, list and table sections.
// The three note sections exclude one another: footnotes and endnotes together give
// csFootAndEndnote alone.
uint16_t TDocForm::GetContextMenuSections(uint8_t fieldType) {
  TDoc& doc = *Doc;
  // The click may have moved the caret since the lists were last built.
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
  ClassifySelectionObjects(doc, fieldType);
  const TSelectionObjects& lists = doc.selectionObjects;
  uint16_t sections = csClipboard;
  // The field under the click counts even where another field (its hyperlink) lies innermost.
  if (!lists.fields.empty() || (fieldType != kAnyFieldType && !lists.ofType.empty())) sections |= csField;
  if (!lists.hyperlinks.empty()) sections |= csHyperlink;
  if (!lists.tablesOfContents.empty()) sections |= csTableOfContents;
  if (!lists.footnotes.empty() && !lists.endnotes.empty()) sections |= csFootAndEndnote;
  else if (!lists.footnotes.empty()) sections |= csFootnote;
  else if (!lists.endnotes.empty()) sections |= csEndnote;
  if (!lists.indexes.empty()) sections |= csIndex;
  if (!lists.headings.empty() && !doc.View().PrintPreview()) sections |= csHeading;
  if (!lists.dropCaps.empty()) sections |= csDropCap;
  return sections;
}

void TDocForm::PopupContextMenu(TWinPoint screen, uint16_t sections) {
  std::vector<TPopupMenuEntry> entries;
  for (std::string_view name : ContextMenuEntries(sections)) {
    if (name.empty()) {
      entries.push_back({});
      continue;
    }
    QMenu* section = DocFormHooks().popupMenu ? DocFormHooks().popupMenu(name) : nullptr;
    if (section) entries.push_back({section, {}});
  }
  // Sixteen menus with separators between them make at most 16 + 15 = 31 entries, which is the
  // limit.
  entries.resize(std::min(entries.size(), kMaxContextMenuEntries));
  QMenu* menu = BuildPopupMenuFromList(entries);
  if (menu->actions().isEmpty() || !CanEdit()) return;
  if (DocFormHooks().noteUserActivity) DocFormHooks().noteUserActivity();
  // MenuExclusion is set by WMContextMenu for a menu opened from the keyboard, to keep the caret's
  // line uncovered; for a mouse press it is null.
  platform::ui::ExecMenuOffBand(*menu, QPoint(screen.x, screen.y), MenuExclusion);
}

void TDocForm::WMRButtonUp() {
  if (!CanEdit()) return;
  if (IsMouseOperationRunning() || RulerDragging()) WMCancelMode();
}

// Qt sends a double click in place of the second press, so without this a quick second click would
// not zoom out.
void TDocForm::WMRButtonDblClk(uint8_t keys, TWinPoint point) {
  if (IsCustomizing() || !CanEdit()) return;
  if (static_cast<TMouseMode>(CurrentMouseMode()) == TMouseMode::Magnifier) MagnifierClick(point, false, keys);
}

// Tests whether the one selected range is exactly a word the spelling menu is about. The manager
// judges the word at the caret, so the caret is moved to the end of the selection for the test. On
// a yes it stays there, unless the mouse or a ruler is tracking; on a no it goes back.
bool TDocForm::CanShowSpellingMenu() {
  TDoc& doc = *Doc;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() != 1 || !SpellingMarksShown()) return false;
  const TTextRange range = selection.GetRange(0);
  if (range.start.paragraph != range.end.paragraph) return false;
  const TTextPos kept = doc.caret;
  TTextPos end = range.end;
  doc.Layout().LocatePosition(doc, end);
  doc.Layout().SetCaretPos(doc, end, cfNoRefresh);
  TSpellcheckManager& manager = SpellcheckManager();
  manager.CheckWordAtCaret(doc, doc.caret);
  const TMisspeltWordAtCaretPos& word = manager.WordAtCaret();
  const bool answer = IsSpellingMenuWord(word) && SameRange(range, word.textRange);
  if (!answer || IsMouseOrRulerTracking(doc)) doc.Layout().SetCaretPos(doc, kept, cfNoRefresh);
  return answer;
}

// ---- Middle button

void TDocForm::WMMButtonDown(TWinPoint point) {
  // Starts wheel scrolling: the press point is kept, the mouse is captured, and a timer scrolls by
  // the pointer's distance from that point until WMCancelMode kills the timer.
  if (IsCustomizing()) return;
  if (CanEdit()) EndMultiSelectionTyping(*Doc);
  if (!CanEdit()) return;
  WMCancelMode();
  Widget()->setFocus(Qt::MouseFocusReason);
  HideCaret();
  Flags |= kWheelScrolling;
  WheelPress = point;
  platform::ui::SetCapture(Widget());
  platform::ui::SetTimer(Widget(), kWheelScrollTimer, kWheelScrollIntervalMs, [this](int) {
    if (CanEdit()) WheelScrollStep(GetMousePosInControl(*Widget()));
  });
  // The wheel cursor shows at once, not only after the pointer moves.
  WMMouseMove(0, point);
}

void TDocForm::WMMButtonUp() {
  if (!CanEdit()) return;
  RequestShowCaret();
  WMCancelMode();
}

// One tick: the farther the pointer is from the press point, the bigger the step, for each axis by
// itself. A pointer 60 pixels below and 10 to the right scrolls 3 down and nothing sideways. At
// the edge of the document the clamped target equals the current position and nothing is redrawn.
void TDocForm::WheelScrollStep(TWinPoint pointer) {
  if (!CanEdit() || !(Flags & kWheelScrolling)) return;
  const int32_t dx = pointer.x - WheelPress.x;
  const int32_t dy = pointer.y - WheelPress.y;
  TDocView& view = Doc->View();
  const ::TPoint current = view.ScrollPos();
  ::TPoint target = current;
  if (std::abs(dx) > kWheelDeadZone) target.x += dx / kWheelDivisor;
  if (std::abs(dy) > kWheelDeadZone) target.y += dy / kWheelDivisor;
  target = view.ClampScrollPos(target);
  if (target == current) return;
  view.ScrollTo(target.x, target.y);
}
