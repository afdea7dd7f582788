/*
 * Asks the user for the title and text of one address and, when the caller passes a book, for the
 * book it goes to. EditAddressEntry drives it: it writes the entry as a text record, gets another
 * record back as the answer, and reads that one into the caller's variables. Record and ReadRecord
 * must therefore agree on the format. Entries use CR LF line ends while the edit box works with
 * bare LF, so FromCrLf converts on the way in and ToCrLf on the way out.
 */
#include "dialogs/envelopes/AddressEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "dialogs/DialogPrompt.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBlankValueMessage = "This value cannot be blank.";
constexpr const char* kNoBooks = "(No Address Books available)";
constexpr const char* kExampleAddress = "Example:\nMr John Smith\n12 Main Street\nSpringfield, IL 62701\nUSA";


QString FromCrLf(std::u16string_view text) {
  QString result = QString::fromStdU16String(std::u16string(text));
  result.remove(QLatin1Char('\r'));
  return result;
}

std::u16string Caption(const TEnvAddress& entry) { return entry.name.empty() ? u"New Address" : u"Modify Address"; }

// The record of the prompt seam: title, book and address on three lines.
std::string Record(const TEnvAddress& entry, const fs::path& book) {
  std::string address = platform::Utf16ToUtf8(entry.address);
  // Keeps the address on one line of the record. The search resumes after the two characters just
  // written.
  for (size_t at = address.find("\r\n"); at != std::string::npos; at = address.find("\r\n", at + 2))
    address.replace(at, 2, "||");
  return platform::Utf16ToUtf8(entry.name) + "\n" + book.string() + "\n" + address;
}

// A record with fewer than two line breaks changes neither entry nor book. Everything after the
// second break is the address, so a last line of "Ann||12 Main Street" becomes an address of two
// lines.
void ReadRecord(const std::string& record, TEnvAddress& entry, fs::path& book) {
  const size_t first = record.find('\n');
  const size_t second = first == std::string::npos ? std::string::npos : record.find('\n', first + 1);
  if (second == std::string::npos) return;
  entry.name = platform::Utf8ToUtf16(record.substr(0, first));
  book = record.substr(first + 1, second - first - 1);
  std::string address = record.substr(second + 1);
  for (size_t at = address.find("||"); at != std::string::npos; at = address.find("||", at + 2)) address.replace(at, 2, "\r\n");
  entry.address = platform::Utf8ToUtf16(address);
}

}  // namespace

std::optional<TAddressField> BlankAddressField(const TEnvAddress& entry) {
  // The title is tested first, so with both fields blank it is the one that gets the focus.
  if (entry.name.empty()) return TAddressField::Title;
  if (entry.address.find_first_not_of(u"\r\n") == std::u16string::npos) return TAddressField::Address;
  return std::nullopt;
}

TEditAddrForm::TEditAddrForm(const TEnvAddress& entry, const std::optional<fs::path>& book)
    : TStdDlgForm(nullptr, TDlgButtons::kOkCancel) {
  setWindowTitle(QString::fromStdU16String(Caption(entry)));
  SetHelpContext(36500);
  auto* grid = new QGridLayout(this);
  auto* titleLabel = new QLabel(QStringLiteral("Address &Title"), this);
  grid->addWidget(titleLabel, 0, 0);
  m_title = new QLineEdit(QString::fromStdU16String(entry.name), this);
  titleLabel->setBuddy(m_title);
  m_title->setObjectName(QStringLiteral("TitleEdit"));
  m_title->setMaxLength(static_cast<int>(kMaxAddressNameLength));
  grid->addWidget(m_title, 1, 0);
  auto* addressLabel = new QLabel(QStringLiteral("&Address:"), this);
  grid->addWidget(addressLabel, 2, 0);
  m_address = new QPlainTextEdit(FromCrLf(entry.address), this);
  m_address->setObjectName(QStringLiteral("AddressMemo"));
  m_address->setMinimumSize(260, 110);
  addressLabel->setBuddy(m_address);
  grid->addWidget(m_address, 3, 0);
  auto* example = new QLabel(QString::fromLatin1(kExampleAddress), this);
  example->setEnabled(false);
  grid->addWidget(example, 3, 1, Qt::AlignTop);
  if (book) {
    // Set before FillBooks, which looks this book up in the list it builds.
    m_chosenBook = *book;
    auto* bookLabel = new QLabel(QStringLiteral("Address &Book:"), this);
    grid->addWidget(bookLabel, 4, 0);
    m_books = new QComboBox(this);
    m_books->setObjectName(QStringLiteral("BookCombo"));
    bookLabel->setBuddy(m_books);
    grid->addWidget(m_books, 5, 0);
    FillBooks();
    // Qt sends activated only for a choice by the user, so the clear and setCurrentIndex in
    // FillBooks do not change m_chosenBook through it. The bounds test keeps out the placeholder
    // item, which has no path.
    connect(m_books, &QComboBox::activated, this, [this](int index) {
      if (index >= 0 && static_cast<size_t>(index) < m_bookPaths.size()) m_chosenBook = m_bookPaths[static_cast<size_t>(index)];
    });
    // Books made meanwhile in another program show when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) FillBooks();
    });
  }
  grid->setRowMinimumHeight(6, DlgButtons()->ReservedHeight());
}

// Rebuilds the list and finds the earlier choice again by name, because its index may have moved:
// B is at index 1 in A, B but at 2 in A, AA, B. When the name is gone the first book is taken.
void TEditAddrForm::FillBooks() {
  m_bookPaths = FindAddressBooks();
  m_books->clear();
  const bool none = m_bookPaths.empty();
  if (none) m_books->addItem(QString::fromLatin1(kNoBooks));
  int chosen = 0;
  for (size_t i = 0; i < m_bookPaths.size(); ++i) {
    m_books->addItem(QString::fromStdU16String(AddressBookName(m_bookPaths[i])));
    if (AddressBookName(m_bookPaths[i]) == AddressBookName(m_chosenBook)) chosen = static_cast<int>(i);
  }
  m_books->setCurrentIndex(chosen);
  // With no books the earlier choice is kept, so it is selected again if that book reappears.
  if (!none) m_chosenBook = m_bookPaths[static_cast<size_t>(chosen)];
  m_books->setEnabled(!none);
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(!none);
}

TEnvAddress TEditAddrForm::Entry() const {
  return {m_title->text().toStdU16String(), WithoutEmptyAddressLines(ToCrLf(m_address->toPlainText()))};
}

fs::path TEditAddrForm::Book() const { return m_books ? m_chosenBook : fs::path(); }

bool TEditAddrForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (const std::optional<TAddressField> blank = BlankAddressField(Entry())) {
    // Set after the base class has handled the click, so that this 0 replaces the result of the
    // OK. The focus then shows which field the message means.
    setResult(0);
    ShowInfo(kBlankValueMessage);
    if (*blank == TAddressField::Title) m_title->setFocus();
    else m_address->setFocus();
  }
  return isButton;
}

bool EditAddressEntry(TEnvAddress& entry, fs::path* book) {
  const std::optional<std::string> answer =
      AskDialogRecord(platform::Utf16ToUtf8(Caption(entry)), Record(entry, book ? *book : fs::path()),
                      [&]() -> std::optional<std::string> {
                        TEditAddrForm form(entry, book ? std::optional<fs::path>(*book) : std::nullopt);
                        if (form.exec() != kModalOk) return std::nullopt;
                        return Record(form.Entry(), form.Book());
                      });
  if (!answer) return false;
  fs::path chosen;
  // Reached only with an answer, so after a cancel the caller's entry and book are as before.
  ReadRecord(*answer, entry, chosen);
  // Entry() has already done this for an answer from the form; a record from another source gets
  // it here.
  entry.address = WithoutEmptyAddressLines(entry.address);
  if (book) *book = chosen;
  return true;
}

// Existing CRs are dropped, so a CR LF in the text does not turn into CR CR LF.
std::u16string ToCrLf(const QString& text) {
  std::u16string result;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) result += u"\r\n";
    else if (c != QLatin1Char('\r')) result += static_cast<char16_t>(c.unicode());
  }
  return result;
}
