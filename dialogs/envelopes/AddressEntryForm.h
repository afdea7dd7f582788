#pragma once
// "New Address" / "Modify Address": the title and address of one entry and, when saving an
// envelope's address, the book it goes to.

#include <filesystem>
#include <optional>
#include <string>

#include <QString>

#include "base/Forms.h"
#include "dialogs/envelopes/AddressBook.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The field a confirmed entry may not leave empty.
enum class TAddressField { Title, Address };

// The empty field of an entry, if any; an address of line breaks alone counts as empty.
std::optional<TAddressField> BlankAddressField(const TEnvAddress& entry);

class TEditAddrForm : public TStdDlgForm {
 public:
  // With a book (the one chosen first, may be empty) the book row offers every book.
  TEditAddrForm(const TEnvAddress& entry, const std::optional<std::filesystem::path>& book);

  TEnvAddress Entry() const;
  std::filesystem::path Book() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void FillBooks();

  QLineEdit* m_title = nullptr;
  QPlainTextEdit* m_address = nullptr;
  QComboBox* m_books = nullptr;
  std::vector<std::filesystem::path> m_bookPaths;
  std::filesystem::path m_chosenBook;
};

// The entry dialog; with a book (chosen first, may be empty) the user also picks the book. True on
// OK with the entry (and the book), the address's empty lines kept as lines of one blank. Its
// record through the prompt seam: the title, the book and the address, one per line, the
// address's line breaks as "||".
bool EditAddressEntry(TEnvAddress& entry, std::filesystem::path* book);
// An address as an edit box holds it, with the CR LF line ends the books store.
std::u16string ToCrLf(const QString& text);
