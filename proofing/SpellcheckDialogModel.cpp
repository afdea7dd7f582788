/*
 * Holds what the spelling dialog shows for one reported word and turns each button press into an
 * answer for the running check. The reported bytes are decoded from the language's code page on
 * construction and the replacement is encoded again when it goes back. Press refuses disabled
 * buttons, acts on the checker, its manager or autocorrect, and calls Close once the action is
 * settled, so a declined question or a failed addition leaves the dialog open.
 * ShowSpellcheckDialog drives the model until it is closed, through the installed window or
 * through scripted answers.
 */
#include "proofing/SpellcheckDialogModel.h"

#include <algorithm>
#include <array>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/Ligatures.h"
#include "proofing/Spellchecker.h"
#include "proofing/StringListEditor.h"
#include "proofing/UserDictionaries.h"

namespace {

// Counted in UTF-16 units. It limits the shown word and the replacement, while m_reported keeps
// the whole word for the checker.
constexpr size_t kMaxWordLength = 63;
// Primary language numbers are the low ten bits of a Windows language identifier: 0x0409 and
// 0x0809 both give 9, 0x040C gives 12.
constexpr int kEnglishPrimary = 9;
constexpr int kFrenchPrimary = 12;
constexpr const char* kWholeDocumentQuestion =
    "This function requires spellchecking of the entire document.\r\rDo you want Corvanta to start spellchecking the "
    "whole document?";
constexpr const char* kSpecifyWord = "Please specify the word you want added to the dictionary.";

// Indexed by the value of TSpellcheckButton, so the order must match the enum. A caption too few
// would still compile and leave a null pointer at the end.
constexpr std::array<const char*, kSpellcheckButtonCount> kCaptions = {
    "&Change", "C&hange All", "&Ignore", "Ignore A&ll", "&Add Document Word to Dictionary",
    "Add R&eplacement to Dictionary", "E&dit...", "Close"};

// Being local to the function, the slot is built on first use, whatever the order in which static
// objects are initialised.
TRequiredHookFor<TSpellcheckFormRunner>& Form() {
  static TRequiredHookFor<TSpellcheckFormRunner> form{"TSpellcheckFormRunner"};
  return form;
}
CORVANTA_REGISTER_HOOK_SLOT(Form);

// Fills each %s from left to right. Inserted text is not scanned again, so a word that itself
// contains %s comes out unchanged, and a %s beyond the last argument stays as it is.
std::u16string Format(std::u16string_view format, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  auto argument = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' && argument != arguments.end()) {
      out += *argument++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

TSpellcheckDialogModel::TSpellcheckDialogModel(TSpellcheckManager& manager, TSpellchecker& checker,
                                               TReportedWord reported, bool singleWord)
    : m_manager(manager), m_checker(checker), m_reported(std::move(reported)), m_singleWord(singleWord) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_reported.languageId);
  m_word = page.Decode(m_reported.word).substr(0, kMaxWordLength);
  for (const std::string& suggestion : m_reported.suggestions) m_suggestions.push_back(page.Decode(suggestion));
  // The first suggestion becomes the proposed replacement; without suggestions the replacement
  // starts empty.
  if (!m_suggestions.empty()) m_replacement = m_suggestions.front().substr(0, kMaxWordLength);
  m_dictionary = static_cast<int>(m_checker.CurrentUserDictionary());
}

const char* TSpellcheckDialogModel::ButtonCaption(TSpellcheckButton button) {
  return kCaptions[static_cast<size_t>(button)];
}

std::u16string TSpellcheckDialogModel::Caption() const {
  return u"Spellcheck - " + platform::Utf8ToUtf16(LangManager().NameOf(m_reported.languageId));
}

const char* TSpellcheckDialogModel::WordLabel() const {
  return m_reported.doubled ? "&Doubled words:" : "&Missing from the dictionary:";
}

void TSpellcheckDialogModel::SetReplacement(std::u16string text) {
  if (text.size() > kMaxWordLength) text.resize(kMaxWordLength);
  m_replacement = std::move(text);
}

// The match is exact, case included. Enabled relies on the -1 to offer Add Replacement just for
// text that is not among the suggestions.
int TSpellcheckDialogModel::SelectedSuggestion() const {
  const auto found = std::ranges::find(m_suggestions, m_replacement);
  return found == m_suggestions.end() ? -1 : static_cast<int>(found - m_suggestions.begin());
}

void TSpellcheckDialogModel::ClickSuggestion(int index) {
  if (index >= 0 && index < static_cast<int>(m_suggestions.size())) SetReplacement(m_suggestions[static_cast<size_t>(index)]);
}

std::vector<std::u16string> TSpellcheckDialogModel::Dictionaries() const {
  std::vector<std::u16string> names;
  for (const std::filesystem::path& file : m_checker.EditableLexiconFiles()) names.push_back(file.stem().u16string());
  return names;
}

// Forces the index into the list: with three dictionaries 5 becomes 2 and -1 becomes 0. With none
// it stays 0.
void TSpellcheckDialogModel::ChooseDictionary(int index) {
  const auto count = static_cast<int>(m_checker.EditableLexiconFiles().size());
  m_dictionary = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

// Add Word stays enabled without a user dictionary, because Press goes through EnsureDictionary
// first; editing needs one that exists.
bool TSpellcheckDialogModel::Enabled(TSpellcheckButton button) const {
  switch (button) {
    case TSpellcheckButton::Ignore: return !m_singleWord;
    case TSpellcheckButton::AddReplacement: return SelectedSuggestion() < 0;
    case TSpellcheckButton::EditDictionary: return DictionaryEnabled();
    default: return true;
  }
}

std::u16string TSpellcheckDialogModel::Hint(TSpellcheckButton button) const {
  switch (button) {
    case TSpellcheckButton::Change:
      return Format(u"Replace current document occurrence of \"%s\" with \"%s\"", {m_word, m_replacement});
    case TSpellcheckButton::ChangeAll:
      return Format(u"Replace all document occurrences of \"%s\" with \"%s\"", {m_word, m_replacement});
    case TSpellcheckButton::Ignore: return Format(u"Ignore current document occurrence of \"%s\"", {m_word});
    case TSpellcheckButton::IgnoreAll: return Format(u"Ignore all document occurrences of \"%s\"", {m_word});
    case TSpellcheckButton::AddWord:
      if (!DictionaryEnabled()) return {};
      return Format(u"Add document word \"%s\" to current user dictionary", {m_word});
    case TSpellcheckButton::AddReplacement:
      // Stricter than Enabled: the button can be pressed with an empty replacement, which gets a
      // message from Press, but there is no text to quote in a hint.
      if (!DictionaryEnabled() || !Enabled(button) || m_replacement.empty()) return {};
      return Format(u"Suggested replacement \"%s\"\ris added to the current user dictionary\rand substitutes for the "
                    u"document word",
                    {m_replacement});
    default: return {};
  }
}

std::string TSpellcheckDialogModel::ReplacementText() const {
  return TLanguageCodePage::ForLanguage(m_reported.languageId).Encode(m_replacement);
}

// Every way of closing also stores the dictionary index in the checker, where the constructor of
// the next model picks it up. With no dictionaries there is no valid index to store.
void TSpellcheckDialogModel::Close(TSpellcheckAnswer answer) {
  m_answer = answer;
  m_closed = true;
  if (!m_checker.EditableLexiconFiles().empty()) m_checker.SetCurrentUserDictionary(static_cast<size_t>(m_dictionary));
}

bool TSpellcheckDialogModel::EnsureDictionary() {
  if (!EnsureUserDictionary(m_checker)) return false;
  m_dictionary = static_cast<int>(m_checker.CurrentUserDictionary());
  return true;
}

// Registers the pair with the checker and, if the option is set, also as an autocorrect
// replacement for the language. Autocorrect gets the decoded texts, the checker gets code page
// bytes.
void TSpellcheckDialogModel::ChangeAll() {
  if (static_cast<uint32_t>(AutocorrectSectionOptions().flags) & acoChangeAllAddsReplacement)
    AutocorrectManager().GetLangOptions(m_reported.languageId).AddReplacement(m_word, m_replacement);
  // A copy, because the ligature expansion changes its argument and m_reported.word has to stay as
  // it was reported.
  std::string word = m_reported.word;
  const int primary = m_reported.languageId & 0x3FF;
  if (primary == kEnglishPrimary || primary == kFrenchPrimary) (void)ExpandLigaturesA(word);
  m_checker.AddChangeAll(word, ReplacementText());
}

// Returns false for a disabled button without doing anything; otherwise the result tells whether
// the model is closed after the action.
bool TSpellcheckDialogModel::Press(TSpellcheckButton button) {
  if (!Enabled(button)) return false;
  switch (button) {
    case TSpellcheckButton::Change: Close(TSpellcheckAnswer::Replace); break;
    case TSpellcheckButton::ChangeAll:
      if (m_singleWord) {
        // Any answer but Yes leaves the dialog open on the same word. Yes ends this check with
        // EndRun, and the caller learns of the request from WholeDocumentRequested.
        if (ShowMessageBox(kWholeDocumentQuestion, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) break;
        m_wholeDocument = true;
        Close(TSpellcheckAnswer::EndRun);
        break;
      }
      // The pair is registered before closing; the answer Replace then deals with the occurrence
      // at hand.
      ChangeAll();
      Close(TSpellcheckAnswer::Replace);
      break;
    case TSpellcheckButton::Ignore: Close(TSpellcheckAnswer::Leave); break;
    case TSpellcheckButton::IgnoreAll:
      IgnoreAll(m_manager, m_checker, m_reported.word);
      Close(TSpellcheckAnswer::Leave);
      break;
    case TSpellcheckButton::AddWord:
      // Both steps have to succeed, or the dialog stays open. The reported bytes are added rather
      // than m_word, which may have been cut to 63 characters.
      if (EnsureDictionary() && AddToUserDictionary(m_manager, m_checker, m_reported.word, m_dictionary))
        Close(TSpellcheckAnswer::Leave);
      break;
    case TSpellcheckButton::AddReplacement:
      if (m_replacement.empty()) {
        ShowInfo(kSpecifyWord);
        break;
      }
      // Here the replacement goes into the dictionary, not the document word, so the answer is
      // Replace instead of Leave.
      if (EnsureDictionary() && AddToUserDictionary(m_manager, m_checker, ReplacementText(), m_dictionary))
        Close(TSpellcheckAnswer::Replace);
      break;
    case TSpellcheckButton::EditDictionary:
      // The word is handed over before the editor opens. Editing does not settle the reported
      // word, so the dialog stays open whatever the outcome.
      SetPendingStringListEntry(m_word);
      (void)EditDictionary(m_manager, m_checker, m_dictionary);
      break;
    case TSpellcheckButton::Close: Close(TSpellcheckAnswer::EndRun); break;
  }
  return m_closed;
}

void SetSpellcheckForm(TSpellcheckFormRunner form) { Form() = std::move(form); }

// One pass of the loop is one prompt. A scripted press that does not close the model, such as
// Change All answered with No, brings the prompt up again with the current texts.
TSpellcheckAnswer ShowSpellcheckDialog(TSpellcheckDialogModel& model) {
  while (!model.Closed()) {
    platform::TPrompt prompt;
    prompt.kind = platform::TPromptKind::Dialog;
    prompt.caption = platform::Utf16ToUtf8(model.Caption());
    prompt.text = platform::Utf16ToUtf8(model.Word());
    // Choices are added in the order of the enum values, so the index of an answer can be cast
    // straight back to a button.
    for (int b = 0; b < kSpellcheckButtonCount; ++b)
      prompt.choices.emplace_back(TSpellcheckDialogModel::ButtonCaption(static_cast<TSpellcheckButton>(b)));
    prompt.value = platform::Utf16ToUtf8(model.Replacement());
    bool shown = false;
    // The callback runs the real window, which presses the model's buttons itself; shown then
    // tells that the returned answer carries no choice to act on.
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
      shown = true;
      if (Form()) Form()(model);
      return platform::TPromptAnswer{};
    });
    if (shown || answer.choice < 0 || answer.choice >= kSpellcheckButtonCount) {
      // The window's own close (or Esc) is Close.
      if (!model.Closed()) (void)model.Press(TSpellcheckButton::Close);
      break;
    }
    // A scripted answer types its text (when it has one) into the replacement and presses the button.
    if (!answer.value.empty()) model.SetReplacement(platform::Utf8ToUtf16(answer.value));
    (void)model.Press(static_cast<TSpellcheckButton>(answer.choice));
  }
  return model.Answer();
}
