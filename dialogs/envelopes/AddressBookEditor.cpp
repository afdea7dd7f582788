/*
 * Lets the user edit one address book or pick entries from several. An entry point builds a model,
 * loads a book into it and runs the form on it. The form's handlers change the model and then call
 * Refresh, which rebuilds the widgets from it; selection changes in the list travel the other way
 * through ReadSelection. Edits stay in memory until OK, when DlgButtonClick writes the book in
 * editing mode; in choosing mode the entry point reads the selected entries from the model after
 * the form has closed.
 */
#include "dialogs/envelopes/AddressBookEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <set>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/AddressEntryForm.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "platform/LocaleServices.h"
#include "platform/OpenFileDialog.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the index of the text in OptionalMessages and as the number passed to
// ShowOptionalMessage, so the two stay in step.
constexpr int kOptMsgDeleteAddresses = 16;
constexpr int kHelpTopic = 36500;
constexpr const char* kNoOtherBook =
    "No other Corvanta Address Book is available. Note that you can only import addresses from proprietary Corvanta "
    "Address Books.";
constexpr const char* kMultipleHint =
    "Hold Ctrl then click addresses to make multiple selections. Press Ctrl+A to select all addresses.";

// Names are matched in lower case here because NormalizeAddressEntries keys them the same way.
std::u16string Lower(std::u16string_view text) { return platform::LowerCaseText(text); }

// A snapshot of the lower-cased names, taken before an entry is added, so that Normalize can tell
// which name is new.
std::vector<std::u16string> NamesOf(const TEnvAddressList& entries) {
  std::vector<std::u16string> names;
  for (const TEnvAddress& entry : entries) names.push_back(Lower(entry.name));
  return names;
}

QString Text(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

std::string EditorCaption(const TAddressBookEditorModel& model) {
  if (model.Mode() == TAddressBookEditorMode::Choose)
    return model.Several() ? "Choose Addresses" : "Choose Address From Address Book";
  const int32_t book = model.BookIndex();
  return FormatOneArgument("Edit Address Book - %s",
                           book < 0 ? std::string() : platform::Utf16ToUtf8(AddressBookName(model.Books()[static_cast<size_t>(book)])));
}

}  // namespace

// Set by the constructor of the manager window and cleared by its destructor; the editor's
// constructor reads it to decide whether to show its Manage button.
bool& AddressBooksManagerOpen() {
  static bool open = false;
  return open;
}

// ---- The model.

TAddressBookEditorModel::TAddressBookEditorModel(TAddressBookEditorMode mode, bool several, std::vector<fs::path> books)
    : m_mode(mode), m_several(several), m_books(std::move(books)) {}

void TAddressBookEditorModel::LoadBook(int32_t index, const std::u16string& lastChosen) {
  // ReadAddressBook appends to the list it is given, so the entries of the previous book have to
  // go first.
  m_entries.clear();
  // An index outside the list counts as no book: the index becomes -1 and the entries stay empty.
  m_bookIndex = index >= 0 && static_cast<size_t>(index) < m_books.size() ? index : -1;
  if (m_bookIndex >= 0) ReadAddressBook(m_books[static_cast<size_t>(m_bookIndex)], m_entries);
  // The selection holds one flag for each entry and has to be resized whenever the entries change.
  m_selected.assign(m_entries.size(), false);
  if (m_mode != TAddressBookEditorMode::Choose || m_entries.empty()) return;
  // The name has to match exactly, case included. When nothing matches, as after a switch of books
  // with no name given, the first entry is selected.
  const auto named = std::ranges::find_if(m_entries, [&](const TEnvAddress& e) { return e.name == lastChosen; });
  m_selected[named == m_entries.end() ? 0 : static_cast<size_t>(named - m_entries.begin())] = true;
}

// Replaces the whole selection; indices outside the list are ignored.
void TAddressBookEditorModel::Select(const std::vector<int32_t>& indices) {
  m_selected.assign(m_entries.size(), false);
  for (int32_t index : indices)
    if (index >= 0 && static_cast<size_t>(index) < m_entries.size()) m_selected[static_cast<size_t>(index)] = true;
}

std::vector<int32_t> TAddressBookEditorModel::SelectedIndices() const {
  std::vector<int32_t> indices;
  for (size_t i = 0; i < m_selected.size(); ++i)
    if (m_selected[i]) indices.push_back(static_cast<int32_t>(i));
  return indices;
}

std::string TAddressBookEditorModel::EmptyListText() const {
  if (!m_entries.empty()) return {};
  return m_books.empty() ? "(No Address Books available)" : "(No Addresses in this Address Book)";
}

std::u16string TAddressBookEditorModel::SelectedAddress() const {
  const std::vector<int32_t> selected = SelectedIndices();
  return selected.size() == 1 ? m_entries[static_cast<size_t>(selected.front())].address : std::u16string();
}

// Normalises the list after one entry was added at its end, then finds where sorting and renaming
// have put that entry. The older entries are already distinct and come first, so they keep their
// names, and a name missing from namesBefore must be the new one's. Adding "Ann" beside an "ann"
// with another address gives "Ann (2)", which is selected.
void TAddressBookEditorModel::Normalize(const std::u16string& selectName, const std::vector<std::u16string>& namesBefore) {
  NormalizeAddressEntries(m_entries);
  m_selected.assign(m_entries.size(), false);
  // The entry kept its name, or was renamed to one that was not there before.
  const std::set<std::u16string> before(namesBefore.begin(), namesBefore.end());
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (!before.contains(Lower(m_entries[i].name))) {
      m_selected[i] = true;
      return;
    }
  }
  // No new name means that the entry was dropped as a repeat of an existing one, which is selected
  // in its place.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (Lower(m_entries[i].name) == Lower(selectName)) {
      m_selected[i] = true;
      return;
    }
  }
}

void TAddressBookEditorModel::AddEntry(TEnvAddress entry) {
  // The names and the entry's own name are both copied before the move, since Normalize needs the
  // state from before the addition.
  const std::vector<std::u16string> before = NamesOf(m_entries);
  const std::u16string name = entry.name;
  m_entries.push_back(std::move(entry));
  Normalize(name, before);
}

void TAddressBookEditorModel::ModifySelected(TEnvAddress entry) {
  const std::vector<int32_t> selected = SelectedIndices();
  if (selected.size() != 1) return;
  // The old entry goes first. Were it still in the list, an entry whose name is unchanged would
  // clash with itself and be renamed "Ann (2)". AddEntry takes its snapshot after this, so even an
  // unchanged name counts as new and gets selected.
  m_entries.erase(m_entries.begin() + selected.front());
  AddEntry(std::move(entry));
}

void TAddressBookEditorModel::DeleteSelected() {
  const std::vector<int32_t> selected = SelectedIndices();
  if (selected.empty()) return;
  // Erasing from the back keeps the remaining, smaller indices valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_entries.erase(m_entries.begin() + *it);
  m_selected.assign(m_entries.size(), false);
  // The entry that moved up into the first gap is selected. Removing 1 and 3 of five entries
  // selects index 1, formerly 2; removing 3 and 4 leaves three entries, so the index is limited to
  // 2.
  if (!m_entries.empty()) m_selected[std::min(static_cast<size_t>(selected.front()), m_entries.size() - 1)] = true;
}

void TAddressBookEditorModel::AppendEntries(TEnvAddressList entries) {
  const std::vector<int32_t> selected = SelectedIndices();
  // Sorting moves the entries about, so the first selected one is remembered by name and looked up
  // afterwards. The imported entries are appended behind it, so a clash renames them and not the
  // selected one.
  const std::u16string keep = selected.empty() ? std::u16string() : m_entries[static_cast<size_t>(selected.front())].name;
  m_entries.insert(m_entries.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
  NormalizeAddressEntries(m_entries);
  m_selected.assign(m_entries.size(), false);
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].name == keep) m_selected[i] = true;
}

TEnvAddressList TAddressBookEditorModel::SelectedEntries() const {
  TEnvAddressList chosen;
  for (int32_t index : SelectedIndices()) chosen.push_back(m_entries[static_cast<size_t>(index)]);
  return chosen;
}

// ---- The form.

TEditAddrBookFrm::TEditAddrBookFrm(TAddressBookEditorModel& model, const fs::path& excluded)
    : TStdDlgForm(nullptr, TDlgButtons::kOkCancel), m_model(model), m_excluded(excluded) {
  SetHelpContext(kHelpTopic);
  const bool choose = m_model.Mode() == TAddressBookEditorMode::Choose;
  auto* grid = new QGridLayout(this);
  int row = 0;
  if (choose) {
    auto* label = new QLabel(QStringLiteral("Address &Book:"), this);
    // Exists in choosing mode alone and is null in editing mode; ManageBooks returns before using
    // it there.
    m_books = new QComboBox(this);
    m_books->setObjectName(QStringLiteral("BookCombo"));
    label->setBuddy(m_books);
    for (const fs::path& book : m_model.Books()) m_books->addItem(Text(AddressBookName(book)));
    m_books->setCurrentIndex(m_model.BookIndex());
    m_books->setEnabled(!m_model.Books().empty());
    // Qt emits activated for the user's choices and not for setCurrentIndex, so filling the box
    // from code does not reload a book.
    connect(m_books, &QComboBox::activated, this, [this](int index) {
      m_model.LoadBook(index);
      Refresh();
    });
    grid->addWidget(label, row++, 0);
    grid->addWidget(m_books, row++, 0);
  }
  grid->addWidget(new QLabel(QStringLiteral("Addresses:"), this), row++, 0);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("AddrList"));
  m_list->setMinimumSize(220, 200);
  m_list->setSelectionMode(m_model.Several() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { ReadSelection(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this, choose] {
    if (choose) ButtonClicked(TDlgButtonKind::Ok);
    else ModifyEntry();
  });
  // The list spans two grid rows. In editing mode the address box takes the first of them and the
  // buttons the second; in choosing mode the address box fills both. The address label sits one
  // row higher, beside "Addresses:".
  grid->addWidget(m_list, row, 0, 2, 1);
  auto* addressLabel = new QLabel(QStringLiteral("&Selected Address:"), this);
  m_address = new QPlainTextEdit(this);
  m_address->setObjectName(QStringLiteral("AddrMemo"));
  m_address->setReadOnly(true);
  addressLabel->setBuddy(m_address);
  grid->addWidget(addressLabel, row - 1, 1);
  grid->addWidget(m_address, row, 1, choose ? 2 : 1, 1);
  if (!choose) {
    auto* buttons = new QGridLayout();
    auto* add = new QPushButton(QStringLiteral("&New..."), this);
    m_modify = new QPushButton(QStringLiteral("&Modify..."), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_import = new QPushButton(QStringLiteral("Import Addresses"), this);
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(m_modify, 0, 1);
    buttons->addWidget(m_delete, 1, 0);
    buttons->addWidget(m_import, 1, 1);
    grid->addLayout(buttons, row + 1, 1);
    connect(add, &QPushButton::clicked, this, [this] { NewEntry(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { ModifyEntry(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteEntries(); });
    connect(m_import, &QPushButton::clicked, this, [this] { ShowImportMenu(); });
  }
  row += 2;
  if (m_model.Several()) {
    auto* hint = new QLabel(QString::fromLatin1(kMultipleHint), this);
    hint->setWordWrap(true);
    grid->addWidget(hint, row++, 0, 1, 2);
  }
  m_manage = new QPushButton(QStringLiteral("&Manage Address Books..."), this);
  // An editor started from the manager window must not open a second manager on top of it.
  m_manage->setVisible(!AddressBooksManagerOpen());
  connect(m_manage, &QPushButton::clicked, this, [this] { ManageBooks(); });
  grid->addWidget(m_manage, row++, 0, Qt::AlignLeft);
  grid->setRowMinimumHeight(row, DlgButtons()->ReservedHeight());
  // Has to come last, since it uses the list, the address box and the buttons created above.
  Refresh();
}

void TEditAddrBookFrm::Refresh() {
  // Clearing the list and selecting its items emit itemSelectionChanged. With the flag set
  // ReadSelection ignores these signals; otherwise it would overwrite the model's selection with
  // that of a half-built list.
  m_refreshing = true;
  setWindowTitle(QString::fromStdString(EditorCaption(m_model)));
  m_list->clear();
  const bool empty = m_model.Entries().empty();
  // This row is a notice and not an entry. The list is disabled while it shows, and ReadSelection
  // returns when the model has no entries, so the row cannot be taken for entry 0.
  if (empty) m_list->addItem(QString::fromStdString(m_model.EmptyListText()));
  for (const TEnvAddress& entry : m_model.Entries()) m_list->addItem(Text(entry.name));
  // Rows and entries share their indices because the items were added in the model's order.
  for (int32_t index : m_model.SelectedIndices()) m_list->item(index)->setSelected(true);
  if (const std::vector<int32_t> selected = m_model.SelectedIndices(); !selected.empty())
    m_list->scrollToItem(m_list->item(selected.front()));
  m_list->setEnabled(!empty);
  // The model separates lines by CR LF; the box gets the line feeds alone. It is read-only, so
  // nothing has to be converted back.
  m_address->setPlainText(Text(m_model.SelectedAddress()).remove(QLatin1Char('\r')));
  m_address->setEnabled(!empty);
  // The Modify and Delete buttons are null in choosing mode.
  if (m_modify) m_modify->setEnabled(!empty && m_model.CanModify());
  if (m_delete) m_delete->setEnabled(!empty && m_model.CanDelete());
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model.CanConfirm());
  m_refreshing = false;
}

// Carries the user's selection into the model and updates just what depends on it. A full Refresh
// would rebuild the list in the middle of the user's selecting. OK needs no update, since
// CanConfirm looks at the mode and the entries, not at the selection.
void TEditAddrBookFrm::ReadSelection() {
  if (m_refreshing || m_model.Entries().empty()) return;
  std::vector<int32_t> selected;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->isSelected()) selected.push_back(i);
  m_model.Select(selected);
  m_address->setPlainText(Text(m_model.SelectedAddress()).remove(QLatin1Char('\r')));
  if (m_modify) m_modify->setEnabled(m_model.CanModify());
  if (m_delete) m_delete->setEnabled(m_model.CanDelete());
}

void TEditAddrBookFrm::NewEntry() {
  TEnvAddress entry;
  if (!EditAddressEntry(entry, nullptr)) return;
  m_model.AddEntry(std::move(entry));
  Refresh();
}

void TEditAddrBookFrm::ModifyEntry() {
  // A click that extends the selection is no request to modify.
  if (QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  // Double clicks arrive here too, without the enabled state of the button to guard them. The test
  // also ensures that front() below has an entry to return.
  if (!m_model.CanModify()) return;
  // The entry form works on a copy, so cancelling it leaves the model as it was.
  TEnvAddress entry = m_model.SelectedEntries().front();
  if (!EditAddressEntry(entry, nullptr)) return;
  m_model.ModifySelected(std::move(entry));
  Refresh();
}

void TEditAddrBookFrm::DeleteEntries() {
  if (!m_model.CanDelete()) return;
  if (ShowOptionalMessage(OptionalMessages[kOptMsgDeleteAddresses].text, TMessageKind::Confirmation,
                          kOptMsgDeleteAddresses) != kResultYes)
    return;
  m_model.DeleteSelected();
  Refresh();
}

void TEditAddrBookFrm::ShowImportMenu() {
  QMenu menu(this);
  menu.addAction(QStringLiteral("From another &Corvanta Address Book..."), this, [this] { ImportFromBook(); });
  menu.addAction(QStringLiteral("From a CSV file..."), this, [this] { ImportFromCsv(); });
  menu.exec(m_import->mapToGlobal(QPoint(0, m_import->height())));
}

void TEditAddrBookFrm::ImportFromBook() {
  // The editor's own book is among those found, so there must be at least two for another to
  // exist.
  const int32_t index = m_model.BookIndex();
  if (index < 0) return;
  if (FindAddressBooks().size() < 2) {
    ShowInfo(kNoOtherBook);
    return;
  }
  TEnvAddressList chosen;
  // Runs a second editor in choosing mode on top of this one, with the book being edited left out
  // of its list.
  if (!ChooseAddressesFromBooks(m_model.Books()[static_cast<size_t>(index)], chosen, true)) return;
  m_model.AppendEntries(std::move(chosen));
  Refresh();
}

void TEditAddrBookFrm::ImportFromCsv() {
  platform::TOpenFileRequest request;
  request.title = "Open CSV File";
  request.types = {{"Comma Separated Values Files (*.csv)", "*.csv"}};
  const std::optional<platform::TOpenFileChoice> file = platform::AskOpenFileNames(request);
  if (!file || file->paths.empty()) return;
  std::optional<TEnvAddressList> imported = ImportAddressesFromCsv(file->paths.front());
  if (!imported) return;
  // Counted before the list is moved away, and so before normalising: entries then dropped as
  // repeats are included in the number reported.
  const int count = static_cast<int>(imported->size());
  m_model.AppendEntries(std::move(*imported));
  Refresh();
  ShowInfoFmtInt("Imported %d address(es).", count);
}

void TEditAddrBookFrm::ManageBooks() {
  ShowAddressBooksManager();
  // In editing mode the single book stays fixed and the entries may hold unsaved edits, so nothing
  // is reloaded.
  if (m_model.Mode() != TAddressBookEditorMode::Choose) return;
  // Books may have come or gone: offer them anew, keeping the one shown by name.
  const std::u16string shown = m_model.BookIndex() < 0 ? std::u16string()
                                                       : AddressBookName(m_model.Books()[static_cast<size_t>(m_model.BookIndex())]);
  std::vector<fs::path> books = FindAddressBooks();
  // The new search finds the excluded book again, so it has to be removed here as well.
  std::erase(books, m_excluded);
  TAddressBookEditorModel fresh(m_model.Mode(), m_model.Several(), std::move(books));
  // Falls back to the first book when the one shown before is gone, and to -1 when there are no
  // books.
  int32_t index = fresh.Books().empty() ? -1 : 0;
  for (size_t i = 0; i < fresh.Books().size(); ++i)
    if (AddressBookName(fresh.Books()[i]) == shown) index = static_cast<int32_t>(i);
  fresh.LoadBook(index);
  // The reference leads to the caller's model, so this assignment also changes what
  // ChooseAddressesFromBooks reads once the form closes.
  m_model = std::move(fresh);
  m_books->clear();
  for (const fs::path& book : m_model.Books()) m_books->addItem(Text(AddressBookName(book)));
  m_books->setCurrentIndex(m_model.BookIndex());
  Refresh();
}

bool TEditAddrBookFrm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the button first, so that the zero result set below after a failed
  // write is the one that stands.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok || m_model.Mode() != TAddressBookEditorMode::Edit) return isButton;
  // The edits stay in the editor when the book cannot be written.
  const int32_t index = m_model.BookIndex();
  if (index >= 0 && !WriteAddressBook(m_model.Books()[static_cast<size_t>(index)], m_model.Entries())) setResult(0);
  return isButton;
}

// ---- Entry points.

bool EditAddressBookFile(const fs::path& book) {
  // The form keeps a reference to the model, so the model is declared first and outlives it.
  TAddressBookEditorModel model(TAddressBookEditorMode::Edit, true, {book});
  model.LoadBook(0);
  TEditAddrBookFrm form(model, {});
  return ExecuteDialogForm(form);
}

bool ChooseAddressesFromBooks(const fs::path& excluded, TEnvAddressList& chosen, bool several) {
  std::vector<fs::path> books = FindAddressBooks();
  std::erase(books, excluded);
  // A reference to the program's remembered texts; the assignments after the form closes change
  // them in place.
  TEnvelopeTexts& remembered = EnvelopeTexts();
  int32_t start = books.empty() ? -1 : 0;
  // Has to run before the books are moved into the model. The remembered book is matched by its
  // displayed name; without a match the first book is shown.
  for (size_t i = 0; i < books.size(); ++i)
    if (AddressBookName(books[i]) == AddressBookName(remembered.lastAddressBook)) start = static_cast<int32_t>(i);
  TAddressBookEditorModel model(TAddressBookEditorMode::Choose, several, std::move(books));
  model.LoadBook(start, platform::Utf8ToUtf16(remembered.lastAddress));
  TEditAddrBookFrm form(model, excluded);
  if (!ExecuteDialogForm(form)) return false;
  chosen = model.SelectedEntries();
  // Reached after OK alone, so cancelling leaves both the caller's list and the remembered book as
  // they were.
  if (model.BookIndex() >= 0) remembered.lastAddressBook = model.Books()[static_cast<size_t>(model.BookIndex())];
  if (chosen.size() == 1) remembered.lastAddress = platform::Utf16ToUtf8(chosen.front().name);
  return true;
}
