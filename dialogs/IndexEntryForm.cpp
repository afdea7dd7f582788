/*
 * Shows the index entry dialog and turns its widgets into the parts of an XE code and back.
 * InstallIndexEntryDialog registers a handler that runs the form inside a user prompt and passes
 * on the prompt's answer. The constructor splits the incoming code into the widgets, Parts
 * collects them again, and Finish closes the form with a marking answer once CheckIndexEntry has
 * no objection. The reference type and its field are kept in step both ways: choosing a radio
 * button moves the focus, and entering a field checks its button.
 */
#include "dialogs/IndexEntryForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "document/model/Bookmarks.h"
#include "document/model/Field.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kHelpTopic = 37650;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

void InstallIndexEntryDialog() {
  // The handler returns one of the kIndexEntry answers and changes code only when the answer is
  // not Cancel.
  SetIndexEntryDialog([](TDoc& doc, std::u16string& code, TIndexEntryMode mode) {
    platform::TPrompt prompt;
    prompt.kind = platform::TPromptKind::Dialog;
    prompt.caption = mode == TIndexEntryMode::Mark ? "Mark Index Entry" : "Modify Index Entry";
    // The position in this list is the choice number used below: 0 for Mark or OK, 1 for Cancel, 2
    // for Mark All. The Modify list has no third choice.
    prompt.choices = mode == TIndexEntryMode::Mark ? std::vector<std::string>{"Mark", "Cancel", "Mark All"}
                                                   : std::vector<std::string>{"OK", "Cancel"};
    prompt.value = platform::Utf16ToUtf8(code);
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
      // The form lives only inside this callback, so its result and its parts are copied into the
      // answer before it is destroyed.
      TXEForm form(doc, code, mode);
      const int result = form.exec();
      platform::TPromptAnswer shown;
      // A result other than the two marking answers counts as Cancel, which covers a form closed
      // without a button.
      shown.choice = result == kIndexEntryMarked ? 0 : result == kIndexEntryMarkAll ? 2 : 1;
      shown.value = platform::Utf16ToUtf8(BuildIndexEntryCode(form.Parts()));
      return shown;
    });
    // Leaving here before the assignment keeps the caller's code as it was.
    if (answer.choice == 1) return kIndexEntryCancelled;
    code = platform::Utf8ToUtf16(answer.value);
    return answer.choice == 0 ? kIndexEntryMarked : kIndexEntryMarkAll;
  });
}

TXEForm::TXEForm(TDoc& doc, const std::u16string& code, TIndexEntryMode mode) : TStdDlgForm(nullptr, 0), m_doc(doc) {
  setObjectName(Text("XEForm"));
  setWindowTitle(Text(mode == TIndexEntryMode::Mark ? "Mark Index Entry" : "Modify Index Entry"));
  // The mode's number is added to the base topic, which gives each mode its own help page.
  SetHelpContext(kHelpTopic + static_cast<int>(mode));
  setFixedSize(393, 371);
  const auto label = [this](const char* caption, int left, int top, int width, QWidget* buddy) {
    auto* shown = new QLabel(Text(caption), this);
    shown->setGeometry(left, top, width, 18);
    shown->setWordWrap(true);
    if (buddy != nullptr) shown->setBuddy(buddy);
    return shown;
  };
  m_entry = new QLineEdit(this);
  m_entry->setObjectName(Text("XEEdt"));
  m_entry->setGeometry(10, 28, 373, 22);
  label("Index &entry:", 10, 8, 200, m_entry);
  QLabel* note = label("Separate subentries with colons. For example, \"mammals:bears\" or \"mammals:bears:brown bear\"",
                       10, 54, 373, nullptr);
  // The label helper makes every label 18 pixels high; this note wraps onto a second line and
  // needs 34.
  note->setGeometry(10, 54, 373, 34);
  m_identifier = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDown);
  m_identifier->setObjectName(Text("IDCmbBx"));
  m_identifier->setGeometry(10, 112, 373, 22);
  label("I&dentifier:", 10, 92, 200, m_identifier);

  auto* group = new QGroupBox(Text("Reference type:"), this);
  group->setGeometry(10, 144, 373, 128);
  m_currentPage = new QRadioButton(Text("Current &page"), group);
  m_currentPage->setObjectName(Text("Ref1Btn"));
  m_currentPage->setGeometry(10, 22, 200, 20);
  m_crossReferenceButton = new QRadioButton(Text("&Cross-reference:"), group);
  m_crossReferenceButton->setObjectName(Text("Ref2Btn"));
  m_crossReferenceButton->setGeometry(10, 48, 140, 20);
  m_crossReference = new QLineEdit(group);
  m_crossReference->setObjectName(Text("CrossRefEdt"));
  m_crossReference->setGeometry(150, 47, 213, 22);
  m_pageRange = new QRadioButton(Text("Page &range"), group);
  m_pageRange->setObjectName(Text("Ref3Btn"));
  m_pageRange->setGeometry(10, 76, 140, 20);
  m_bookmark = new platform::ui::TComboBox(group, platform::ui::TComboBox::TStyle::DropDown);
  m_bookmark->setObjectName(Text("BookmarkCmbBx"));
  m_bookmark->setGeometry(150, 98, 213, 22);
  auto* bookmarkLabel = new QLabel(Text("Book&mark:"), group);
  bookmarkLabel->setGeometry(80, 100, 70, 18);
  bookmarkLabel->setBuddy(m_bookmark);

  label("Format page number in", 10, 282, 200, nullptr);
  m_bold = new QCheckBox(Text("&bold"), this);
  m_bold->setObjectName(Text("BChkBx"));
  m_bold->setGeometry(20, 302, 100, 20);
  m_italic = new QCheckBox(Text("&italic"), this);
  m_italic->setObjectName(Text("IChkBx"));
  m_italic->setGeometry(130, 302, 100, 20);

  m_mark = new QPushButton(Text("Mark"), this);
  m_mark->setObjectName(Text("MarkBtn"));
  m_mark->setDefault(true);
  m_mark->setGeometry(113, 336, 85, 25);
  m_markAll = new QPushButton(Text("Mark &All"), this);
  m_markAll->setObjectName(Text("MarkAllBtn"));
  m_markAll->setGeometry(203, 336, 85, 25);
  auto* cancel = new QPushButton(Text("Cancel"), this);
  cancel->setObjectName(Text("CancelBtn"));
  cancel->setGeometry(293, 336, 85, 25);
  // Modify has a single accepting button. It is still m_mark, so it ends in Finish with
  // kIndexEntryMarked just as Mark does, and it takes over the place of the hidden Mark All
  // button.
  if (mode == TIndexEntryMode::Modify) {
    m_mark->setText(Text("OK"));
    m_mark->setGeometry(m_markAll->geometry());
    m_markAll->hide();
  }

  for (const std::u16string& identifier : IndexEntryIdentifiers(doc)) m_identifier->AddItem(platform::Utf16ToUtf8(identifier), 0);
  for (const std::u16string& name : AllBookmarkNames(doc)) m_bookmark->AddItem(platform::Utf16ToUtf8(name), 0);

  const TIndexEntryParts parts = IndexEntryPartsFromCode(code);
  m_entry->setText(Text(parts.entry));
  m_identifier->SetTextSilently(platform::Utf16ToUtf8(parts.identifier));
  m_crossReference->setText(Text(parts.crossReference));
  m_bookmark->SetTextSilently(platform::Utf16ToUtf8(parts.bookmark));
  m_bold->setChecked(parts.bold);
  m_italic->setChecked(parts.italic);
  // The type is set without moving the focus, because the form opens with the focus in the entry
  // text.
  Choose(parts.reference, false);

  // Entering a reference's field chooses its type; choosing a type moves into its field.
  m_crossReference->installEventFilter(this);
  // The focus is already in the box here, so only the button changes.
  m_bookmark->OnEnter = [this](platform::ui::TComboBox&) { Choose(TIndexReference::PageRange, false); };
  // The clicked signal comes from a user's choice and not from setChecked, so a button checked by
  // Choose does not call Choose again. The current page button has no field to move to and needs
  // no connection.
  connect(m_crossReferenceButton, &QRadioButton::clicked, this, [this] { Choose(TIndexReference::CrossReference, true); });
  connect(m_pageRange, &QRadioButton::clicked, this, [this] { Choose(TIndexReference::PageRange, true); });
  connect(m_mark, &QPushButton::clicked, this, [this] { Finish(kIndexEntryMarked); });
  connect(m_markAll, &QPushButton::clicked, this, [this] { Finish(kIndexEntryMarkAll); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kIndexEntryCancelled); });
  m_entry->setFocus();
}

QRadioButton& TXEForm::ReferenceButton(TIndexReference reference) const {
  switch (reference) {
    case TIndexReference::CrossReference: return *m_crossReferenceButton;
    case TIndexReference::PageRange: return *m_pageRange;
    case TIndexReference::CurrentPage: break;
  }
  return *m_currentPage;
}

// The event is only observed and then passed to the base class, so the edit still handles its
// focus as usual.
bool TXEForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_crossReference && event->type() == QEvent::FocusIn) Choose(TIndexReference::CrossReference, false);
  return TStdDlgForm::eventFilter(watched, event);
}

void TXEForm::Choose(TIndexReference reference, bool focusField) {
  // The three buttons share one parent, and Qt makes such radio buttons exclusive: checking one
  // clears the others.
  ReferenceButton(reference).setChecked(true);
  if (!focusField) return;
  if (reference == TIndexReference::CrossReference) m_crossReference->setFocus();
  if (reference == TIndexReference::PageRange) m_bookmark->setFocus();
}

// Every field is read, including those of reference types not chosen; the reference value tells
// BuildIndexEntryCode which of them to write. A cross-reference text typed before switching to
// "Page range" is therefore returned here but does not reach the code.
TIndexEntryParts TXEForm::Parts() const {
  TIndexEntryParts parts;
  parts.entry = m_entry->text().toStdU16String();
  parts.identifier = platform::Utf8ToUtf16(m_identifier->Text());
  parts.reference = m_crossReferenceButton->isChecked() ? TIndexReference::CrossReference
                    : m_pageRange->isChecked()          ? TIndexReference::PageRange
                                                        : TIndexReference::CurrentPage;
  parts.crossReference = m_crossReference->text().toStdU16String();
  parts.bookmark = platform::Utf8ToUtf16(m_bookmark->Text());
  parts.bold = m_bold->isChecked();
  parts.italic = m_italic->isChecked();
  return parts;
}

// A refused check leaves the form running, since done is called only for None. The parts are read
// once, so the check and the choice of the focused button rest on the same values.
void TXEForm::Finish(int answer) {
  const TIndexEntryParts parts = Parts();
  switch (CheckIndexEntry(m_doc, parts, answer == kIndexEntryMarkAll)) {
    case TIndexEntryField::None: done(answer); return;
    case TIndexEntryField::Entry: m_entry->setFocus(); return;
    case TIndexEntryField::CrossReference: m_crossReference->setFocus(); return;
    case TIndexEntryField::Bookmark: m_bookmark->setFocus(); return;
    // This is the answer when Mark All meets another type than the current page; the focus goes to
    // the button now checked, the one that stands in the way.
    case TIndexEntryField::ReferenceType: ReferenceButton(parts.reference).setFocus(); return;
  }
}
