/*
 * Lets the user pick one of the open documents through the prompt seam. The model filters the
 * documents and holds the chosen index; the prompt carries the captions and that index as text,
 * and the form, when it is run, moves the index in the same model. The answer's text is then
 * applied to the model again, so an index from the form and one from a script end in the same
 * lookup.
 */
#include "dialogs/DocListForm.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "base/ScreenMeasures.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kListMargins = 24;
constexpr int kLeastListWidth = 300;
constexpr int kMostVisibleItems = 15;

class TDocListForm : public TStdDlgForm {
 public:
  TDocListForm(TDocListModel& model, const std::string& caption, int32_t helpTopic)
      : TStdDlgForm(nullptr, TDlgButtons::kOkCancel), m_model(model) {
    setWindowTitle(QString::fromStdString(caption));
    SetHelpContext(helpTopic);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstBx"));
    m_list->setTextElideMode(Qt::ElideRight);
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (const TDocListEntry& entry : m_model.Entries()) {
      const QString text = QString::fromStdU16String(entry.caption);
      m_list->addItem(text);
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->availableSize() : QSize(ScreenWidth, ScreenHeight);
    // An empty list has a row hint of -1, so the font's height is the floor here.
    const int itemHeight = std::max(metrics.height(), m_list->sizeHintForRow(0));
    // The model sizes only the rows; the frame's top and bottom edges are added so that they do
    // not cut into the last one.
    m_list->setFixedSize(TDocListModel::ListWidth(widest, screenSize.width()),
                         m_model.ListHeight(itemHeight, screenSize.height()) + 2 * m_list->frameWidth());
    // Selected before the signal is connected, so showing the first choice does not write back to
    // the model.
    m_list->setCurrentRow(m_model.Chosen());
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_model.Choose(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ButtonClicked(TDlgButtonKind::Ok); });
    layout->addWidget(m_list);
    layout->addSpacing(DlgButtons()->ReservedHeight());
  }

 private:
  TDocListModel& m_model;
  QListWidget* m_list = nullptr;
};

}  // namespace

TDocListModel::TDocListModel(const std::vector<TDocListEntry>& openDocuments, const TDoc* leaveOut, const TDoc* active) {
  for (const TDocListEntry& entry : openDocuments) {
    if (entry.doc == nullptr || entry.doc == leaveOut) continue;
    // The size before the push is the entry's index in the filtered list: with A, B, C open, A
    // left out and C active, C gets 1.
    if (entry.doc == active) m_chosen = static_cast<int>(m_entries.size());
    m_entries.push_back(entry);
  }
  if (m_chosen < 0 && !m_entries.empty()) m_chosen = 0;
}

void TDocListModel::Choose(int index) {
  if (index >= 0 && index < static_cast<int>(m_entries.size())) m_chosen = index;
}

TDoc* TDocListModel::ChosenDocument() const {
  return m_chosen < 0 ? nullptr : m_entries[static_cast<size_t>(m_chosen)].doc;
}

int TDocListModel::ListWidth(int widestCaption, int screenWidth) {
  // The screen limit is applied last and wins even over the minimum: on a 1920 screen a caption of
  // 400 gives 424 if the scaled minimum is 300, and one of 2000 gives 1536.
  return std::min(std::max(widestCaption + kListMargins, ScaleToUIFont(kLeastListWidth)), screenWidth * 4 / 5);
}

int TDocListModel::ListHeight(int itemHeight, int screenHeight) const {
  // An empty list still counts as one row. Twenty items of 18 pixels count as 15 and give 270,
  // below the 720 that a 1080 screen allows.
  const int items = std::clamp(static_cast<int>(m_entries.size()), 1, kMostVisibleItems);
  return std::min(items * itemHeight, screenHeight * 2 / 3);
}

TDoc* ChooseOpenDocument(const std::string& caption, const std::vector<TDocListEntry>& openDocuments,
                         const TDoc* leaveOut, const TDoc* active, int32_t helpTopic) {
  TDocListModel model(openDocuments, leaveOut, active);
  if (model.Entries().empty()) return nullptr;
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  // The listed captions, one a line, and the chosen item's index.
  for (const TDocListEntry& entry : model.Entries()) {
    if (!prompt.text.empty()) prompt.text += '\n';
    prompt.text += QString::fromStdU16String(entry.caption).toStdString();
  }
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::to_string(model.Chosen());
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model, &caption, helpTopic] {
    TDocListForm form(model, caption, helpTopic);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : platform::kPromptEscape;
    result.value = std::to_string(model.Chosen());
    return result;
  });
  if (answer.choice != 0) return nullptr;
  // A scripted answer that names no listed item takes the one chosen first.
  const auto all = static_cast<int>(model.Entries().size());
  // Compared as text instead of parsed, so an empty, non-numeric or out-of-range value matches
  // nothing and cannot throw.
  for (int i = 0; i < all; ++i) {
    if (answer.value == std::to_string(i)) model.Choose(i);
  }
  return model.ChosenDocument();
}
