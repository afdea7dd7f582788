/*
 * Walks the selected text line by line, lets the layout report the word that does not fit, asks
 * the user where to split it and edits the document accordingly. HyphenateManually turns the
 * selection into paragraph stretches and hands them to TManualRun, which lays out a paragraph,
 * probes one line through the document's shared hyphenation pass and calls AskManualHyphenation.
 * The answer comes back as a count of letters and is turned into a text position before the
 * insertion. Since edits move the text, lines and lengths are read again after each question.
 */
#include "proofing/ManualHyphenation.h"

#include <algorithm>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/HookSlot.h"
#include "platform/LanguageNames.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"
#include "proofing/SpellcheckOptions.h"

namespace {

constexpr const char* kComplete = "Hyphenation is complete.";
constexpr const char* kCompleteSkipped =
    "Hyphenation is complete.\r\rCorvanta skipped over %d paragraph(s) which had the \"Do not hyphenate\" attribute "
    "set. If you now want to hyphenate these paragraphs either automatically or manually, you must first toggle the "
    "\"Do not hyphenate\" attribute off for these paragraphs (\"Format | Paragraph...\" dialog, \"Line and Page "
    "Breaks\" tab).";

// Checking as you type stays off while the run changes the text.
class TTypingCheckPause {
 public:
  TTypingCheckPause() : m_flags(GeneralOptions().spellCheckFlags) {
    GeneralOptions().spellCheckFlags = static_cast<int32_t>(m_flags & ~spellcheck_flags::kCheckAsYouType);
  }
  // The whole flag value is put back, so a change made to the flags while this object lives is
  // lost.
  ~TTypingCheckPause() { GeneralOptions().spellCheckFlags = m_flags; }
  // A copy would save the already reduced flags and write them back on its own destruction.
  TTypingCheckPause(const TTypingCheckPause&) = delete;
  TTypingCheckPause& operator=(const TTypingCheckPause&) = delete;

 private:
  int32_t m_flags;
};

// The line of the laid-out paragraph that holds the character (the last line for its end).
int32_t LineHolding(TPar& par, int32_t character) {
  const std::vector<TLine*>& lines = par.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (character < lines[i]->FirstChar + lines[i]->CharCount) return static_cast<int32_t>(i);
  return lines.empty() ? -1 : static_cast<int32_t>(lines.size()) - 1;
}

enum class TStep { Continue, Cancelled };

TRequiredHookFor<TManualHyphenationWindow>& Window() {
  // Being local, the slot is built on first use, so it exists even when another file's static
  // initialisation calls in early.
  static TRequiredHookFor<TManualHyphenationWindow> window{"TManualHyphenationWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(Window);

}  // namespace

void SetManualHyphenationWindow(TManualHyphenationWindow window) { Window() = std::move(window); }

bool ManualHyphenationWindowInstalled() { return static_cast<bool>(Window()); }

// For the word "table" the answer "ta-ble" has its hyphen at index 2, which is also the number of
// letters before the split, so the result is 2 if first..last allows it.
std::optional<int32_t> ReadManualHyphenationAnswer(std::u16string_view word, std::u16string_view answer,
                                                   int32_t first, int32_t last) {
  const size_t hyphen = answer.find(u'-');
  if (hyphen == std::u16string_view::npos || answer.find(u'-', hyphen + 1) != std::u16string_view::npos) return std::nullopt;
  std::u16string letters(answer.substr(0, hyphen));
  letters += answer.substr(hyphen + 1);
  const auto position = static_cast<int32_t>(hyphen);
  // Comparing the letters without the hyphen rejects an answer in which the user also changed the
  // word; the comparison is exact, case included.
  if (letters != word || position < first || position > last) return std::nullopt;
  return position;
}

TManualHyphenationAnswer AskManualHyphenation(const TManualHyphenationQuestion& question) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Manual Hyphenation: " + platform::LanguageDisplayName(question.language).value_or("");
  prompt.text = platform::Utf16ToUtf8(question.word);
  prompt.choices = {"&Yes", "Do&n't Hyphenate", "Cancel"};
  // The proposal: the last suggestion in the allowed range, as the word with a hyphen there.
  int32_t proposal = -1;
  // The suggestions need not be sorted: 2, 7 and 5 with an allowed range of 1..6 propose 5. The
  // proposal stays -1 when none is in range.
  for (const int32_t point : question.suggestions)
    if (point >= question.first && point <= question.last) proposal = std::max(proposal, point);
  if (proposal > 0) {
    std::u16string shown = question.word;
    shown.insert(static_cast<size_t>(proposal), u"-");
    prompt.value = platform::Utf16ToUtf8(shown);
  } else {
    // Without a proposal the plain word is shown; confirming it unchanged yields no position,
    // because the reader requires a hyphen.
    prompt.value = prompt.text;
  }
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&question] {
    return Window() ? Window()(question) : platform::TPromptAnswer{};
  });
  TManualHyphenationAnswer result;
  // Choices are indexes into prompt.choices: 1 returns the default result, without position and
  // not cancelled, and anything but 0 or 1 counts as cancelling.
  if (answer.choice == 1) return result;
  if (answer.choice != 0) {
    result.cancelled = true;
    return result;
  }
  // An unusable answer is not asked again: it leaves the position empty and so acts like the
  // second choice.
  result.position = ReadManualHyphenationAnswer(question.word, platform::Utf8ToUtf16(answer.value), question.first,
                                                question.last);
  return result;
}

namespace {

class TManualRun {
 public:
  explicit TManualRun(TDoc& doc) : m_doc(doc) {}

  int32_t skipped = 0;

  // The words of the paragraph stretch that overflow their lines; Cancelled when the user stops.
  TStep HyphenateStretch(int32_t paragraph, int32_t from, int32_t to) {
    // Here d is the character whose line is handled next and to is the exclusive end; an empty
    // stretch never enters the loop.
    int32_t d = std::min(from, ParLength(paragraph));
    while (d < to) {
      TPar& par = m_doc.Par(paragraph);
      // The lines must be current before the line number is looked up, as the pass below is aimed
      // at a line by its index.
      m_doc.Layout().RebuildParLines(par, TRebreak::Rebreak, 0);
      const int32_t lineIndex = LineHolding(par, d);
      if (lineIndex < 0) break;
      THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
      pass = {};
      pass.active = true;
      pass.paragraph = paragraph;
      pass.line = lineIndex;
      // This rebuild runs with the pass active and may fill in the word it found. The result is
      // copied before the pass is reset, because pass refers to the document's own state; the next
      // rebuild then restores the ordinary lines.
      m_doc.Layout().RebuildParLines(par, TRebreak::Rebreak, 0);
      const THyphenationPass found = pass;
      pass = {};
      m_doc.Layout().RebuildParLines(par, TRebreak::Rebreak, 0);
      const int32_t lineFirst = par.Lines()[static_cast<size_t>(lineIndex)]->FirstChar;
      const int32_t lengthBefore = ParLength(paragraph);
      if (found.prompt && found.wordLength > 0 && AskAboutWord(paragraph, lineFirst, found) == TStep::Cancelled)
        return TStep::Cancelled;
      // The end moves with the edits: removing two optional hyphens and inserting one makes the
      // stretch one character shorter.
      to += ParLength(paragraph) - lengthBefore;
      // Go on with the line after this one as the changes left it.
      TPar& after = m_doc.Par(paragraph);
      m_doc.Layout().RebuildParLines(after, TRebreak::Rebreak, 0);
      const int32_t now = LineHolding(after, d);
      if (now < 0) break;
      const TLine* line = after.Lines()[static_cast<size_t>(now)];
      // Taking at least d + 1 guarantees progress even if the line found ends at or before d.
      d = std::max(line->FirstChar + line->CharCount, d + 1);
    }
    return TStep::Continue;
  }

 private:
  int32_t ParLength(int32_t paragraph) const { return static_cast<int32_t>(GetParText(m_doc.Par(paragraph)).Text().size()); }

  TStep AskAboutWord(int32_t paragraph, int32_t lineFirst, const THyphenationPass& found) {
    const std::u16string text(GetParText(m_doc.Par(paragraph)).Text());
    std::u16string word;
    std::vector<int32_t> optional;  // word positions (in letters) of its optional hyphens
    int32_t lettersBeforeLine = 0;
    // Builds the word without its optional hyphens, so positions in it count letters, not
    // characters of the paragraph. Letters before lineFirst sit on an earlier line and are counted
    // apart.
    for (int32_t i = found.wordStart; i < found.wordStart + found.wordLength && i < static_cast<int32_t>(text.size()); ++i) {
      if (text[static_cast<size_t>(i)] == scOptionalHyphen) {
        optional.push_back(static_cast<int32_t>(word.size()));
        continue;
      }
      if (i < lineFirst) ++lettersBeforeLine;
      word += text[static_cast<size_t>(i)];
    }
    // A single letter has no inner point to split at.
    if (word.size() < 2) return TStep::Continue;
    TManualHyphenationQuestion question;
    question.word = word;
    question.language = found.language;
    question.suggestions = HyphManager().GetHyphenPositions(found.language, word);
    // At least one letter has to stay on this line: with 3 letters on the line before, the first
    // allowed point is 4.
    question.first = lettersBeforeLine + 1;
    // The upper limit leaves at least one letter after the split: for 8 letters, first 1 and a
    // reported break position of 9, last becomes 7.
    question.last = std::clamp(found.breakPosition, question.first, static_cast<int32_t>(word.size()) - 1);
    // The word is selected and scrolled into view before the question, so the user sees it in its
    // context.
    SelectRange(m_doc, TextPosAt(paragraph, found.wordStart), TextPosAt(paragraph, found.wordStart + found.wordLength), 0);
    m_doc.Layout().ScrollToCaret(m_doc, TScrollMode::Context);
    const TManualHyphenationAnswer answer = AskManualHyphenation(question);
    if (answer.cancelled) return TStep::Cancelled;
    // The word's optional hyphens on this line go, last first, each its own undo step.
    for (int32_t i = found.wordStart + found.wordLength; i-- > std::max(found.wordStart, lineFirst);) {
      // The text is fetched anew for each index because deletions change it; going backwards keeps
      // the smaller indexes valid.
      if (GetParText(m_doc.Par(paragraph)).Text()[static_cast<size_t>(i)] != scOptionalHyphen) continue;
      TDeleteRangeArgs args;
      args.start = TextPosAt(paragraph, i);
      args.end = TextPosAt(paragraph, i + 1);
      (void)PerformOperation(m_doc, TOperationKind::DeleteRange, args);
    }
    if (!answer.position) return TStep::Continue;
    // The position counts letters; the optional hyphens that remain before it shift it.
    const std::u16string now(GetParText(m_doc.Par(paragraph)).Text());
    int32_t letters = 0;
    int32_t at = found.wordStart;
    // If the word starts at 10, has an optional hyphen at 12 and the position is 5, the letters
    // are at 10, 11, 13, 14 and 15, and the loop stops with at = 16, just behind the fifth.
    while (at < static_cast<int32_t>(now.size()) && letters < *answer.position) {
      if (now[static_cast<size_t>(at)] != scOptionalHyphen) ++letters;
      ++at;
    }
    MoveCaretTo(m_doc, paragraph, at, -1, cfClearSelection);
    (void)PerformOperation(m_doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{u"\u00AD", 0});
    return TStep::Continue;
  }

  TDoc& m_doc;
};

}  // namespace

bool HyphenateManually(TDoc& doc, const THyphenationSettings& options) {
  // Lives until the function returns, so the flags come back on the cancelled path too.
  const TTypingCheckPause pause;
  (void)PerformOperation(doc, TOperationKind::SetHyphenationOptions, THyphenationArgs{&options});
  std::vector<TTextRange> ranges;
  if (doc.Selection().IsEmpty()) {
    ranges.push_back(SearchRange(doc));
  } else {
    for (int32_t i = 0; i < doc.Selection().GetCount(); ++i) ranges.push_back(doc.Selection().GetRange(i));
  }
  const TTextRange selectionStart = ranges.front();
  TManualRun run(doc);
  bool cancelled = false;
  for (const TTextRange& range : ranges) {
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount() && !cancelled; ++p) {
      // Hidden paragraphs are passed over without being counted, so the closing message does not
      // include them.
      if (IsParHidden(doc, p)) continue;
      if (GetParProp(doc.Par(p).Format(), ppNoHyphenation) != 0) {
        ++run.skipped;
        continue;
      }
      const int32_t length = static_cast<int32_t>(GetParText(doc.Par(p)).Text().size());
      // Only the outer paragraphs of a range are cut: from paragraph 2, character 5 to paragraph
      // 4, character 3, the run takes 2 from character 5, all of 3, and 4 up to character 3.
      const int32_t from = p == range.start.paragraph ? range.start.character : 0;
      const int32_t to = p == range.end.paragraph ? std::min(range.end.character, length) : length;
      cancelled = run.HyphenateStretch(p, from, to) == TStep::Cancelled;
    }
    if (cancelled) break;
  }
  // Done after a cancelled run as well, since words answered before the cancel have already
  // changed the text.
  doc.Layout().ClearAllParLines(doc);
  doc.Layout().Paginate(doc, 0, 0);
  doc.Layout().Paint(doc, nullptr);
  MoveCaretTo(doc, selectionStart.start.paragraph, selectionStart.start.character, -1, cfClearSelection);
  // Cancelling shows no message and undoes nothing here; the hyphens placed so far stay.
  if (cancelled) return false;
  if (run.skipped > 0) {
    ShowInfoFmtInt(kCompleteSkipped, run.skipped);
  } else {
    ShowInfo(kComplete);
  }
  return true;
}
