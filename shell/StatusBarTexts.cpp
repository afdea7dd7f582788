/*
 * Turns the active document and a few program-wide values into the strings and flags a status bar
 * shows, and wires the bar's clicks, hints and painting back to commands and documents.
 * UpdateStatusBarTexts is the path for data: it sets the state, composes texts for the sections
 * switched on, then fills the panel about instances of the selected text. InstallStatusBarHooks is
 * the path for control: callbacks that need a document ask for the active one when they are called
 * and do nothing without it. Link numbers written into the panel's markup come back through one of
 * these hooks, so both ends must agree.
 */
#include "shell/StatusBarTexts.h"

#include <QMenu>

#include <algorithm>
#include <memory>

#include "base/InterfaceMetrics.h"
#include "base/LangManager.h"
#include "base/MeasureUnits.h"
#include "document/layout/Pagination.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/FindHighlights.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TemporaryShow.h"
#include "document/model/TypingLanguage.h"
#include "commands/Command.h"
#include "commands/FontCommands.h"
#include "commands/Help.h"
#include "commands/ProofingCommands.h"
#include "commands/ReferenceCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/SpellingMenu.h"
#include "commands/ToolbarManager.h"
#include "commands/ZoomCommands.h"
#include "editor/DocForm.h"
#include "proofing/SpellcheckManager.h"
#include "shell/DocDispatcher.h"
#include "shell/InterfaceRefresh.h"
#include "shell/LiveStatistics.h"
#include "shell/WritingTarget.h"

namespace {

// The caret's line in its paragraph; null before layout.
const TLine* LineOfCaret(const TDoc& doc) {
  TPar& par = doc.Par(doc.caret.paragraph);
  const TLine* found = nullptr;
  for (const TLine* line : par.Lines()) {
    // A caret exactly on a line's first character belongs to that line: with lines starting at 0,
    // 40 and 80, character 40 gives the second line and 39 the first. Stopping early relies on the
    // lines being in text order.
    if (line->FirstChar > doc.caret.character) break;
    found = line;
  }
  return found;
}

// Rows of a paragraph: pieces of one row share their visual line.
int32_t RowCount(TPar& par) { return par.Lines().empty() ? 0 : par.Lines().back()->VisualLine + 1; }

// Compares pointers, so a copy of a section would not be found. A section that is not in the list
// counts as index 0 and shows as section 1.
int32_t SectionIndex(TDoc& doc, const TSection& section) {
  const auto& sections = doc.Sections();
  const auto it = std::find(sections.begin(), sections.end(), &section);
  return it == sections.end() ? 0 : static_cast<int32_t>(it - sections.begin());
}

QString PageSectionText(TDoc& doc) {
  const int32_t sections = std::max<int32_t>(1, static_cast<int32_t>(doc.Sections().size()));
  const int32_t paragraph = std::clamp(doc.caret.paragraph, 0, std::max(0, doc.ParCount() - 1));
  if (doc.View().IsDraft())
    return QString("Sec %1/%2").arg(SectionIndex(doc, doc.SectionOfPar(paragraph)) + 1).arg(sections);
  const TPageTotal total = StatusBarPageTotal(doc);
  // Before the first page is laid out the count is not known yet.
  const QString count = total.count > 0 ? "/" + QString::number(total.count) + (total.more ? "+" : "") : QString();
  const TLine* line = LineOfCaret(doc);
  // The caret's own line gives the right page when a paragraph runs over several; PageOfPar stands
  // in while that line has no box on a page.
  const int32_t page = line && line->Box && line->Box->page ? line->Box->page->pageIndex : doc.PageOfPar(paragraph);
  // While a header or footer is edited, the section comes from the page and not from the caret's
  // paragraph. The range and null checks make a page that is not in the list fall back to the
  // paragraph's section.
  const TSection& section = IsEditingHeaderFooter(doc) && page >= 0 && page < static_cast<int32_t>(doc.Pages().size()) &&
                                    doc.Pages()[static_cast<size_t>(page)]->section
                                ? *doc.Pages()[static_cast<size_t>(page)]->section
                                : doc.SectionOfPar(paragraph);
  // Indexes count from 0 inside and from 1 here: page index 2, with 10 pages known and more to
  // come, in the first of two sections reads "Page 3/10+   Sec 1/2". A negative page index shows
  // as page 1.
  return QString("Page %1%2   Sec %3/%4")
      .arg(std::max(page, 0) + 1)
      .arg(count)
      .arg(SectionIndex(doc, section) + 1)
      .arg(sections);
}

// In draft view the line number runs through the whole document; otherwise it restarts on each
// page and the distance from the page's top is added. Outside draft view the text stays empty
// until the caret's line lies on a page.
QString LineColumnText(TDoc& doc) {
  const TLine* line = LineOfCaret(doc);
  // Columns count from 1 within the line: character 45 in a line that starts at 40 is column 6.
  // Without a line they count from the paragraph's beginning.
  const int32_t column = doc.caret.character - (line ? line->FirstChar : 0) + 1;
  if (doc.View().IsDraft()) {
    int32_t number = 0;
    for (int32_t p = 0; p < doc.caret.paragraph; ++p) number += RowCount(doc.Par(p));
    number += line ? line->VisualLine + 1 : 1;
    return QString("Line %1   Col %2").arg(number).arg(column);
  }
  if (!line || !line->Box || !line->Box->page) return {};
  const TPage* page = line->Box->page;
  int32_t top = line->Top;
  // Box positions are relative to the parent, so the climb adds them up to turn the line's top
  // into a distance from the page. The page's own offset is left out because the loop stops there.
  for (const TBox* box = line->Box; box && box != page; box = box->parent) top += box->rect.top + box->insets.top;
  // Rows on the page up to the caret's: the caret paragraph's, then back over the paragraphs
  // while their lines lie on it.
  const auto rowsOnPage = [page](TPar& par, int32_t lastRow) {
    int32_t rows = 0;
    int32_t counted = -1;
    for (const TLine* other : par.Lines())
      if (other->VisualLine <= lastRow && other->VisualLine != counted && other->Box && other->Box->page == page) {
        ++rows;
        counted = other->VisualLine;
      }
    return rows;
  };
  int32_t number = rowsOnPage(doc.Par(doc.caret.paragraph), line->VisualLine);
  for (int32_t p = doc.caret.paragraph - 1; p >= 0; --p) {
    // INT32_MAX lifts the row limit, since all rows of an earlier paragraph come before the caret.
    const int32_t rows = rowsOnPage(doc.Par(p), INT32_MAX);
    // The first paragraph without a row on this page ends the walk, so paragraphs further back are
    // not visited.
    if (rows == 0) break;
    number += rows;
  }
  return QString("At %1  Line %2  Col %3").arg(QString::fromStdString(FormatMeasurement(top))).arg(number).arg(column);
}

// The documents whose counts add up: the selected ones when several are, else the active one.
std::vector<TDoc*> CountedDocuments(const TStatusTextSources& sources) {
  // The list matters from two documents on. The result may hold a null active document, so
  // ComposeStatusBarTexts returns early before it gets here.
  if (sources.selectedDocuments.size() > 1) return sources.selectedDocuments;
  return {sources.active};
}

// The bit must lie in 0 to 31, because shifting by the width of the type or more is undefined.
bool Has(uint32_t set, int bit) { return (set & (1u << bit)) != 0; }

// The bar's Go To takes the kind of target in its parameter's first byte.
constexpr int32_t kCommandGoTo = 203600;

// The select-instances panel's links.
constexpr int kSelectAllInstancesLink = 1;
// ComposeSelectInstancesText writes this and the next two ids as i + 2, for the links "...", "?"
// and "X" in that order. Renumbering them here alone would send clicks to the wrong action.
constexpr int kInstanceOptionsLink = 2;
constexpr int kInstanceHelpLink = 3;
constexpr int kCloseInstancesLink = 4;
constexpr int32_t kSelectInstancesHelpTopic = 234000;

}  // namespace

QString GroupedNumber(int64_t value) {
  QString digits = QString::number(value < 0 ? -value : value);
  // Working from the right keeps the positions still to come valid: "1234567" becomes "1234 567"
  // at 4 and "1 234 567" at 1. Stopping before 0 spares "123" a leading space, and the sign is
  // added later so that it is not counted as a digit.
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u' ');
  return value < 0 ? "-" + digits : digits;
}

std::array<QString, kStatusSectionCount> ComposeStatusBarTexts(const TStatusTextSources& sources, uint32_t shown) {
  std::array<QString, kStatusSectionCount> texts;
  TDoc* doc = sources.active;
  if (!doc) return texts;
  // The test here only drops a text that has already been built. That is why the page, line,
  // language and file size sections also test Has before composing theirs.
  const auto put = [&](int section, QString text) {
    if (Has(shown, section)) texts[static_cast<size_t>(section)] = std::move(text);
  };
  if (doc->ParCount() > 0) {
    if (Has(shown, ssPagePosition)) put(ssPagePosition, PageSectionText(*doc));
    if (Has(shown, ssLinePosition)) put(ssLinePosition, LineColumnText(*doc));
  }
  put(ssModified, doc->IsModified() ? "Modified" : "");
  put(ssInsertMode, sources.overwriteMode ? "Ovr" : "Ins");
  if (Has(shown, ssLanguage)) {
    const int32_t language = GetCaretLanguage(*doc);
    put(ssLanguage, language > 0 ? QString::fromStdString(GetLanguageName(language)) : QString());
  }

  // Counts: the active document's selection or whole text; several selected documents without a
  // selection add up their whole counts.
  if (sources.statistics) {
    const std::vector<TDoc*> counted = CountedDocuments(sources);
    // A selection in the active document wins over the sum: with three documents selected on the
    // bar and some text marked in the active one, only the active one's counts are shown.
    const bool sum = counted.size() > 1 && !ComposeStatusBarState(sources).hasSelection;
    TTextCounts total;
    bool any = false;
    if (sum) {
      // Documents that have no counts are left out of the sum; the count sections stay empty only
      // if none has any.
      for (const TDoc* each : counted)
        if (const TTextCounts* counts = sources.statistics->WholeCounts(*each)) {
          total += *counts;
          any = true;
        }
    } else if (const TTextCounts* counts = sources.statistics->Counts(*doc)) {
      total = *counts;
      any = true;
    }
    if (any) {
      put(ssCharsWithoutSpaces, "Chars: " + GroupedNumber(total.charsWithoutSpaces));
      put(ssCharsWithSpaces, "Chars: " + GroupedNumber(total.charsWithSpaces));
      put(ssWords, "Words: " + GroupedNumber(total.words));
    }
  }

  if (Has(shown, ssFileSize)) {
    uint64_t bytes = 0;
    bool any = false;
    for (const TDoc* each : CountedDocuments(sources)) {
      // A file that is not open, or whose document is being saved or writing a safe copy, is not
      // asked for its size.
      if (!each->fileHandle.IsOpen() || each->Flags().Test(TDocFlag::Saving) || each->saveState.writingSafeCopy) continue;
      try {
        bytes += each->fileHandle.Size();
        // Set only after Size() has returned, so a document whose call throws does not turn an
        // empty section into "0 bytes".
        any = true;
      } catch (const std::exception&) {
        // A file that cannot tell its size adds nothing.
      }
    }
    put(ssFileSize, any ? GroupedNumber(static_cast<int64_t>(bytes)) + " bytes" : QString());
  }

  // 3,725,000 ms are 3725 s and read "01:02:05". Hours are not wrapped into days, and width 2 is
  // only a minimum: 100 hours read "100:00:00".
  const int64_t seconds = sources.writingTimeMs / 1000;
  put(ssWritingTime,
      QString("%1:%2:%3")
          .arg(seconds / 3600, 2, 10, QChar('0'))
          .arg(seconds / 60 % 60, 2, 10, QChar('0'))
          .arg(seconds % 60, 2, 10, QChar('0')));
  // The 15 second minimum also rules out a division by zero. 300 characters in 90,000 ms make 300
  // * 60000 / 90000 = 200; multiplying first keeps the integer division from dropping the fraction
  // too early. ComposeStatusBarState repeats this test for writingSpeedKnown, so both must change
  // together.
  if (sources.charsTyped > 0 && sources.writingTimeMs >= 15000)
    put(ssWritingSpeed, QString("%1 chars/min").arg(sources.charsTyped * 60000 / sources.writingTimeMs));
  put(ssWritingTarget, QString::fromStdU16String(WritingTargetSectionText(doc->fileSettings.writingTarget)));
  put(ssZoom, QString("%1%").arg(doc->View().Zoom()));
  return texts;
}

TStatusBarState ComposeStatusBarState(const TStatusTextSources& sources) {
  TStatusBarState state;
  TDoc* doc = sources.active;
  if (!doc) return state;
  state.hasDocument = true;
  state.viewMode = doc->View().ViewMode();
  state.printPreview = doc->View().PrintPreview();
  state.headerFooterEditing = IsEditingHeaderFooter(*doc);
  state.hasBookmarks = !GetBookmarkList(*doc).empty();
  state.sectionCount = std::max<int32_t>(1, static_cast<int32_t>(doc->Sections().size()));
  state.modified = doc->IsModified();
  state.saveEnabled = sources.saveEnabled;
  state.overwriteMode = sources.overwriteMode;
  state.hasSelection = !doc->Selection().IsEmpty();
  state.selectedDocuments = std::max<int32_t>(1, static_cast<int32_t>(sources.selectedDocuments.size()));
  // Needs both a safe copy's path and no change since it was written; either alone is not enough.
  state.safeCopyCurrent = !doc->safeCopyPath.empty() && !doc->Flags().Test(TDocFlag::ChangedSinceSafeCopy);
  state.restoredFromSafeCopy = doc->Flags().Test(TDocFlag::RestoredFromSafeCopy);
  state.encrypted = doc->fileFormat == TDocFormat::Protected;
  state.spellcheckState = sources.spellcheckState;
  state.animationFrame = sources.animationFrame;
  state.zoom = doc->View().Zoom();
  state.writingSpeedKnown = sources.charsTyped > 0 && sources.writingTimeMs >= 15000;
  state.writingTargetSet = doc->fileSettings.writingTarget.set;
  state.writingTargetReached = doc->fileSettings.writingTarget.Reached();
  state.enterSelectsInstances = (sources.editFlags & kEditFlagEnterSelectsInstances) != 0;
  // This bit switches something off, unlike the one above: editFlags of 0 means that previews are
  // on and Enter does not select instances.
  state.hoverPreviewsInstances = (sources.editFlags & kEditFlagNoHoverPreviews) == 0;
  return state;
}

void UpdateStatusBarTexts(TStatusBar& bar, const TStatusTextSources& sources) {
  bar.SetState(ComposeStatusBarState(sources));
  const auto texts = ComposeStatusBarTexts(sources, bar.SwitchedOn());
  // Empty texts are written too, so a section that was switched off or lost its value does not
  // keep its old text. Layout follows once all texts are in place.
  for (int i = 0; i < kStatusSectionCount; ++i) bar.SetSectionText(i, texts[static_cast<size_t>(i)]);
  bar.UpdateLayout();
  bar.SetSelectInstancesText(sources.active ? SelectInstancesText(*sources.active) : QString());
  bar.InvalidateAll();
}

// The hooks hold their own copies of both functions, because they run after this call has
// returned. Neither function may be empty, as calling an empty std::function throws.
void InstallStatusBarHooks(TStatusBar& bar, std::function<TDoc*()> activeDocument,
                           std::function<QMenu*(std::string_view name)> popupMenus) {
  TStatusBarHooks& hooks = bar.Hooks();
  hooks.executeCommand = [](int32_t command, int32_t parameter) {
    if (command == kCommandZoom) {
      // The zoom travels as 16 bits. This is a local object, so its address is valid only until
      // ExecuteVarCommand returns.
      const TZoomParameter zoom{static_cast<uint16_t>(parameter), TZoomMode::Fixed};
      ExecuteVarCommand(command, &zoom);
    } else if (command == kCommandGoTo) {
      ExecuteVarCommand(command, &parameter);
    } else {
      ExecuteCommand(command);
    }
  };
  hooks.commandHint = [](int32_t command) { return QString::fromStdString(CommandManager().GetHint(command, kHintWithHotKey)); };
  hooks.disabledHint = [](int32_t command) {
    TCommandManager& manager = CommandManager();
    return manager.IsEnabled(command) ? QString() : QString::fromStdString(manager.GetDisabledHint());
  };
  hooks.executeForAllDocuments = [](int32_t command) {
    // The list is copied before the first command runs, so a command that changes the set of
    // dispatched documents does not disturb the loop.
    const std::vector<TDoc*> documents = DispatchedDocuments();
    for (TDoc* doc : documents) {
      PushCommandTargetDoc(doc);
      ExecuteCommand(command);
      PopCommandTargetDoc();
    }
  };
  hooks.showBookmarkList = [activeDocument](platform::TPoint screen) {
    if (TDoc* doc = activeDocument()) ShowBookmarkChooser(*doc, screen);
  };
  hooks.writingTargetHint = [activeDocument] {
    const TDoc* doc = activeDocument();
    return doc ? QString::fromStdU16String(WritingTargetHint(doc->fileSettings.writingTarget)) : QString();
  };
  // The section keeps its own blink state; the bar's is the one the timer inverts.
  auto section = std::make_shared<TWritingTargetSection>();
  hooks.paintWritingTarget = [activeDocument, section](platform::TCanvas& canvas, const platform::TRect& rect, bool blink) {
    const TDoc* doc = activeDocument();
    if (!doc) return;
    // ToggleBlink can only invert, so it is called just when the two states differ; repainting
    // with the same value leaves the blink alone.
    if (section->BlinkOn() != blink) section->ToggleBlink();
    section->Paint(canvas, rect, doc->fileSettings.writingTarget, FrameWidth);
  };
  // Holds the bar by reference, so this hook must not run after the bar is destroyed.
  hooks.openWritingTarget = [activeDocument, &bar](bool) {
    if (TDoc* doc = activeDocument()) (void)ClickWritingTargetSection(*doc, bar.window());
  };
  hooks.popupMenu = [popupMenus](const char* name, platform::TPoint screen) {
    if (QMenu* menu = popupMenus(name)) menu->popup(QPoint(screen.x, screen.y));
  };
  // The result tells the caller whether a menu was opened: false for an empty history or when
  // there is no menu.
  hooks.showLanguageHistory = [](platform::TPoint screen) {
    if (LangManager().Recent().empty()) return false;
    TToolbarDropDowns& dropDowns = ToolbarManager().DropDowns;
    (void)dropDowns.ShowDropDownMenu(kCommandLanguage, {screen.x, screen.y, 0, 0});
    QMenu* menu = dropDowns.MenuFor(kCommandLanguage);
    if (!menu) return false;
    menu->popup(QPoint(screen.x, screen.y));
    return true;
  };
  hooks.continueSpellcheck = [activeDocument] {
    TDoc* doc = activeDocument();
    // The menu opens only when the spellchecker reports success. The selection is read after that
    // call, so the menu uses the position it left.
    if (!doc || !ContinueShowNextMisspelling(SpellcheckManager(), *doc)) return;
    if (TDocForm* form = DocFormOf(*doc)) ShowSpellingMenu(*form, doc->Selection().Current().start);
  };
  hooks.selectInstancesLink = [activeDocument, popupMenus](int link, platform::TPoint screen) {
    TDoc* doc = activeDocument();
    if (!doc) return;
    // Links that change the selection or the highlights break and reach the refresh at the end;
    // the options, help and unknown links return without it.
    switch (link) {
      case kSelectAllInstancesLink: SelectAllInstances(*doc); break;
      case kInstanceOptionsLink:
        if (QMenu* menu = popupMenus("SELINSTANCES")) menu->popup(QPoint(screen.x, screen.y));
        return;
      case kInstanceHelpLink: HelpManager().ShowTopic(kSelectInstancesHelpTopic); return;
      case kCloseInstancesLink:
        StopInstanceSearch(*doc);
        doc->Layout().Paint(*doc, nullptr);
        break;
      default: return;
    }
    InvalidateUserInterface();
  };
  hooks.previewInstances = [activeDocument](bool show) {
    TDoc* doc = activeDocument();
    if (!doc) return;
    const TInstanceSearchState& search = doc->Navigation().instances;
    // Any other combination ends the temporary show, so asking for a preview while the search
    // still runs clears an earlier one.
    if (show && search.state == kInstanceSearchFinished && search.found->GetCount() > 1)
      ShowFragmentTemporarily(*doc, *search.found, TShowSymbols::No);
    else
      EndTemporaryShow(*doc);
  };
}

QString ComposeSelectInstancesText(int64_t instances, int32_t progressCounter, bool headerFooterEditing) {
  const bool done = progressCounter < 0;
  // A finished search needs at least 2 instances for a panel, a running one a counter above 2. A
  // search that ends before its counter reaches 3 shows no progress at all.
  if (done ? instances <= 1 : progressCounter <= 2) return {};
  QString progress;
  if (!done) {
    // The counter is not negative here, so the remainder is a valid index. Counters 4 to 7 pick
    // frames 0 to 3; frames 1 and 3 are alike, so the dots swing right and back, and equal widths
    // keep the text after them in place.
    static const char* const kFrames[4] = {"...   ", " ...  ", "  ... ", " ...  "};
    progress = QString(QChar(14)) + "255" + QChar(14) + kFrames[progressCounter % 4] + QChar(14) + QChar(14);
  }
  const QString linkOpen = QString(QChar(1)) + QChar(2) + "%1" + QChar(3);
  const QString linkClose = QString(QChar(1));
  QString text;
  // The word "instances" becomes link 1 only once the search is done; until then both link ends
  // are empty and the progress dots follow the number. Passing all four texts in one arg() call
  // replaces the markers in a single pass, so inserted text is not searched for markers.
  if (instances > 1) {
    text = QString(headerFooterEditing ? "The active header/footer contains %1\f%2%3\f instances%4 of the selected text."
                                       : "The document contains %1\f%2%3\f instances%4 of the selected text.")
               .arg(done ? linkOpen.arg(1) : QString(), GroupedNumber(instances), progress, done ? linkClose : QString());
  } else {
    // Reached only while the search runs, since a finished one with at most one instance has
    // returned above; hence there is no link to select them all.
    text = QString(headerFooterEditing ? "The active header/footer contains \f1%1\f instance of the selected text."
                                       : "The document contains \f1%1\f instance of the selected text.")
               .arg(progress);
  }
  text += "        ";
  const char* const links[3] = {"...", "?", "X"};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += "   ";
    text += linkOpen.arg(i + 2) + "\f[" + links[i] + "]\f" + linkClose;
  }
  return text;
}

QString SelectInstancesText(TDoc& doc) {
  const TInstanceSearchState& search = doc.Navigation().instances;
  // In every state but idle, found is used without a null check, so it must be set before the
  // state leaves idle.
  if (search.state == kInstanceSearchIdle || HasVisibleFindMatches(doc)) return {};
  const bool done = search.state == kInstanceSearchFinished;
  return ComposeSelectInstancesText(search.found->GetCount(), done ? -1 : search.progressCounter,
                                    IsEditingHeaderFooter(doc));
}
