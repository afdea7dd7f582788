/*
 * Shows a document's formatting report in a link box and carries out the links in it. Clicks, menu
 * commands and scope choices change the pane state or the document and then end in
 * RefreshFromDocument, which rebuilds m_report and hands its text to the box. Link numbers coming
 * back from the box are looked up in m_report, so text and report must come from the same build.
 * The choices in m_state outlive each rebuild.
 */
#include "panels/RevealPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "commands/ViewCommandHooks.h"
#include "controls/HyperBox.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "panels/HyperBoxMenu.h"
#include "platform/Utf.h"

namespace {

constexpr int kHeaderHeight = 22;
constexpr int kGap = 2;

}  // namespace

TRevealPanel::TRevealPanel(QWidget* container) : TBoardPage(container) {
  m_title = new QLabel(QStringLiteral("Reveal formatting"), this);
  m_title->setObjectName(QStringLiteral("TitleLbl"));
  m_scope = new QComboBox(this);
  m_scope->setObjectName(QStringLiteral("ScopeCmbBx"));
  m_comparing = new QLabel(QStringLiteral("Comparing formatting:"), this);
  QFont bold = m_comparing->font();
  bold.setBold(true);
  m_comparing->setFont(bold);
  m_comparing->hide();
  m_box = new THyperBox(this);
  m_box->setObjectName(QStringLiteral("ReportBox"));
  m_box->OnLinkClick = [this](const THyperBoxHLink& link, platform::TPoint, bool) {
    const bool ctrl = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    LinkClicked(link.id, link.secondId, link.hint, ctrl);
  };
  m_box->OnHotLinkChange = [this] {
    if (!m_doc) return;
    const THyperBoxHLink* hot = m_box->HotLink();
    // Passes -1 when the pointer has left all links, so the hover code hears about the end of a
    // hover as well as its start.
    HoverRevealLink(*m_doc, m_report, m_state, hot ? static_cast<int32_t>(hot->id) : -1, hot ? hot->secondId : 0);
  };
  m_box->OnLinkHint = [this](platform::ui::THintInfo& info, uint32_t id, uint32_t secondId) {
    if (m_doc) info.text = platform::Utf8ToUtf16(RevealLinkHint(*m_doc, m_report, static_cast<int32_t>(id), secondId));
  };
  m_box->OnMenuCommand = [this](int command) {
    // 0xFF sets the bits of all eight report categories; a command other than expand-all clears
    // them.
    m_state.options.expandedCategories = command == kHyperBoxExpandAll ? 0xFF : 0;
    RefreshFromDocument(m_doc);
  };
  AttachHyperBoxMenu(*m_box);
  OnDocumentChanged = [] {
    DocShell().UpdateUserInterfaceNow();
    ViewCommandHooks().FocusActiveDocumentWindow();
  };
  connect(m_scope, &QComboBox::activated, this, [this](int index) {
    // m_ready is false while the scope box is being refilled, and stays false when there is no
    // document, so a choice made then is ignored.
    if (!m_ready) return;
    m_state.options.wholeDocument = index == 1;
    RefreshFromDocument(m_doc);
  });
  Arrange();
}

TRevealPanel::~TRevealPanel() = default;

void TRevealPanel::Refresh(TDoc* active) {
  // Rebuilding during a hover's temporary view would replace the report that the hovered link
  // belongs to.
  if (active != nullptr && active->Navigation().show.state != 0) return;
  RefreshFromDocument(active);
}

void TRevealPanel::ApplyInterfaceStyle() {
  QFont bold = font();
  bold.setBold(true);
  m_title->setFont(font());
  m_comparing->setFont(bold);
  // Emptying the text makes the next RefreshFromDocument find a difference, so the box is laid out
  // again with the new font.
  m_box->Text.clear();
}

void TRevealPanel::Forget() {
  m_doc = nullptr;
  m_report = {};
  m_box->Text.clear();
  m_box->Reflow();
}

void TRevealPanel::RefreshFromDocument(TDoc* doc) {
  m_ready = false;
  m_doc = doc;
  if (!doc) {
    m_report = {};
    m_box->Text.clear();
    m_box->Reflow();
    return;
  }
  const bool comparing = doc->formattingComparison.state != TComparisonState::None;
  m_scope->clear();
  m_scope->addItem(HasSelection(*doc) ? QStringLiteral("of current selection") : QStringLiteral("at current cursor position"));
  m_scope->addItem(QStringLiteral("of whole document"));
  m_scope->setCurrentIndex(m_state.options.wholeDocument ? 1 : 0);
  m_scope->setVisible(!comparing);
  m_comparing->setVisible(comparing);
  // The report is replaced even when its text comes out the same, because its link objects must
  // match the document as it is now.
  m_report = BuildRevealText(*doc, m_state.options, Services);
  if (m_box->Text != m_report.text) {
    m_box->Text = m_report.text;
    m_box->Reflow();
    m_box->update();
  }
  m_ready = true;
}

void TRevealPanel::LinkClicked(uint32_t action, uint32_t object, const std::u16string& hint, bool ctrl) {
  if (!m_doc) return;
  const bool changed =
      RunRevealLink(*m_doc, m_report, m_state, static_cast<int32_t>(action), object, platform::Utf16ToUtf8(hint), ctrl);
  if (changed && OnDocumentChanged) OnDocumentChanged();
  // A selection made by a link changes the scope's words too.
  RefreshFromDocument(m_doc);
}

void TRevealPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void TRevealPanel::Arrange() {
  m_title->setGeometry(kGap, 0, width() - 2 * kGap, kHeaderHeight);
  m_scope->setGeometry(0, kHeaderHeight, width(), m_scope->sizeHint().height());
  m_comparing->setGeometry(kGap, kHeaderHeight, width() - 2 * kGap, m_scope->sizeHint().height());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a 24 pixel scope box
  // the rows 22 to 45 are taken and the report starts at 45 + 1 + 2 = 48.
  const int top = m_scope->geometry().bottom() + 1 + kGap;
  m_box->setGeometry(0, top, width(), std::max(0, height() - top));
  m_box->Reflow();
}
