#pragma once
// The "Address Books" window, which makes, edits and deletes books, and the questions that lead
// to it: when no book exists, and when an envelope was made for an address no book holds.

#include <filesystem>
#include <string>
#include <vector>

#include "base/Forms.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// The name a new book is offered: "My Address Book %d.txt" for the smallest n whose file is free.
std::filesystem::path ProposedAddressBookPath(const std::filesystem::path& folder);
// The book to select after the one at index was deleted from a list now of count books: the same
// index, or the last.
int DeletedBookSuccessor(int index, int count);

class TManageAddrBookFrm : public TStdDlgForm {
 public:
  TManageAddrBookFrm();
  ~TManageAddrBookFrm() override;

 private:
  // Fills the list again, selecting the book of that name (else the one at the index, else the
  // first).
  void Refresh(const std::u16string& select, int index = 0);
  std::filesystem::path SelectedBook() const;
  void NewBook();
  void EditBook();
  void DeleteBook();

  std::vector<std::filesystem::path> m_books;
  QLineEdit* m_folder = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_delete = nullptr;
};

void ShowAddressBooksManager();
// True when a book exists; otherwise offers the window (and stays false).
bool CheckAddressBooks();
// After an envelope for the address: unless a book holds it, offers to add it to a book.
void OfferToSaveEnvelopeAddress(const std::u16string& address);
