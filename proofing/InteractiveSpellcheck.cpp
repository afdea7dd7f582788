// TSpellcheckManager's interactive check: the word loop that stops at each finding with the
// spelling dialog and puts the user's replacements into the document.

#include <algorithm>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

namespace {

constexpr int kOptMsgRestOfDocument = 10;
constexpr int kOptMsgRestOfHeaderFooter = 23;
constexpr int kOptMsgComplete = 39;
constexpr const char* kRestOfDocument =
    "Corvanta has finished checking the current selection. Would you like to spellcheck the remainder of this document?";
constexpr const char* kRestOfHeaderFooter =
    "Corvanta has finished checking the current selection. Would you like to spellcheck the remainder of this "
    "header/footer?";
constexpr const char* kNoSpellchecker = "No spellchecker is installed for language %s.";
constexpr const char* kNoLanguageAtAll =
    "No specific language coding could be found for any fragment of this document.\rPlease specify which language you "
    "wish Corvanta to use.";
constexpr const char* kComplete = "Spellchecking complete.\r%d change(s) made.";
constexpr const char* kSkippedCaution =
    "\r\rCaution! All text fragments with no specific language coding have been skipped over by the spellchecker.\rIf "
    "you wish Corvanta to check over such uncoded fragments of text, please select them first, then apply the "
    "appropriate language coding to them.\rLaunch spellchecking again.";

// The position after a replacement of oldLength characters at `at` by newLength.
void ShiftPosition(TTextPos& pos, const TTextPos& at, int32_t oldLength, int32_t newLength) {
  // Only positions at or after the end of the old text move. With four characters at 10 replaced
  // by six, 14 becomes 16, while 13, inside the word, stays.
  if (pos.paragraph != at.paragraph || pos.character < at.character + oldLength) return;
  pos.character += newLength - oldLength;
}

}  // namespace

// The state of one run, shared by the range loop, the dialog step and the replacement step.
// ReplaceWord must keep its positions in line with the text after an edit.
struct TSpellcheckManager::TInteractiveRun {
  TDoc& doc;
  uint32_t flags;
  TCompoundFragment ranges;     // what is checked, widened to whole words
  TCompoundFragment selection;  // the selection to restore at the end
  TTextPos caretStart;
  int changes = 0;
  bool cancelled = false;
  // Together with the next flag this decides the closing message: words skipped and none with a
  // language gives a message of its own.
  bool wordWithLanguage = false;
  bool skippedNoLanguage = false;
  std::vector<int> reportedLanguages;  // languages told to have no spell checker
};

// Checks the selection, or the text from the caret to the story's end and then from its start up
// to the caret, and returns the number of replacements. The count is returned for a cancelled run
// too.
int TSpellcheckManager::RunInteractiveCheck(TDoc& doc) {
  // A call made while a check is already running returns at once, so two runs cannot edit the text
  // together.
  if (m_checking || doc.ParCount() == 0) return 0;
  m_checking = true;
  TInteractiveRun run{doc, static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags), {}, {}, doc.caret, 0, false,
                      false, false, {}};
  const bool hadSelection = HasSelection(doc);
  const TTextRange story = CaretStoryRange(doc);
  if (hadSelection) {
    run.selection.Assign(doc.Selection());
    run.ranges.Assign(doc.Selection());
  } else {
    run.ranges.SetRange(doc.caret.paragraph, doc.caret.character, story.end.paragraph, story.end.character);
  }
  // Ranges start and end on whole words.
  for (int32_t i = 0; i < run.ranges.GetCount(); ++i) {
    // The range is changed in place through the reference; a start in the middle of a word moves
    // back to the word's first character.
    TTextRange& range = run.ranges.GetRange(i);
    int language = 0;
    if (const TWordRange first = FindWordToCheck(doc, range.start, language);
        first.length > 0 && first.first < range.start.character)
      range.start.character = first.first;
    // The end is exclusive, so the last word is looked up from the character before it. An end at
    // character 0 has no such character in its paragraph.
    if (range.end.character > 0) {
      const TWordRange last = FindWordToCheck(doc, TextPosAt(range.end.paragraph, range.end.character - 1), language);
      if (last.length > 0) range.end.character = std::max(range.end.character, last.first + last.length);
    }
  }
  // Widening can make neighbouring ranges take in the same word, so they are put in order again
  // before the check.
  run.ranges.Normalize();
  // Without a selection the run ends where it began, on the start of its first word.
  const TTextPos wrapEnd = run.ranges.GetRange(0).start;
  for (int32_t i = 0; i < run.ranges.GetCount() && !run.cancelled; ++i) CheckRangeInteractively(run, i);

  // The second leg covers the text before the starting word. Replacements in the first leg lie at
  // or after wrapEnd, so that position is still right here.
  if (!run.cancelled && !hadSelection && ComparePositions(story.start, wrapEnd) < 0) {
    run.ranges.SetRange(story.start.paragraph, story.start.character, wrapEnd.paragraph, wrapEnd.character);
    CheckRangeInteractively(run, 0);
  } else if (!run.cancelled && hadSelection && !m_singleWordCheck) {
    const bool inHeaderFooter = IsEditingHeaderFooter(doc);
    // The selection's end has followed the replacements made so far, so the remainder starts where
    // the selected text now ends.
    const TTextPos from = run.selection.GetOuterRange().end;
    const int answer = inHeaderFooter
                           ? ShowOptionalMessage(kRestOfHeaderFooter, TMessageKind::Confirmation, kOptMsgRestOfHeaderFooter)
                           : ShowOptionalMessage(kRestOfDocument, TMessageKind::Confirmation, kOptMsgRestOfDocument);
    if (answer == kResultYes && ComparePositions(from, story.end) < 0) {
      run.ranges.SetRange(from.paragraph, from.character, story.end.paragraph, story.end.character);
      CheckRangeInteractively(run, 0);
    }
  }

  // Change All choices last for one run; they are dropped after a cancelled one as well.
  for (const std::unique_ptr<TSpellchecker>& checker : m_spellcheckers) checker->ClearChangeAll();
  m_checking = false;
  // After a cancelled run or a single-word check the selection stays where the check left it, and
  // no closing message appears.
  if (!run.cancelled && !m_singleWordCheck) {
    if (!run.wordWithLanguage && run.skippedNoLanguage) {
      ShowInfo(kNoLanguageAtAll);
    } else {
      if (hadSelection) {
        // The restored selection has been shifted along with the replacements, so it covers the
        // user's text and not the old character numbers.
        doc.Selection().Assign(run.selection);
        NormalizeSelection(doc);
        SelectionChanged(doc);
      } else {
        PlaceCaretAt(doc, run.caretStart, TPlaceMode::Place);
      }
      std::string text = FormatOneArgument(kComplete, std::to_string(run.changes));
      if (run.skippedNoLanguage) text += kSkippedCaution;
      (void)ShowOptionalMessage(text, TMessageKind::Information, kOptMsgComplete);
    }
  }
  return run.changes;
}

// Walks one range word by word and stops at a finding to ask or to replace. It works on live text,
// so after a replacement both the reading position and the range end have to match the new length.
void TSpellcheckManager::CheckRangeInteractively(TInteractiveRun& run, int32_t rangeIndex) {
  TDoc& doc = run.doc;
  TTextPos pos = run.ranges.GetRange(rangeIndex).start;
  // Read afresh at each test, because ReplaceWord moves the range ends; the min keeps the index
  // valid should the number of ranges shrink.
  const auto rangeEnd = [&] { return run.ranges.GetRange(std::min(rangeIndex, run.ranges.GetCount() - 1)).end; };
  while (!run.cancelled && ComparePositions(pos, rangeEnd()) < 0 && pos.paragraph < doc.ParCount()) {
    // Past the paragraph's last character the walk goes on at the start of the next one.
    if (pos.character >= doc.Par(pos.paragraph).CharCount()) {
      pos = TextPosAt(pos.paragraph + 1, 0);
      continue;
    }
    int language = 0;
    const TWordRange word = FindWordToCheck(doc, pos, language);
    const int32_t wordEnd = word.first + word.length;
    // With no word here, or one that ends at or before this position, a single step forward keeps
    // the loop from standing still.
    if (word.length == 0 || wordEnd <= pos.character) {
      ++pos.character;
      continue;
    }
    // The position moves past the word before any of the tests below, so they can simply continue
    // without meeting the same word again.
    pos.character = wordEnd;
    if (word.excluded) continue;
    if (language == kNoProofingLanguage) {
      run.skippedNoLanguage = true;
      continue;
    }
    run.wordWithLanguage = true;
    TSpellchecker* checker = GetSpellchecker(language, true);
    if (!checker) {
      // The user is told once per language and run; further words of that language are passed over
      // silently.
      if (std::ranges::find(run.reportedLanguages, language) == run.reportedLanguages.end()) {
        run.reportedLanguages.push_back(language);
        SelectRange(doc, TextPosAt(word.paragraph, word.first), TextPosAt(word.paragraph, wordEnd), sfReplace);
        ShowInfoFmt(kNoSpellchecker, LangManager().NameOf(language));
      }
      continue;
    }
    const std::string text = GetWordText(doc, word, language);
    if (text.empty() || IsListNumberWord(text)) continue;
    const std::u16string shown(
        GetParText(doc.Par(word.paragraph)).Text().substr(static_cast<size_t>(word.first), static_cast<size_t>(word.length)));
    // Words the language's autocorrection recognises as ordinals are not put to the spell checker.
    if (AutocorrectManager().GetLangOptions(language).MatchOrdinal(shown).length > 0) continue;

    std::vector<std::string> suggestions;
    TWordVerdict verdict = checker->CheckWord(text, true, &suggestions, language);
    // A word that fails alone gets a second check within its surroundings, whose verdict replaces
    // the first.
    if (verdict == TWordVerdict::Misspelt)
      verdict = checker->CheckWordInContext(doc, word, language, &suggestions, text);
    if (verdict == TWordVerdict::ChangeAll && !suggestions.empty()) {
      // Change All chose the replacement earlier in this run: it goes in without asking.
      const std::u16string replacement = TLanguageCodePage::ForLanguage(language).Decode(suggestions.front());
      ReplaceWord(run, word, replacement);
      // The walk resumes behind the inserted text, so the replacement itself is not checked.
      pos = TextPosAt(word.paragraph, word.first + static_cast<int32_t>(replacement.size()));
      continue;
    }
    if (verdict == TWordVerdict::Misspelt) {
      // The position already stands at the old word's end, so the change in paragraph length is
      // what it must move by: a word of four characters replaced by six takes it from 14 to 16. If
      // the word was left alone the difference is 0.
      const int32_t before = doc.Par(word.paragraph).CharCount();
      if (!AskAboutWord(run, word, language, *checker, text, std::move(suggestions), false)) return;
      pos.character += doc.Par(word.paragraph).CharCount() - before;
      continue;
    }
    // Doubled words are looked for only after the word has passed the spelling checks, and only
    // when the option is set.
    if (!(run.flags & spellcheck_flags::kReportDoubledWords)) continue;
    std::string joined;
    if (const std::optional<TWordRange> pair = FindDoubledWordPair(*this, doc, word, text, language, *checker, joined)) {
      const int32_t before = doc.Par(word.paragraph).CharCount();
      // The single word is passed as the one suggestion for the whole pair, so accepting it leaves
      // one copy.
      if (!AskAboutWord(run, *pair, language, *checker, joined, {text}, true)) return;
      pos.character += doc.Par(word.paragraph).CharCount() - before;
    }
  }
}

// Selects the finding, shows the dialog and carries out the answer. False means the user ended the
// run, and the caller must then stop without touching the position.
bool TSpellcheckManager::AskAboutWord(TInteractiveRun& run, const TWordRange& word, int language, TSpellchecker& checker,
                                      std::string_view text, std::vector<std::string> suggestions, bool doubled) {
  TDoc& doc = run.doc;
  SelectRange(doc, TextPosAt(word.paragraph, word.first), TextPosAt(word.paragraph, word.first + word.length), sfReplace);
  TSpellcheckDialogModel model(*this, checker, {std::string(text), std::move(suggestions), doubled, language},
                               m_singleWordCheck);
  const TSpellcheckAnswer answer = ShowSpellcheckDialog(model);
  // The request is noted before the answer is looked at, so it counts even when the dialog ends
  // the run.
  if (model.WholeDocumentRequested()) m_wholeDocumentRequested = true;
  switch (answer) {
    case TSpellcheckAnswer::Replace:
      ReplaceWord(run, word, TLanguageCodePage::ForLanguage(language).Decode(model.ReplacementText()));
      return true;
    case TSpellcheckAnswer::Leave: return true;
    case TSpellcheckAnswer::EndRun: break;
  }
  // Only the EndRun answer gets here; the flag also stops the loop over the remaining ranges and
  // the later legs.
  run.cancelled = true;
  return false;
}

// Replaces the word by selecting it and inserting over the selection, then shifts the positions
// the run still needs. The caller adjusts its own reading position.
void TSpellcheckManager::ReplaceWord(TInteractiveRun& run, const TWordRange& word, std::u16string_view replacement) {
  TDoc& doc = run.doc;
  const TTextPos start = TextPosAt(word.paragraph, word.first);
  SelectRange(doc, start, TextPosAt(word.paragraph, word.first + word.length), sfReplace);
  // The override names this one insertion as a spelling change; it is reset straight afterwards so
  // that later operations do not carry the name.
  doc.nameOverride = unSpellcheck;
  (void)PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(replacement)});
  doc.nameOverride = 255;
  // The ranges still to check, and the selection and caret to restore, follow the new length.
  const auto newLength = static_cast<int32_t>(replacement.size());
  // The shifts use the word's start and its length before the edit, and they must follow every
  // insertion, or later ranges would begin and end inside other words.
  run.ranges.ShiftRanges(start, word.length, newLength);
  run.selection.ShiftRanges(start, word.length, newLength);
  ShiftPosition(run.caretStart, start, word.length, newLength);
  // Replacements made by Change All are counted here as well as those confirmed in the dialog.
  ++run.changes;
}
