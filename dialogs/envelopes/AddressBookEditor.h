#pragma once
// The address book editor: edits the entries of one book, or, in choosing mode, picks one or
// several entries of any book (for envelopes and for inserting addresses).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "dialogs/envelopes/AddressBook.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

enum class TAddressBookEditorMode : uint8_t { Edit, Choose };

// The editor's entries and selection without its widgets.
class TAddressBookEditorModel {
 public:
  TAddressBookEditorModel(TAddressBookEditorMode mode, bool several, std::vector<std::filesystem::path> books);

  TAddressBookEditorMode Mode() const { return m_mode; }
  bool Several() const { return m_several; }
  const std::vector<std::filesystem::path>& Books() const { return m_books; }
  // The book shown; -1 when there is none.
  int32_t BookIndex() const { return m_bookIndex; }
  // Loads the book (its entries normalised); in choosing mode the entry named lastChosen (else the
  // first) is selected.
  void LoadBook(int32_t index, const std::u16string& lastChosen = {});

  const TEnvAddressList& Entries() const { return m_entries; }
  const std::vector<bool>& Selection() const { return m_selected; }
  void Select(const std::vector<int32_t>& indices);
  std::vector<int32_t> SelectedIndices() const;
  // The text of an empty list ("(No Addresses in this Address Book)" or, without books, "(No
  // Address Books available)"); empty when there are entries.
  std::string EmptyListText() const;
  // The address of the one selected entry; empty when none or several are selected.
  std::u16string SelectedAddress() const;
  bool CanModify() const { return SelectedIndices().size() == 1; }
  bool CanDelete() const { return !SelectedIndices().empty(); }
  bool CanConfirm() const { return m_mode == TAddressBookEditorMode::Edit || !m_entries.empty(); }

  // A new entry joins the list, which is normalised; the entry, under its possibly new name, is
  // the only one selected.
  void AddEntry(TEnvAddress entry);
  void ModifySelected(TEnvAddress entry);
  // Removes every selected entry and selects the one at the smallest removed index (or the last).
  void DeleteSelected();
  void AppendEntries(TEnvAddressList entries);
  TEnvAddressList SelectedEntries() const;

 private:
  void Normalize(const std::u16string& selectName, const std::vector<std::u16string>& namesBefore);

  TAddressBookEditorMode m_mode;
  bool m_several;
  std::vector<std::filesystem::path> m_books;
  int32_t m_bookIndex = -1;
  TEnvAddressList m_entries;
  std::vector<bool> m_selected;
};

class TEditAddrBookFrm : public TStdDlgForm {
 public:
  // excluded: the book that choosing mode leaves out (empty for none).
  TEditAddrBookFrm(TAddressBookEditorModel& model, const std::filesystem::path& excluded);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh();
  void ReadSelection();
  void NewEntry();
  void ModifyEntry();
  void DeleteEntries();
  void ShowImportMenu();
  void ImportFromBook();
  void ImportFromCsv();
  void ManageBooks();

  TAddressBookEditorModel& m_model;
  std::filesystem::path m_excluded;
  QComboBox* m_books = nullptr;
  QListWidget* m_list = nullptr;
  QPlainTextEdit* m_address = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_import = nullptr;
  QPushButton* m_manage = nullptr;
  bool m_refreshing = false;
};

// The editor on one book; on OK the book is written back (a failed write keeps the editor open
// with its edits). True when the book was written.
bool EditAddressBookFile(const std::filesystem::path& book);

// The editor in choosing mode, starting on the last book used and leaving out the excluded one.
// On OK the chosen entries replace the list's, and the book (and the name of a lone entry) are
// remembered. True on OK.
bool ChooseAddressesFromBooks(const std::filesystem::path& excluded, TEnvAddressList& chosen, bool several);

// The program-wide flag of the "Address Books" window, which hides the editor's way to it.
bool& AddressBooksManagerOpen();
