/*
 * Runs the dialogs that set footnote and endnote options, insert a note and convert notes of one
 * kind to the other. The note form works on a model, and its settings reach the document only
 * after it has closed; conversion is the exception and acts on the document while the form is
 * still open. Edits go from a control to the model and back through Refresh, with a flag that
 * keeps the rewritten controls from reporting themselves as edits. Insert and Apply both leave
 * through Close, which holds the form open on an invalid start number.
 */
#include "dialogs/FootnoteDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "commands/FontDialogs.h"
#include "commands/NoteCommands.h"
#include "controls/ValidCmp.h"
#include "dialogs/InsertSymbolForm.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SectionOperations.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kFootnoteHelpTopic = 37600;
constexpr int kFontDialogHelpTopic = 37600;
constexpr uint32_t kNotesOffered = ApplyToBit(TApplyTo::WholeDocument) | ApplyToBit(TApplyTo::ThisSection) |
                                   ApplyToBit(TApplyTo::SelectedSections);

QString Text(const char* text) { return QString::fromUtf8(text); }

int32_t NumberStyleOf(uint8_t format) {
  switch (format) {
    case 1: return kNumberRomanUpper;
    case 2: return kNumberRomanLower;
    case 3: return kNumberLettersUpper;
    case 4: return kNumberLettersLower;
    case 9: return kNumberNoteSymbols;
    default: return kNumberDecimal;
  }
}

// A radio button whose double click is "&Insert" while that is enabled.
class TKindButton final : public QRadioButton {
 public:
  TKindButton(const QString& caption, QWidget* parent, std::function<void()> onDoubleClick)
      : QRadioButton(caption, parent), m_onDoubleClick(std::move(onDoubleClick)) {}

 protected:
  // The base class is not called. The button is already checked by then, as the first click of the
  // pair has gone through the usual press and release.
  void mouseDoubleClickEvent(QMouseEvent*) override { m_onDoubleClick(); }

 private:
  std::function<void()> m_onDoubleClick;
};

}  // namespace

// The model's values are copied back only when the form ends in Insert or Apply. In Section mode
// the caller's custom mark and symbol font are put back after the copy and applyTo is not touched,
// so only the note settings, the story and the other insert options come from the dialog.
TFootnoteDialogResult ShowFootnoteDialog(TDoc& doc, TNoteSettings& notes, TApplyTo& applyTo, TFootnoteDialogMode mode,
                                         TInsertNoteOptions& insert) {
  TFootnoteDialogSetup setup;
  setup.mode = mode;
  setup.inMainText = GetSelectionStory(doc) == static_cast<uint8_t>(TStory::Main);
  setup.hasFootnotes = !NotesOfStory(doc, TStory::Footnotes).empty();
  setup.hasEndnotes = !NotesOfStory(doc, TStory::Endnotes).empty();
  TFootnoteModel model(notes, insert, setup);
  TFootnoteFrm form(doc, model, SectionApplyToList(doc, kNotesOffered));
  form.exec();
  const TFootnoteDialogResult result = form.Result();
  if (result == TFootnoteDialogResult::Cancel) return result;
  notes = model.Notes();
  const std::u16string mark = insert.customMark;
  const std::u16string font = insert.symbolFont;
  insert = model.InsertOptions();
  insert.story = static_cast<uint8_t>(model.Kind());
  if (mode == TFootnoteDialogMode::Section) {
    insert.customMark = mark;
    insert.symbolFont = font;
    return result;
  }
  applyTo = form.ApplyTo();
  return result;
}

bool ShowConvertNotesDialog(TDoc& doc) {
  const std::vector<TField*> footnotes = NotesOfStory(doc, TStory::Footnotes);
  const std::vector<TField*> endnotes = NotesOfStory(doc, TStory::Endnotes);
  TConvertNotesModel model(!footnotes.empty(), !endnotes.empty());
  TConvertNotesForm form(model);
  if (form.exec() != kModalOk) return false;
  std::vector<TField*> notes;
  // Each test leaves out the one conversion that does not touch that kind, so a swap collects
  // both: with 3 footnotes and 2 endnotes it passes 5, footnotes first.
  if (model.Chosen() != TNoteConversion::EndnotesToFootnotes) notes = footnotes;
  if (model.Chosen() != TNoteConversion::FootnotesToEndnotes) notes.insert(notes.end(), endnotes.begin(), endnotes.end());
  if (notes.empty()) return false;
  return PerformOperation(doc, TOperationKind::ConvertNotes, TConvertNotesArgs{notes});
}

void RunNoteDialog(TDoc& doc, bool optionsOnly) {
  const TSection& section = doc.SectionOfPar(doc.caret.paragraph);
  TNoteSettings notes{section.footnotes, section.endnotes, doc.footnoteReferenceFormat, doc.endnoteReferenceFormat};
  TGeneralOptions& options = GeneralOptions();
  TInsertNoteOptions insert;
  // Any stored kind other than 2 is taken as 1, so an odd option value cannot pick another story.
  insert.story = static_cast<uint8_t>(options.noteKind == 2 ? 2 : 1);
  TApplyTo applyTo = TApplyTo::WholeDocument;
  const TFootnoteDialogResult result =
      ShowFootnoteDialog(doc, notes, applyTo,
                         optionsOnly ? TFootnoteDialogMode::OptionsOnly : TFootnoteDialogMode::Insert, insert);
  if (result == TFootnoteDialogResult::Cancel) return;
  options.noteKind = insert.story;
  (void)ApplySectionFormatting(doc, applyTo, nullptr, &notes, nullptr, nullptr, TSectionSettingsKind::NoteOptions);
  // The settings are already applied here, ahead of the new note; Apply stops at this point.
  if (result != TFootnoteDialogResult::Insert) return;
  (void)PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{&insert});
}

TFootnoteFrm::TFootnoteFrm(TDoc& doc, TFootnoteModel& model, TApplyToList applyTo)
    : m_doc(doc), m_model(model), m_applyTo(std::move(applyTo)) {
  setObjectName(Text("FootnoteFrm"));
  setWindowTitle(Text("Footnote & Endnote"));
  SetHelpContext(kFootnoteHelpTopic);
  const TFootnoteDialogMode mode = model.Setup().mode;
  auto* location = new QGroupBox(Text("Location"), this);
  location->setGeometry(8, 4, 300, 80);
  // m_insert is made further down, which works because the lambda reads it only at a double click.
  // In the modes that hide Insert the double click does nothing.
  const auto insertIfEnabled = [this] {
    if (m_insert->isVisible() && m_insert->isEnabled()) Close(TFootnoteDialogResult::Insert);
  };
  m_footnotes = new TKindButton(Text("&Footnotes:"), location, insertIfEnabled);
  m_footnotes->setObjectName(Text("FootRadBtn"));
  m_footnotes->setGeometry(10, 20, 100, 20);
  m_footLocation = new platform::ui::TComboBox(location, platform::ui::TComboBox::TStyle::DropDownList);
  m_footLocation->setObjectName(Text("FootLocatCmbBx"));
  m_footLocation->setGeometry(120, 18, 170, 22);
  m_footLocation->AddItem("Bottom of page", 1);
  m_footLocation->AddItem("Below text", 2);
  m_endnotes = new TKindButton(Text("&Endnotes:"), location, insertIfEnabled);
  m_endnotes->setObjectName(Text("EndRadBtn"));
  m_endnotes->setGeometry(10, 50, 100, 20);
  m_endLocation = new platform::ui::TComboBox(location, platform::ui::TComboBox::TStyle::DropDownList);
  m_endLocation->setObjectName(Text("EndLocatCmbBx"));
  m_endLocation->setGeometry(120, 48, 170, 22);
  m_endLocation->AddItem("End of section", 0);
  m_endLocation->AddItem("End of document", 3);

  auto* format = new QGroupBox(Text("Format"), this);
  int y = 20;
  // Places one labelled row and moves y on to the next, so a control set beside the row just made
  // uses y - 30. Buddying the label makes its shortcut key focus the control.
  const auto row = [&](const char* caption, QWidget* control, int width) {
    auto* label = new QLabel(Text(caption), format);
    label->setGeometry(10, y + 2, 100, 20);
    control->setGeometry(120, y, width, 22);
    label->setBuddy(control);
    y += 30;
    return label;
  };
  m_format = new platform::ui::TComboBox(format, platform::ui::TComboBox::TStyle::DropDownList);
  m_format->setObjectName(Text("NumFmtCmbBx"));
  for (uint8_t code : kNoteNumberFormats)
    m_format->AddItem(platform::Utf16ToUtf8(NoteFormatSample(code)), code);
  row("Number for&mat:", m_format, 170);
  m_mark = new QLineEdit(format);
  m_mark->setObjectName(Text("CustomMarkEdt"));
  QLabel* markLabel = row("&Custom mark:", m_mark, 80);
  markLabel->setObjectName(Text("CustomMarkLbl"));
  m_symbol = new QPushButton(Text("&Symbol..."), format);
  m_symbol->setObjectName(Text("SymbBtn"));
  m_symbol->setGeometry(210, y - 30, 80, 22);
  if (!model.CustomMarkShown()) {
    markLabel->hide();
    m_mark->hide();
    m_symbol->hide();
    y -= 30;
  }
  m_start = new TUpDownEdit(format);
  m_start->setObjectName(Text("StartAtUpDnEdt"));
  m_start->SetSepDigits(0);
  m_start->Min = 1;
  m_start->Max = kMaxNoteStart;
  m_start->Increment = 1;
  row("S&tart at:", m_start, 80);
  auto* font = new QPushButton(Text("F&ont..."), format);
  font->setObjectName(Text("FntBtn"));
  font->setGeometry(BesideUpDown(*m_start), y - 30, 72, 22);
  m_numbering = new platform::ui::TComboBox(format, platform::ui::TComboBox::TStyle::DropDownList);
  m_numbering->setObjectName(Text("NumberingCmbBx"));
  row("&Numbering:", m_numbering, 170);
  format->setGeometry(8, 90, 300, y);
  // The group starts at 90 and is y high, so adding 96 leaves y 6 below its bottom. With the mark
  // row hidden y is 110: the group ends at 200 and the next control starts at 206.
  y += 96;
  auto* applyLbl = new QLabel(Text("Appl&y changes to:"), this);
  m_applyBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_applyBox->setObjectName(Text("ApplyCmbBx"));
  FillApplyToBox(*m_applyBox, m_applyTo);
  applyLbl->setBuddy(m_applyBox);
  applyLbl->setGeometry(8, y + 2, 110, 20);
  m_applyBox->setGeometry(128, y, 180, 22);
  if (model.ApplyToShown()) y += 32;
  else {
    applyLbl->hide();
    m_applyBox->hide();
  }
  m_insert = new QPushButton(Text("&Insert"), this);
  m_insert->setObjectName(Text("InsBtn"));
  m_cancel = new QPushButton(Text("Cancel"), this);
  m_cancel->setObjectName(Text("CancelBtn"));
  m_apply = new QPushButton(Text(model.ApplyCaption()), this);
  m_apply->setObjectName(Text("ApplyBtn"));
  m_convert = new QPushButton(Text("Con&vert..."), this);
  m_convert->setObjectName(Text("ConvertBtn"));
  if (mode == TFootnoteDialogMode::Insert) {
    m_insert->setGeometry(8, y, 70, 24);
    m_cancel->setGeometry(84, y, 70, 24);
    m_apply->setGeometry(160, y, 70, 24);
    m_convert->setGeometry(236, y, 72, 24);
    m_insert->setDefault(true);
  } else if (mode == TFootnoteDialogMode::OptionsOnly) {
    m_insert->hide();
    m_apply->setGeometry(84, y, 70, 24);
    m_cancel->setGeometry(160, y, 70, 24);
    m_convert->setGeometry(236, y, 72, 24);
    setTabOrder(m_apply, m_cancel);
    m_apply->setDefault(true);
  } else {
    m_insert->hide();
    m_convert->hide();
    m_apply->setGeometry(60, y, 100, 24);
    m_cancel->setGeometry(168, y, 100, 24);
    m_apply->setDefault(true);
  }
  setFixedSize(316, y + 32);

  // Item objects carry the codes the model stores, not list positions. The guard skips calls made
  // while Refresh rewrites the boxes, and an index below zero means nothing is selected.
  m_footLocation->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetLocation(TNoteKindChoice::Footnote, static_cast<uint8_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  m_endLocation->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetLocation(TNoteKindChoice::Endnote, static_cast<uint8_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  m_format->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetNumberFormat(static_cast<uint8_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  m_numbering->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetRestart(static_cast<uint8_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  // Blank or invalid text is ignored while it is typed; Close validates it. Passing the box to
  // Refresh keeps its text from being rewritten under the user.
  m_start->OnValChange = [this](TValEdit& edit) {
    if (m_refreshing || edit.Blank() || !edit.IsValid()) return;
    (void)m_model.SetStart(edit.Value());
    Refresh(&edit);
  };
  // textEdited fires for typing but not for setText, so a mark put in by ChooseSymbol is not taken
  // for a typed one. Typing drops the symbol's font.
  connect(m_mark, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_mark->setFont(QFont());
    m_model.TypeMark(text.toStdU16String());
  });
  for (QRadioButton* button : {m_footnotes, m_endnotes})
    connect(button, &QRadioButton::clicked, this, [this] {
      m_model.SetKind(m_endnotes->isChecked() ? TNoteKindChoice::Endnote : TNoteKindChoice::Footnote);
      Refresh();
    });
  connect(m_symbol, &QPushButton::clicked, this, [this] { ChooseSymbol(); });
  connect(font, &QPushButton::clicked, this, [this] {
    (void)ShowFontDialog(m_model.CurrentReferenceFormat(), 0, kFontDialogHelpTopic);
  });
  connect(m_insert, &QPushButton::clicked, this, [this] { Close(TFootnoteDialogResult::Insert); });
  connect(m_apply, &QPushButton::clicked, this, [this] { Close(TFootnoteDialogResult::Apply); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_convert, &QPushButton::clicked, this, [this] { Convert(); });

  m_insert->setEnabled(m_model.InsertEnabled());
  m_mark->setEnabled(m_model.CustomMarkEnabled());
  m_symbol->setEnabled(m_model.CustomMarkEnabled());
  m_convert->setEnabled(m_model.ConvertEnabled());
  Refresh();
  QRadioButton* kind = m_model.Kind() == TNoteKindChoice::Footnote ? m_footnotes : m_endnotes;
  kind->setChecked(true);
  kind->setFocus();
}

TApplyTo TFootnoteFrm::ApplyTo() const {
  return ChosenApplyTo(*m_applyBox, m_applyTo);
}

// A start number that fails validation keeps the dialog open with no result recorded. The value is
// taken again on success, since the typing handler may have skipped it. Both outcomes end as
// kModalOk, and m_result tells Insert from Apply.
void TFootnoteFrm::Close(TFootnoteDialogResult result) {
  if (!m_start->Validate()) return;
  (void)m_model.SetStart(m_start->Value());
  m_result = result;
  done(kModalOk);
}

void TFootnoteFrm::ChooseSymbol() {
  TGeneralOptions& options = GeneralOptions();
  std::u16string font = platform::Utf8ToUtf16(options.customNoteMarkFont);
  // The :: reaches the global function that this method's name hides. The font goes in as the
  // remembered one and is read back as the chosen one; a code of 0 leaves the mark and the options
  // as they were.
  const int32_t code = ::ChooseSymbol(font, options.customNoteMarkChar, nullptr, TInsertSymbolMode::Chooser);
  if (code == 0) return;
  // Remembered at once, so the choice stays in the options even when the note dialog is then
  // cancelled.
  options.customNoteMarkChar = code;
  options.customNoteMarkFont = platform::Utf16ToUtf8(font);
  m_model.ChooseSymbolMark(static_cast<char32_t>(code), font);
  m_mark->setFont(QFont(QString::fromStdU16String(font)));
  m_mark->setText(QString::fromStdU16String(m_model.MarkText()));
}

// Conversion changes the document straight away and a later Cancel does not undo it, so the model
// is told and supplies the caption for that button.
void TFootnoteFrm::Convert() {
  if (!ShowConvertNotesDialog(m_doc)) return;
  m_model.Converted();
  m_cancel->setText(Text(m_model.CancelCaption()));
}

// Rewrites the controls from the model, leaving the start box alone when it is the sender.
// m_refreshing stays set until the end so that box handlers set off by these writes return at
// once.
void TFootnoteFrm::Refresh(const QWidget* sender) {
  m_refreshing = true;
  const bool footnote = m_model.Kind() == TNoteKindChoice::Footnote;
  // Each location box lists only two codes, so any other stored placement shows as the first: a
  // footnote value of 0 shows "Bottom of page".
  m_footLocation->SetItemIndexSilently(m_footLocation->IndexOfObject(m_model.Footnotes().placement == 2 ? 2 : 1));
  m_endLocation->SetItemIndexSilently(m_endLocation->IndexOfObject(m_model.Endnotes().placement == 3 ? 3 : 0));
  m_footLocation->setEnabled(footnote);
  m_endLocation->setEnabled(!footnote);
  const TNoteOptions& current = m_model.Current();
  m_format->SetItemIndexSilently(m_format->IndexOfObject(current.numberFormat));
  if (sender != m_start) {
    const int32_t style = NumberStyleOf(current.numberFormat);
    // Text written in the old style, such as iv, may not read in the new one, so it is cleared
    // before the style changes and SetValue writes the number afresh.
    if (style != m_start->NumberStyle) {
      m_start->clear();
      m_start->NumberStyle = style;
    }
    m_start->SetBlank(false);
    m_start->SetValue(current.startNumber);
  }
  // The list is refilled from the model each time, and the current restart is looked up only then,
  // since positions belong to the new list.
  m_numbering->Clear();
  for (const auto& [caption, restart] : m_model.RestartChoices()) m_numbering->AddItem(caption, restart);
  m_numbering->SetItemIndexSilently(m_numbering->IndexOfObject(current.restart));
  m_refreshing = false;
}

TConvertNotesForm::TConvertNotesForm(TConvertNotesModel& model) : m_model(model) {
  setObjectName(Text("ConvertNotesForm"));
  setWindowTitle(Text("Convert Notes"));
  setFixedSize(260, 110 + 34);
  const char* const captions[] = {"Convert all &footnotes to endnotes", "Convert all &endnotes to footnotes",
                                  "&Swap footnotes and endnotes"};
  const char* const names[] = {"F2ERadBtn", "E2FRadBtn", "SwapRadBtn"};
  // The index doubles as the TNoteConversion value, so captions and names have to stay in the
  // order of that enum, and m_choices may not be longer than they are.
  for (size_t i = 0; i < m_choices.size(); ++i) {
    const auto conversion = static_cast<TNoteConversion>(i);
    // Choosing before the Ok click matters, as ShowConvertNotesDialog reads the model once the
    // form closes.
    auto* button = new TKindButton(Text(captions[i]), this, [this, conversion] {
      m_model.Choose(conversion);
      ButtonClicked(TDlgButtonKind::Ok);
    });
    button->setObjectName(Text(names[i]));
    button->setGeometry(10, 10 + static_cast<int>(i) * 26, 240, 20);
    button->setEnabled(m_model.Enabled(conversion));
    button->setChecked(m_model.Chosen() == conversion && m_model.Enabled(conversion));
    connect(button, &QRadioButton::clicked, this, [this, conversion] { m_model.Choose(conversion); });
    m_choices[i] = button;
  }
}
