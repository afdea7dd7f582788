/*
 * Runs the window that lists the address books and creates, edits and deletes them, and offers to
 * store an envelope address in a book. The files in the folder are the source of truth: after each
 * action, and when the application becomes active again, Refresh searches the folder anew and
 * refills the list. Row i of the list stands for m_books[i], so the two are always rebuilt
 * together. Entries are edited in the address book editor, which hides its button for this window
 * while the window exists.
 */
#include "dialogs/envelopes/AddressBooksManager.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "dialogs/envelopes/AddressBook.h"
#include "dialogs/envelopes/AddressBookEditor.h"
#include "dialogs/envelopes/AddressEntryForm.h"
#include "platform/DesktopLauncher.h"
#include "platform/LocaleServices.h"
#include "platform/SaveFileDialog.h"
#include "platform/Trash.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHelpTopic = 36500;
constexpr int kOptMsgSaveEnvelopeAddress = 9;
constexpr const char* kNoBooksQuestion =
    "No address books are currently available.\rCreating Address Books is easy with the Address Book Editor.\rWould "
    "you like to launch the Address Book Editor right now?";
constexpr const char* kWrongFolder = "All Address Books should be saved to their assigned folder:\r\"%s\"";
constexpr const char* kDeleteBookQuestion = "Are you sure that you want to delete the selected Address Book?";
constexpr const char* kNoBooks = "(No Address Books available)";

QString Text(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

}  // namespace

// Counts up to the first number not in use: with books 1 and 3 present it proposes 2. If a path
// cannot be examined, exists gives false and that path is returned.
fs::path ProposedAddressBookPath(const fs::path& folder) {
  for (int n = 1;; ++n) {
    const fs::path path = folder / FormatOneArgument("My Address Book %d.txt", std::to_string(n));
    std::error_code error;
    if (!fs::exists(path, error)) return path;
  }
}

// The row to select once a book is gone: the same row, which now holds the next book, or the new
// last one. Deleting row 2 of three leaves two books and gives 1; an empty list gives -1.
int DeletedBookSuccessor(int index, int count) { return count == 0 ? -1 : std::min(index, count - 1); }

// Asks the base form for no standard buttons, and adds its own Close button to the grid.
TManageAddrBookFrm::TManageAddrBookFrm() : TStdDlgForm(nullptr, 0) {
  setWindowTitle(QStringLiteral("Address Books"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* folderLabel = new QLabel(QStringLiteral("Address Book &folder:"), this);
  m_folder = new QLineEdit(QString::fromStdString(AddressBookFolder().string()), this);
  m_folder->setReadOnly(true);
  folderLabel->setBuddy(m_folder);
  auto* view = new QPushButton(QStringLiteral("&View..."), this);
  grid->addWidget(folderLabel, 0, 0);
  grid->addWidget(m_folder, 1, 0);
  grid->addWidget(view, 1, 1);
  auto* listLabel = new QLabel(QStringLiteral("Available Address &Books:"), this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("BookList"));
  m_list->setMinimumSize(260, 180);
  listLabel->setBuddy(m_list);
  grid->addWidget(listLabel, 2, 0);
  grid->addWidget(m_list, 3, 0, 4, 1);
  auto* add = new QPushButton(QStringLiteral("&New..."), this);
  m_edit = new QPushButton(QStringLiteral("&Edit..."), this);
  m_delete = new QPushButton(QStringLiteral("&Delete"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  grid->addWidget(add, 3, 1);
  grid->addWidget(m_edit, 4, 1);
  grid->addWidget(m_delete, 5, 1);
  grid->addWidget(close, 7, 1);
  connect(view, &QPushButton::clicked, this, [] {
    (void)platform::DesktopLauncher().Open(AddressBookFolder().string());
  });
  connect(add, &QPushButton::clicked, this, [this] { NewBook(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { EditBook(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { EditBook(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { DeleteBook(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  // Books made or removed in another program show when the user comes back.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // The book is reselected by name, since its row may have changed with the files.
    if (state == Qt::ApplicationActive) Refresh(AddressBookName(SelectedBook()));
  });
  AddressBooksManagerOpen() = true;
  Refresh({});
}

TManageAddrBookFrm::~TManageAddrBookFrm() { AddressBooksManagerOpen() = false; }

// Searches the folder anew and selects the book called select; if that is empty or not found, the
// row given by index applies, limited to the rows there are.
void TManageAddrBookFrm::Refresh(const std::u16string& select, int index) {
  m_books = FindAddressBooks();
  m_list->clear();
  const bool none = m_books.empty();
  if (none) m_list->addItem(QString::fromLatin1(kNoBooks));
  // Worked out before the loop, where a matching name replaces it.
  int chosen = DeletedBookSuccessor(index, static_cast<int>(m_books.size()));
  for (size_t i = 0; i < m_books.size(); ++i) {
    m_list->addItem(Text(AddressBookName(m_books[i])));
    if (!select.empty() && AddressBookName(m_books[i]) == select) chosen = static_cast<int>(i);
  }
  if (!none) m_list->setCurrentRow(chosen);
  m_list->setEnabled(!none);
  m_edit->setEnabled(!none);
  m_delete->setEnabled(!none);
}

// Gives an empty path when no row is current. The notice shown for an empty list has no
// counterpart in m_books, so it gives an empty path too.
fs::path TManageAddrBookFrm::SelectedBook() const {
  const int row = m_list->currentRow();
  return row >= 0 && static_cast<size_t>(row) < m_books.size() ? m_books[static_cast<size_t>(row)] : fs::path();
}

void TManageAddrBookFrm::NewBook() {
  const fs::path folder = AddressBookFolder();
  platform::TSaveFileRequest request;
  request.title = "Create New Address Book";
  request.proposed = ProposedAddressBookPath(folder);
  request.types = {{"Plain text (*.txt)", ".txt"}};
  // Asks again until the chosen folder is right or the user cancels.
  for (;;) {
    const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
    if (!choice) return;
    fs::path path = choice->path;
    // FindAddressBooks looks for "*.txt", so a book with another extension would not appear in the
    // list.
    path.replace_extension(".txt");
    // Both sides are resolved first, so that links or dots in a path do not make the same folder
    // look different. Subfolders are refused as well.
    if (fs::weakly_canonical(path.parent_path()) != fs::weakly_canonical(folder)) {
      ShowInfoFmt(kWrongFolder, folder.string());
      continue;
    }
    // An empty book; one the user chose to overwrite is emptied.
    if (!WriteAddressBook(path, {})) return;
    Refresh(AddressBookName(path));
    return;
  }
}

void TManageAddrBookFrm::EditBook() {
  // A copy of the path, needed after the editor closes to select the same book again.
  const fs::path book = SelectedBook();
  if (book.empty()) return;
  (void)EditAddressBookFile(book);
  Refresh(AddressBookName(book));
}

void TManageAddrBookFrm::DeleteBook() {
  const fs::path book = SelectedBook();
  if (book.empty()) return;
  if (ShowMessageBox(kDeleteBookQuestion, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  // Read before Refresh, which clears the list and with it the current row.
  const int row = m_list->currentRow();
  // When the move fails the book is still found by the search, and the same row is selected again.
  if (!platform::MoveToTrash(book)) ShowErrorFmtW("Cannot delete \"%s\".", platform::Utf8ToUtf16(book.string()));
  Refresh({}, row);
}

void ShowAddressBooksManager() {
  TManageAddrBookFrm form;
  (void)ExecuteDialogForm(form);
}

// True when there are books already. After the manager was offered the result is false even if a
// book was created there, so the caller's action ends and has to be started again.
bool CheckAddressBooks() {
  if (!FindAddressBooks().empty()) return true;
  if (ShowMessageBox(kNoBooksQuestion, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes) ShowAddressBooksManager();
  return false;
}

// Does nothing when an entry of some book already holds this address, compared as a whole and
// without case. Otherwise it asks, lets the user complete the entry and choose a book, and adds it
// there.
void OfferToSaveEnvelopeAddress(const std::u16string& address) {
  for (const fs::path& book : FindAddressBooks()) {
    // A fresh list for each book, because ReadAddressBook appends and would otherwise normalise
    // the books together.
    TEnvAddressList entries;
    ReadAddressBook(book, entries);
    for (const TEnvAddress& entry : entries)
      if (platform::CompareTextNoCase(entry.address, address) == 0) return;
  }
  if (ShowOptionalMessageFmtW(OptionalMessages[kOptMsgSaveEnvelopeAddress].text, address, TMessageKind::Confirmation,
                              kOptMsgSaveEnvelopeAddress) != kResultYes)
    return;
  if (!CheckAddressBooks()) return;
  // The first line is proposed as the name: "Ann Lee\r\n5 Mill Road" gives "Ann Lee". An address
  // without a line break is used whole.
  TEnvAddress entry{address.substr(0, address.find(u'\r')), address};
  fs::path book;
  // The form fills in the book to save to; without one nothing is written.
  if (!EditAddressEntry(entry, &book) || book.empty()) return;
  TEnvAddressList entries;
  ReadAddressBook(book, entries);
  // Added behind the book's own entries, so that in a clash of names the new entry is the one
  // renamed.
  entries.push_back(std::move(entry));
  NormalizeAddressEntries(entries);
  (void)WriteAddressBook(book, entries);
}
