#pragma once
// What the string-list editor shows and does, apart from its window: the sorted working copy of
// the caller's list, the entry being typed (or chosen among predefined values), which buttons are
// enabled, and adding, deleting, loading and saving entries.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TWordCompletionOptions;

struct TStringListRequest {
  std::string caption;  // UTF-8
  std::string label;    // names the entry field, with its "&" accelerator
  int helpTopic = 0;
  // Whether a typed entry may go into the list; empty: any entry that is not empty.
  std::function<bool(const std::u16string&)> accepts = {};
  // The values the entry is chosen from instead of typed; none: free typing.
  std::optional<std::vector<std::u16string>> predefined = {};
  // Asked before the dialog closes with OK; false keeps it open.
  std::function<bool()> mayClose = {};
  bool fileButtons = true;  // "Load From File..." and "Save To File..."
  // Lines (separated by CR) explaining the entries, shown below the list; empty for none.
  std::string explanation = {};
  int maxEntryLength = 0;   // characters the entry field takes; 0 for no limit
  // The Davaz Uvez options shown around the list (the word-list editor of command 863).
  TWordCompletionOptions* wordCompletionOptions = nullptr;
};

class TStringListEditModel {
 public:
  // The working copy starts as the caller's entries, sorted.
  TStringListEditModel(TStringListRequest request, std::vector<std::u16string> entries);

  const TStringListRequest& Request() const { return m_request; }
  // Sorted without regard to case; entries that differ in case alone may both be there.
  const std::vector<std::u16string>& Entries() const { return m_entries; }
  const std::u16string& EntryText() const { return m_entryText; }
  int Selected() const { return m_selected; }  // -1 for none
  int TopRow() const { return m_topRow; }

  // Typing in the entry field, or choosing a predefined value.
  void SetEntryText(std::u16string text);
  // A click on the list (-1: no entry): without predefined values the entry's text is copied
  // into the entry field.
  void ClickEntry(int index);

  bool CanAdd() const;
  bool CanDelete() const;
  bool CanDeleteAll() const { return !m_entries.empty(); }
  // The working copy holds the text in any case.
  bool Holds(std::u16string_view text) const;

  void Add();
  void Delete();
  // Asks first; false when the user kept the entries.
  bool DeleteAll();
  // The file's lines replace the entries, less empty lines, rejected entries and exact repeats.
  // A file that cannot be read says so and keeps the entries (false).
  bool LoadFromFile(const std::filesystem::path& path);
  // UTF-8, lines joined with CR LF, a byte-order mark only for text beyond ASCII. False, after
  // telling the user, when the file could not be written.
  bool SaveToFile(const std::filesystem::path& path) const;
  // The caption without the characters file names cannot hold, with ".txt".
  std::string ProposedFileName() const;
  // OK: a text that "&Add" would take asks whether to close without it; then the caller's check.
  bool MayCloseWithOk();

 private:
  void Changed();
  int IndexOf(std::u16string_view text) const;
  bool Accepts(const std::u16string& text) const;

  TStringListRequest m_request;
  std::vector<std::u16string> m_entries;
  std::u16string m_entryText;
  int m_selected = -1;
  int m_topRow = 0;
  bool m_copyingSelection = false;
};

// The UTF-16 lines of a list file: UTF-8 after a byte-order mark or when the bytes are valid
// UTF-8, else the system's ANSI code page.
std::vector<std::u16string> DecodeListFileLines(const std::vector<uint8_t>& bytes);
