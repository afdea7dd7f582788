#pragma once
// The state and rules of the "AutoCorrect Options: %s" dialog, apart from its widgets: it edits
// the manager's options of one language and the program's AutoCorrect option word in place and
// puts both back on Cancel.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "proofing/AutocorrectOptions.h"

// The longest replacement key the dialog lets the user type.
constexpr size_t kMaxReplaceKeyChars = 32;

// The bits of the option word that the dialog shows; the others it leaves alone.
constexpr uint32_t kAutocorrectDialogOptionBits = 0x17FF;

class TAutocorrectOptionsModel {
 public:
  // Keeps copies of the language's options, the option word and the file extensions for Cancel.
  TAutocorrectOptionsModel(TAutocorrectLangOptions& options, TAutocorrectSectionOptions& program);

  TAutocorrectLangOptions& Options() { return m_options; }
  const TAutocorrectLangOptions& Options() const { return m_options; }

  bool Option(uint32_t bit) const;
  void SetOption(uint32_t bit, bool on);
  bool ReplaceQuotes() const;
  void SetReplaceQuotes(bool on);
  void SetQuoteStyle(uint8_t style);

  // ---- The pair being edited and the list.
  const std::u16string& ReplaceText() const { return m_replaceText; }
  const std::u16string& WithText() const { return m_withText; }
  // Typing in the Replace edit: cut to the key length, selects the first key beginning with it.
  void SetReplaceText(std::u16string text);
  // Typing in the With edit: while Replace is empty, selects the pair whose replacement begins
  // most like it.
  void SetWithText(std::u16string text);
  // Clicking an item: its key and replacement go into the edits.
  void SelectItem(int index);
  int SelectedIndex() const { return m_selected; }
  int ItemCount() const { return static_cast<int>(m_options.Replacements.size()); }
  // The item as the list shows it: key and replacement, each non-breaking space as "°".
  TReplaceText_Pair ItemText(int index) const;

  bool AddEnabled() const;
  bool ReplaceEnabled() const;
  bool DeleteEnabled() const { return m_selected >= 0; }
  void Add();
  void Replace();
  void Delete();

  // The list from a file (asked for); false when cancelled or unreadable (the error shown).
  bool LoadFromFile();
  // The list into a file (asked for, proposed as caption + ".txt"); false when cancelled or failed.
  bool SaveToFile(const std::string& caption);
  // After a Yes to the confirmation, the program's own list.
  bool RestoreDefault();

  // ---- The list editors.
  bool EditCapSentExceptions();
  bool EditOtherExceptions();
  bool EditOrdinals();
  bool EditFileExtensions();

  // ---- Visibility and enabling.
  bool CapSentExceptionsEnabled() const { return Option(0x4); }
  bool RulesEnabled() const { return Option(0x10); }
  bool OrdinalsCheckEnabled() const { return !m_options.Ordinals.empty(); }
  bool OrdinalsButtonVisible() const;
  bool MoreOptionsVisible() const { return m_options.LangRuleIndex >= 0; }

  // ---- Closing.
  // OK with a pair typed but not added asks first; false keeps the dialog open.
  [[nodiscard]] bool ConfirmOk() const;
  // OK: the spell checkers take the new lists.
  void Accept();
  // Cancel: everything as it was when the dialog opened.
  void Cancel();

 private:
  void SetLines(const std::vector<std::u16string>& lines);

  TAutocorrectLangOptions& m_options;
  TAutocorrectSectionOptions& m_program;
  TAutocorrectLangOptions m_savedOptions;
  int32_t m_savedFlags;
  std::vector<std::string> m_savedFileExtensions;
  std::u16string m_replaceText;
  std::u16string m_withText;
  int m_selected = -1;
};

// A "Don't capitalize after:" entry: longer than one character, ending with ".", "!" or "?", and
// no separator before its end but "-" and ".".
bool IsValidCapSentException(const std::u16string& entry);
