#pragma once
// The "Customize Hyphenation: %s" dialog's model: a working copy of a language's custom patterns
// kept in the order of their words, the pattern being typed (normalised as the user types it),
// the entry it selects, the Add/Replace and Delete rules, loading and saving pattern files, and
// OK, which hands the list to the language.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TLangHyphData;

// Blanks go, each optional hyphen becomes "-", "--" becomes "-", and hyphens at either end go.
std::u16string NormalizeHyphPattern(std::u16string_view text);

class TCustomizeHyphModel {
 public:
  // The manual hyphenation dialog passes its word as the initial text.
  TCustomizeHyphModel(TLangHyphData& language, std::u16string_view initialText = {});

  // "Customize Hyphenation: " and the language's display name.
  std::string Caption() const;

  // The list box's entries, in the order of their words.
  const std::vector<std::u16string>& Patterns() const { return m_patterns; }
  const std::u16string& EditText() const { return m_edit; }
  std::optional<size_t> Selected() const { return m_selected; }
  // Whether the last update asked for the selected entry to be scrolled to the top.
  bool ScrollsToSelected() const { return m_scroll; }

  // The user typed: the text is kept as typed, its normalised form decides the rest.
  void SetEditText(std::u16string_view text);
  // A click on an entry copies it into the edit.
  void ClickEntry(size_t index);

  bool AddEnabled() const;
  // "&Replace" when the selected entry is the edit's word, else "&Add".
  std::string AddCaption() const;
  bool DeleteEnabled() const { return m_selected.has_value(); }
  void PressAdd();
  void PressDelete();

  // Replaces the list with the file's lines (each one entry, as it stands); false with the list
  // kept when the file cannot be read.
  [[nodiscard]] bool LoadFromFile(const std::filesystem::path& file);
  // Writes the entries as CR LF lines of UTF-8 (a byte order mark only when needed).
  [[nodiscard]] bool SaveToFile(const std::filesystem::path& file) const;
  // "Hyphenation Patterns %d.txt" with the smallest number not taken in the folder.
  static std::filesystem::path ProposedFileName(const std::filesystem::path& folder);

  // OK: asks first when the edit holds a pattern not yet added; true when the dialog closes,
  // after the language took the list.
  bool PressOk();

 private:
  void Update(bool fromClick);
  bool SelectedIsEditWord() const;

  TLangHyphData& m_language;
  std::vector<std::u16string> m_words;
  std::vector<std::u16string> m_patterns;
  std::u16string m_edit;
  std::optional<size_t> m_selected;
  bool m_scroll = false;
};
