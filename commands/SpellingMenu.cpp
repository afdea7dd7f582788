/*
 * Builds and runs the popup menu for the word that the spell-check manager recorded last.
 * ShowSpellingMenu loads the menu resource that fits the kind of mistake, inserts dynamic items
 * before marker commands, binds the commands, then adds the sections for what lies at the click.
 * Dynamic items carry handlers that hold just an index or a language; the word and suggestion
 * handlers read the manager's record again when clicked. The menu lives in one static slot, so it
 * outlasts the call that showed it.
 */
#include "commands/SpellingMenu.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LangManager.h"
#include "base/ResourceMenus.h"
#include "base/UserActivity.h"
#include "commands/CommandMenus.h"
#include "commands/FontCommands.h"
#include "document/model/AutoList.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ListQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionObjects.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/WindowTimers.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

namespace {

// The three marker ids name items of the loaded resource. Dynamic items go in just before the
// marker, and a menu without that marker gets none of them.
constexpr int32_t kSuggestionsMarker = 812;
constexpr int32_t kAddToDictionary = 816;
constexpr int32_t kEditDictionary = 817;
constexpr int32_t kAutoCorrectMarker = 818;
constexpr int32_t kLanguageMarker = 820;
constexpr int32_t kClipboardCommands[] = {3420, 3340, 3360, 3200};
// The word's own language can come on top of these, so the menu shows at most seven languages.
constexpr size_t kRecentLanguageItems = 6;
constexpr int kHighlightTimer = 1;
constexpr int kHighlightPollMs = 10;

std::unique_ptr<QMenu>& SpellingMenu() {
  static std::unique_ptr<QMenu> menu;
  return menu;
}

// Qt reads a single ampersand in a caption as the shortcut prefix, so "R&D" has to become "R&&D"
// to show as typed.
QString MenuCaption(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The word the menu acts on: the pair for a doubled word.
const std::string& WordUnderTest(const TMisspeltWordAtCaretPos& record) {
  return record.doubled ? record.joinedWords : record.word;
}

// The record and the suggestions hold bytes in the code page of the word's language, so text has
// to pass through here before it reaches a caption or the document.
std::u16string Decoded(const TMisspeltWordAtCaretPos& record, std::string_view text) {
  return TLanguageCodePage::ForLanguage(record.language).Decode(text);
}

// An item that runs its own handler rather than a command.
QAction* NewHandlerItem(QMenu* menu, const QString& caption, std::function<void()> handler) {
  // The menu owns the item, and the item is also the context of the connection, so the handler
  // goes away together with the menu.
  auto* item = new QAction(caption, menu);
  item->setProperty(kOwnClickProperty, true);
  QObject::connect(item, &QAction::triggered, item, std::move(handler));
  return item;
}

// ---- The click handlers of the dynamic items.

void ReplaceMisspeltWord(TDoc& doc, std::u16string_view replacement) {
  // The range is a copy, so it stays the same through the selection and the edit below.
  const TTextRange word = SpellcheckManager().WordAtCaret().textRange;
  // Selecting the word first makes the insertion at the caret replace it.
  SelectRange(doc, word.start, word.end, sfReplace);
  // The override names the undo step of this one operation and is reset right after it, so that
  // later edits don't carry the spelling name.
  doc.nameOverride = unSpellcheck;
  (void)PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(replacement)});
  doc.nameOverride = 255;
}

void ReplaceWithSuggestionClick(TDoc& doc, size_t index) {
  const std::vector<std::string>& suggestions = SpellcheckManager().CaretSuggestions();
  // The index dates from when the menu was built but the list is read now, so an index past its
  // end does nothing.
  if (index >= suggestions.size()) return;
  ReplaceMisspeltWord(doc, Decoded(SpellcheckManager().WordAtCaret(), suggestions[index]));
}

void AddAutoCorrectSuggestionClick(TDoc& doc, size_t index) {
  const TMisspeltWordAtCaretPos& record = SpellcheckManager().WordAtCaret();
  const std::vector<std::string>& suggestions = SpellcheckManager().CaretSuggestions();
  if (index >= suggestions.size()) return;
  const std::u16string suggestion = Decoded(record, suggestions[index]);
  // The pair is stored before the document is edited. It is keyed on record.word even for a
  // doubled word, unlike the dictionary items, which take the joined pair.
  AutocorrectManager().GetLangOptions(record.language).AddReplacement(Decoded(record, record.word), suggestion);
  ReplaceMisspeltWord(doc, suggestion);
}

// The index is the position of the dictionary in the checker's EditableLexiconFiles, as
// AddDictionaryItems counted it. A record without a spell checker leaves the click without effect.
void AddWordToDictionaryItemClick(size_t index) {
  TSpellcheckManager& manager = SpellcheckManager();
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (record.spellchecker)
    (void)AddToUserDictionary(manager, *record.spellchecker, WordUnderTest(record), static_cast<int>(index));
}

void EditDictionaryItemClick(size_t index) {
  TSpellcheckManager& manager = SpellcheckManager();
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  if (!record.spellchecker) return;
  // The word is left as the pending entry before the editor runs, since EditDictionary itself is
  // told only the checker and the dictionary's index.
  SetPendingStringListEntry(Decoded(record, WordUnderTest(record)));
  (void)EditDictionary(manager, *record.spellchecker, static_cast<int>(index));
}

// ---- Building.

// Items 816 and 817 open one sub-item per user dictionary when there are several; with one or
// none, 817 opens the dictionary's editor as a dialog does.
void AddDictionaryItems(QMenu& menu, const TMisspeltWordAtCaretPos& record) {
  // Without a spell checker the count is 0, which takes the same path as a single dictionary.
  const size_t dictionaries = record.spellchecker ? record.spellchecker->EditableLexiconFiles().size() : 0;
  for (QAction* item : menu.actions()) {
    const int command = MenuItemCommand(item);
    if (command != kAddToDictionary && command != kEditDictionary) continue;
    // Both items keep their command here, and only the edit item gets the dots of a dialog.
    if (dictionaries <= 1) {
      if (command == kEditDictionary) item->setText(item->text() + QStringLiteral("..."));
      continue;
    }
    auto* submenu = new QMenu(&menu);
    for (size_t i = 0; i < dictionaries; ++i) {
      // The caption is the file name without folder and extension: "custom.dic" shows as "custom".
      const std::u16string name = record.spellchecker->EditableLexiconFiles()[i].stem().u16string();
      submenu->addAction(NewHandlerItem(submenu, MenuCaption(name), [command, i] {
        if (command == kAddToDictionary) AddWordToDictionaryItemClick(i);
        else EditDictionaryItemClick(i);
      }));
    }
    // The sub-items do the work now. An item's data holds its command id, so zero takes 816 or 817
    // off the parent, which then only opens the submenu.
    item->setMenu(submenu);
    item->setData(0);
  }
}

// The suggestions, in order, before the marker.
void AddSuggestionItems(QMenu& menu, int32_t marker, TDoc& doc, void (*click)(TDoc&, size_t),
                        std::vector<QAction*>* added = nullptr) {
  QAction* before = FindMenuItemByCommand(&menu, marker);
  if (!before) return;
  // The items join the menu that holds the marker, which need not be the top-level one passed in.
  QMenu* owner = qobject_cast<QMenu*>(before->parent());
  const TMisspeltWordAtCaretPos& record = SpellcheckManager().WordAtCaret();
  const std::vector<std::string>& suggestions = SpellcheckManager().CaretSuggestions();
  for (size_t i = 0; i < suggestions.size(); ++i) {
    QAction* item = NewHandlerItem(owner, MenuCaption(Decoded(record, suggestions[i])), [&doc, click, i] { click(doc, i); });
    // Each item goes directly before the same marker, which keeps the order: after A and B the
    // menu reads A, B, marker.
    owner->insertAction(before, item);
    if (added) added->push_back(item);
  }
}

// Offers the start of the language history, plus the word's language when the history lacks it.
// With nine recent languages, the first six get items; a word language in eighth place gets none,
// and then no item is checked.
void AddLanguageItems(QMenu& menu, TDoc& doc) {
  QAction* before = FindMenuItemByCommand(&menu, kLanguageMarker);
  if (!before) return;
  QMenu* owner = qobject_cast<QMenu*>(before->parent());
  const int wordLanguage = SpellcheckManager().WordAtCaret().language;
  const std::vector<int>& recent = LangManager().Recent();
  std::vector<int> languages(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(std::min(recent.size(), kRecentLanguageItems)));
  // A language further down the history than the items reach gets none.
  if (std::ranges::find(recent, wordLanguage) == recent.end()) languages.push_back(wordLanguage);
  for (int language : languages) {
    QAction* item = NewHandlerItem(owner, MenuCaption(platform::Utf8ToUtf16(LangManager().NameOf(language))),
                                   [&doc, language] { ApplyLanguageToSelection(doc, language); });
    item->setCheckable(true);
    item->setChecked(language == wordLanguage);
    owner->insertAction(before, item);
  }
}

// The section is looked up before the separator is added, so a name without a menu leaves no stray
// separator behind.
void AppendSection(QMenu& menu, std::string_view name) {
  QMenu* section = DocFormHooks().popupMenu ? DocFormHooks().popupMenu(name) : nullptr;
  if (!section) return;
  menu.addSeparator();
  CopyMenuItems(&menu, section);
}

// The sections of what lies at the click: fields and their kin as one group, notes, headings,
// the list, drop caps.
void AppendContextSections(QMenu& menu, TDoc& doc) {
  const TSelectionObjects& lists = doc.selectionObjects;
  if (!lists.fields.empty() || !lists.hyperlinks.empty() || !lists.tablesOfContents.empty() || !lists.indexes.empty()) {
    menu.addSeparator();
    // The sections that are present share the one separator above and follow in the order of this
    // table.
    const std::pair<bool, std::string_view> group[] = {{!lists.fields.empty(), "FIELD"},
                                                       {!lists.hyperlinks.empty(), "HLINK"},
                                                       {!lists.tablesOfContents.empty(), "TOC"},
                                                       {!lists.indexes.empty(), "INDEX"}};
    for (const auto& [present, name] : group) {
      if (!present) continue;
      if (QMenu* section = DocFormHooks().popupMenu ? DocFormHooks().popupMenu(name) : nullptr)
        CopyMenuItems(&menu, section);
    }
  }
  // Footnotes and endnotes together get one combined section instead of two.
  if (!lists.footnotes.empty() && !lists.endnotes.empty()) AppendSection(menu, "FOOTENDNOTE");
  else if (!lists.footnotes.empty()) AppendSection(menu, "FOOTNOTE");
  else if (!lists.endnotes.empty()) AppendSection(menu, "ENDNOTE");
  if (!lists.headings.empty()) AppendSection(menu, "HEADING");
  const std::vector<TParSpan> spans = SelectedParSpans(doc);
  const TAutoList* list = nullptr;
  // Stays true only while each paragraph of the selection has a list and it is the same one. Lists
  // A, A, B end the scan at B, and so does a paragraph without a list.
  bool common = !spans.empty();
  for (const TParSpan& span : spans)
    for (int32_t p = span.first; p <= span.last && p < doc.ParCount() && common; ++p) {
      const TAutoList* own = ListOfPar(doc.Par(p));
      common = own && (!list || own == list);
      list = own;
    }
  if (common && list) {
    const TPar& first = doc.Par(spans.front().first);
    // The level of the first selected paragraph decides between bullets and numbering, even when
    // later paragraphs are on other levels.
    AppendSection(menu, list->IsBulletLevel(EffectiveListLevel(first, *list)) ? "BLIST" : "NLIST");
  }
  if (!lists.dropCaps.empty()) AppendSection(menu, "DROPCAP");
}

// The screen band of the word's line, from the window's left edge past the screen's right edge,
// and the point below the caret at the word's end where the menu opens.
struct TWordPlace {
  platform::TRect band;
  QPoint anchor;
};
// Measures by really moving the document's caret to both ends of the word, and leaves it at the
// word's end. The caller has to set the caret again afterwards.
TWordPlace PlaceOfWord(TDocForm& form, TDoc& doc, const TTextRange& word) {
  const auto caretAt = [&](const TTextPos& pos) {
    MoveCaretTo(doc, pos.paragraph, pos.character, pos.line, 0);
    // The offsets and the height read below belong to the new position only after this update.
    doc.Layout().UpdateCaretShape(doc);
    const TCaretMetrics& metrics = doc.caretState.metrics;
    const platform::TPoint p = form.DocumentToWindow({doc.caretState.x + metrics.xOffset, doc.caretState.y + metrics.yOffset});
    return std::pair{form.Widget()->mapToGlobal(QPoint(p.x, p.y)), std::max(1, metrics.height)};
  };
  const auto [start, startHeight] = caretAt(word.start);
  (void)startHeight;
  const auto [end, endHeight] = caretAt(word.end);
  const QPoint windowLeft = form.Widget()->mapToGlobal(QPoint(0, 0));
  const QScreen* screen = form.Widget()->screen();
  // QRect::right() is the last pixel inside: a screen 1920 wide from 0 gives 1919, and the edge is
  // 1920.
  const int screenRight = screen ? screen->geometry().right() + 1 : end.x() + 1;
  TWordPlace place;
  // For a word ending at (300, 200) with a caret 18 high, the band's bottom is 218 and the menu
  // opens at (301, 219), just clear of it.
  place.band = {windowLeft.x(), start.y(), std::max(screenRight, end.x() + 1), end.y() + endHeight};
  place.anchor = QPoint(end.x() + 1, end.y() + endHeight + 1);
  return place;
}

// Once the user has been idle long enough, the first suggestion is highlighted.
void HighlightFirstSuggestionWhenIdle(QMenu& menu, QAction* first) {
  platform::ui::SetTimer(&menu, kHighlightTimer, kHighlightPollMs, [&menu, first](int) {
    if (platform::TickDiff(platform::TickCount(), LastUserActivityTick()) < static_cast<uint32_t>(kSuggestionHighlightIdleMs))
      return;
    platform::ui::KillTimer(&menu, kHighlightTimer);
    if (menu.isVisible()) menu.setActiveAction(first);
  });
}

// A doubled word wins over a missing spell checker, and suggestions count only when neither
// applies.
const char* SpellingMenuName(const TMisspeltWordAtCaretPos& record, bool hasSuggestions) {
  if (record.doubled) return "DBLDWRD";
  if (record.noSpellchecker) return "NOSPELLCHECKER";
  return hasSuggestions ? "MSPLTWRD" : "MSPLTWRD_NOSUGG";
}

}  // namespace

// The manager's record must already describe the clicked word, as nothing here checks the word
// again. A form that can't be edited shows no menu.
void ShowSpellingMenu(TDocForm& form, const TTextPos& click) {
  if (!form.CanEdit()) return;
  TDoc& doc = *form.Doc;
  TSpellcheckManager& manager = SpellcheckManager();
  const TMisspeltWordAtCaretPos& record = manager.WordAtCaret();
  // Measured first because it moves the caret; the caret goes to the click further down, before
  // the context is examined.
  const TWordPlace place = PlaceOfWord(form, doc, record.textRange);

  // The assignment destroys the menu shown before, so a pointer taken from LastSpellingMenu ends
  // here.
  SpellingMenu() = std::make_unique<QMenu>();
  QMenu& menu = *SpellingMenu();
  LoadMenuResource(&menu, SpellingMenuName(record, !manager.CaretSuggestions().empty()));
  AddDictionaryItems(menu, record);
  std::vector<QAction*> suggestions;
  // Only these items are collected, since the first of them is the one to highlight; the
  // autocorrect items are not.
  AddSuggestionItems(menu, kSuggestionsMarker, doc, ReplaceWithSuggestionClick, &suggestions);
  AddSuggestionItems(menu, kAutoCorrectMarker, doc, AddAutoCorrectSuggestionClick);
  AddLanguageItems(menu, doc);

  if (HasSelection(doc)) {
    menu.addSeparator();
    for (int32_t id : kClipboardCommands) {
      QAction* item = menu.addAction(QString::fromStdString(PasteCommandCaption(id)));
      item->setData(id);
    }
  }

  // Bound before the sections join: their copies already run their commands through the
  // section menus' own items.
  BindMenu(&menu, TMenuPlace::Popup);

  doc.Layout().SetCaretPos(doc, click, 0);
  const TField* field = FindInnermostField(doc, click);
  // The lists have to describe the click, where the caret is now, so they are marked out of date
  // before being classified again for the innermost field.
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
  ClassifySelectionObjects(doc, field ? field->FieldType() : kAnyFieldType);
  AppendContextSections(menu, doc);

  if (!HasSelection(doc)) form.ShowCaretNow();
  // Runs once the sections have joined, so that it covers their items too.
  UpdateMenu(&menu);
  if (!suggestions.empty()) HighlightFirstSuggestionWhenIdle(menu, suggestions.front());
  // Starts the idle time at the opening of the menu; without it, an earlier pause could trigger
  // the highlight at once.
  NoteUserActivity();
  platform::ui::ExecMenuOffBand(menu, place.anchor, &place.band);
}

// Null also after FreeSpellingMenu.
QMenu* LastSpellingMenu() { return SpellingMenu().get(); }

// A function static is destroyed only after main returns, when a widget can no longer count on the
// QApplication, hence the explicit call.
void FreeSpellingMenu() { SpellingMenu().reset(); }
