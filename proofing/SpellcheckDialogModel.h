#pragma once
// The spelling dialog of the interactive check, apart from its window: the reported word with
// the suggestions and the replacement, the user dictionaries, the buttons' states and hints, and
// what each button does. The window shows it; a script presses its buttons through the prompt seam.

#include <functional>
#include <string>
#include <vector>

class TSpellcheckManager;
class TSpellchecker;

// The buttons, by the tags the dialog gives them.
enum class TSpellcheckButton : int {
  Change = 0,
  ChangeAll = 1,
  Ignore = 2,
  IgnoreAll = 3,
  AddWord = 4,
  AddReplacement = 5,
  EditDictionary = 6,
  Close = 7,
};
constexpr int kSpellcheckButtonCount = 8;

// How the dialog ended for the word.
enum class TSpellcheckAnswer : int { Leave = 0, Replace = 1, EndRun = 3 };

struct TReportedWord {
  std::string word;                      // in the language's code page; the pair for a doubled word
  std::vector<std::string> suggestions;  // for a doubled word: the single word
  bool doubled = false;
  int languageId = 0;
};

class TSpellcheckDialogModel {
 public:
  // singleWord: the check of one word from the context menu (Ignore off, Change All asks for a
  // check of the whole document).
  TSpellcheckDialogModel(TSpellcheckManager& manager, TSpellchecker& checker, TReportedWord reported, bool singleWord);

  static const char* ButtonCaption(TSpellcheckButton button);

  std::u16string Caption() const;  // "Spellcheck - %s"
  const char* WordLabel() const;
  const std::u16string& Word() const { return m_word; }
  const std::u16string& Replacement() const { return m_replacement; }
  // Typing in the replacement edit (at most 63 characters are kept).
  void SetReplacement(std::u16string text);
  const std::vector<std::u16string>& Suggestions() const { return m_suggestions; }
  bool SuggestionsEnabled() const { return !m_suggestions.empty(); }
  // The suggestion equal to the replacement; -1 for none.
  int SelectedSuggestion() const;
  // A click on a suggestion copies it into the replacement edit.
  void ClickSuggestion(int index);

  // The user dictionaries' file names without folder and extension.
  std::vector<std::u16string> Dictionaries() const;
  bool DictionaryEnabled() const { return !Dictionaries().empty(); }
  int ChosenDictionary() const { return m_dictionary; }
  void ChooseDictionary(int index);

  bool Enabled(TSpellcheckButton button) const;
  std::u16string Hint(TSpellcheckButton button) const;

  // Runs the button's action; true when it closes the dialog.
  bool Press(TSpellcheckButton button);
  bool Closed() const { return m_closed; }
  TSpellcheckAnswer Answer() const { return m_answer; }
  // The replacement in the spell checker's code page (the answer Replace).
  std::string ReplacementText() const;
  // Change All during a single-word check asked for the whole document and got Yes.
  bool WholeDocumentRequested() const { return m_wholeDocument; }

 private:
  void Close(TSpellcheckAnswer answer);
  bool EnsureDictionary();
  void ChangeAll();

  TSpellcheckManager& m_manager;
  TSpellchecker& m_checker;
  TReportedWord m_reported;
  bool m_singleWord;
  std::u16string m_word;
  std::u16string m_replacement;
  std::vector<std::u16string> m_suggestions;
  int m_dictionary = 0;
  bool m_closed = false;
  bool m_wholeDocument = false;
  TSpellcheckAnswer m_answer = TSpellcheckAnswer::EndRun;
};

// Shows the dialog for the model until a button closes it; the answer.
TSpellcheckAnswer ShowSpellcheckDialog(TSpellcheckDialogModel& model);

// The window that shows the model modally; installed by the dialogs at start-up.
using TSpellcheckFormRunner = std::function<void(TSpellcheckDialogModel& model)>;
void SetSpellcheckForm(TSpellcheckFormRunner form);
