/*
 * Shows the thesaurus window and passes typing, suggestion clicks and link clicks to a
 * TThesaurusModel. After each of these, Show copies the model's state back into the edit, the
 * list, the definitions box and the Insert button. The model thus owns the lookup word, and the
 * widgets merely mirror it. RunThesForm runs the window modally and returns the model's result,
 * and InstallThesaurusForm registers it with the thesaurus command.
 */
#include "dialogs/ThesForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "base/LangManager.h"
#include "base/ScreenMeasures.h"
#include "controls/HyperBox.h"
#include "dialogs/ThesaurusModel.h"
#include "proofing/ThesaurusDialog.h"

namespace {

constexpr int kHelpTopic = 228050;
// Design pixels, scaled to the interface font: the list's least width and the definitions' room.
constexpr int kLeftWidth = 190;
constexpr int kViewWidth = 340;
constexpr int kViewHeight = 216;
// The list widens for a longer phrase up to this share of the screen's width.
constexpr int kWidestListShare = 3;

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

// The window itself. The constructor lays out the widgets and connects them before the first Show,
// which needs them all to exist.
class TThesForm : public TStdDlgForm {
 public:
  TThesForm(const TThesData& data, const std::u16string& word, int languageId, QWidget* owner)
      : TStdDlgForm(owner), m_model(data, word) {
    setObjectName(QStringLiteral("ThesForm"));
    setWindowTitle(QStringLiteral("Thesaurus - %1").arg(QString::fromStdString(GetLanguageName(languageId))));
    SetHelpContext(kHelpTopic);
    auto* lookupLbl = new QLabel(QStringLiteral("&Look up:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("LookupEdt"));
    lookupLbl->setBuddy(m_edit);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LookupBx"));
    m_list->setMinimumWidth(ScaleToUIFont(kLeftWidth));
    auto* defLbl = new QLabel(QStringLiteral("Definitions:"), this);
    defLbl->setObjectName(QStringLiteral("DefLbl"));
    m_view = new THyperBox(this);
    m_view->setObjectName(QStringLiteral("DefBox"));
    m_view->setMinimumSize(ScaleToUIFont(kViewWidth), ScaleToUIFont(kViewHeight));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lookupLbl, 0, 0);
    grid->addWidget(m_edit, 1, 0);
    grid->addWidget(m_list, 2, 0);
    grid->addWidget(defLbl, 0, 1);
    // The box spans rows 1 and 2, beside both the edit and the list.
    grid->addWidget(m_view, 1, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    // Row 3 holds no widget; its height keeps the grid clear of the dialog buttons.
    grid->setRowMinimumHeight(3, DlgButtons()->ReservedHeight());
    DlgButtons()->Button(TDlgButtonKind::Ok)->setText(QStringLiteral("Insert"));
    DlgButtons()->Button(TDlgButtonKind::Cancel)->setText(QStringLiteral("Close"));

    // textEdited fires for the user's typing but not for setText. With textChanged, the setText in
    // Show would come back here as typing and clear the model's way back.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
      m_model.TypeLookupWord(text.toStdU16String());
      Show();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      m_model.ChooseSuggestion(static_cast<size_t>(m_list->row(item)));
      Show();
    });
    m_view->OnLinkClick = [this](const THyperBoxHLink& link, platform::TPoint, bool) {
      // The box is rebuilt under the click: leave its handler first.
      const uint32_t id = link.id;
      QMetaObject::invokeMethod(this, [this, id] {
        m_model.ClickLink(id);
        Show();
      }, Qt::QueuedConnection);
    };
    Show();
    m_edit->setFocus();
  }

  const TThesaurusModel& Model() const { return m_model; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    TStdDlgForm::resizeEvent(event);
    // A resize can arrive before the box is created. Once it exists, the text is flowed again for
    // the new size and the scroll position is not reset.
    if (m_view) ShowDefinitions(false);
  }

 private:
  void Show() {
    // While the user types, the edit already equals the model's word, and leaving it alone keeps
    // the cursor in place. Suggestions and links change the word in the model first, so then the
    // edit has to follow.
    const bool moved = m_edit->text().toStdU16String() != m_model.LookupWord();
    if (moved) m_edit->setText(ToQ(m_model.LookupWord()));
    m_list->clear();
    for (const std::u16string& suggestion : m_model.Suggestions()) m_list->addItem(ToQ(suggestion));
    // The placeholder is an ordinary row; disabling the list below keeps it from being clicked as
    // a suggestion.
    if (m_model.Suggestions().empty()) m_list->addItem(QStringLiteral("(No suggestions)"));
    FitListToPhrases();
    m_list->setEnabled(!m_model.Suggestions().empty());
    // Typing leaves moved false, so the last shown word is compared too; a new word starts its
    // definitions at the top.
    ShowDefinitions(moved || m_shownWord != m_model.LookupWord());
    m_shownWord = m_model.LookupWord();
    DlgButtons()->Button(TDlgButtonKind::Ok)->setEnabled(m_model.InsertEnabled());
  }

  // The list widens (and the dialog with it) so that its phrases show whole, not scrolled sideways.
  void FitListToPhrases() {
    const int frame = 2 * m_list->frameWidth();
    const int bar = m_list->verticalScrollBar()->sizeHint().width();
    const int widest = m_list->sizeHintForColumn(0) + frame + bar;
    const QScreen* screen = this->screen();
    // On a screen 1920 pixels wide the list grows to 640 at most. The scaled kLeftWidth is applied
    // last and wins if it is larger. Without a screen there is no upper limit.
    const int most = screen ? screen->availableGeometry().width() / kWidestListShare : widest;
    m_list->setMinimumWidth(std::max(ScaleToUIFont(kLeftWidth), std::min(widest, most)));
  }

  void ShowDefinitions(bool fromTop) {
    m_view->Text = m_model.DefinitionsText();
    const int32_t lineHeight = std::max(m_view->GetLineHeight(), 1);
    // With a height of 216 and lines of 16, (216 - 8) / 16 gives 13 lines. Both lower limits of 1
    // matter: the first prevents a division by zero, the second keeps a page from being empty in a
    // very low box.
    m_view->LinesPerPage = std::max((m_view->height() - 8) / lineHeight, 1);
    if (fromTop) m_view->SetFirstLine(0);
    m_view->Reflow();
    m_view->update();
  }

  TThesaurusModel m_model;
  QLineEdit* m_edit = nullptr;
  QListWidget* m_list = nullptr;
  THyperBox* m_view = nullptr;
  std::u16string m_shownWord;
};

}  // namespace

std::optional<std::u16string> RunThesForm(const TThesData& data, const std::u16string& word, int languageId,
                                          QWidget* owner) {
  // Without an owner the active window takes that part, as happens when the thesaurus command
  // opens the form.
  TThesForm form(data, word, languageId, owner ? owner : QApplication::activeWindow());
  if (form.exec() != kModalOk) return std::nullopt;
  return form.Model().Result();
}

void InstallThesaurusForm() {
  SetThesaurusForm([](const TThesData& data, const std::u16string& word, int languageId) {
    return RunThesForm(data, word, languageId);
  });
}
