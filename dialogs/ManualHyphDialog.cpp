/*
 * Asks where one word is to be hyphenated and returns the choice as a prompt answer. The installed
 * function builds a model from the question and runs a modal form over it. A click in the word box
 * goes from pixel to character boundary to the model, which clamps it, and the form then sets its
 * buttons from the model. Customizing gives the model new suggestions, and the chosen point moves
 * with them. Model and form live for one question, while the closing position outlasts them in a
 * static.
 */
#include "dialogs/ManualHyphDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "base/FontManager.h"
#include "base/ServiceBitmap.h"
#include "dialogs/CustomizeHyphForm.h"
#include "platform/LanguageNames.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"

namespace {

constexpr int kHelpTopic = 37520;
// Colours keep red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 blue.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;
constexpr int32_t kFrame = 4;  // two sunken steps and their inner gap
// The form ends with one of these codes; the installer turns 6 into choice 0, 7 into choice 1 and
// anything else into 2.
constexpr int kResultHyphenate = 6;
constexpr int kResultDontHyphenate = 7;
constexpr int kResultCancel = 2;

// The bottom-left corner the dialog had when it last closed, while the program runs.
std::optional<QPoint>& LastPlace() {
  static std::optional<QPoint> place;
  return place;
}

}  // namespace

TManualHyphModel::TManualHyphModel(const TManualHyphenationQuestion& question) : m_question(question) {
  // Passed by value: the setter gets a copy and moves it back into the member it came from,
  // choosing the first point by the same rule as after customizing.
  SetSuggestions(m_question.suggestions);
}

// With 2..5 allowed, boundary 0 gives 2 and boundary 9 gives 5. std::clamp needs a low bound not
// above the high one, so when Last() is below First() the upper bound is raised to First().
void TManualHyphModel::Choose(int32_t boundary) { m_position = std::clamp(boundary, First(), std::max(First(), Last())); }

void TManualHyphModel::SetSuggestions(std::vector<int32_t> suggestions) {
  m_question.suggestions = std::move(suggestions);
  // Starts from none and keeps the greatest allowed suggestion: of 2, 4 and 7 with 2..5 allowed, 4
  // is chosen. When none is allowed the point stays -1.
  m_position = -1;
  for (const int32_t point : m_question.suggestions)
    if (Allowed(point)) m_position = std::max(m_position, point);
}

std::u16string TManualHyphModel::AnswerValue() const {
  std::u16string value = Word();
  // Point 3 turns "hyphen" into "hyp-hen"; with -1 the word comes back unchanged. The upper check
  // matters because insert throws for a position past the end.
  if (m_position >= 0 && m_position <= static_cast<int32_t>(value.size())) value.insert(static_cast<size_t>(m_position), u"-");
  return value;
}

THyphenationBox::THyphenationBox(TManualHyphModel& model, QWidget* parent) : TCustomControl(parent), m_model(model) {
  setObjectName(QStringLiteral("HyphenationBox"));
  // Measured once, as the model's word stays the same while only its suggestions and chosen point
  // change.
  Measure();
}

platform::TCanvasFont THyphenationBox::Font() const {
  platform::TCanvasFont font;
  font.face.family = FontManager().FallbackFontName();
  // Points to pixels: at 96 dpi, 12 * 96 / 72 = 16.
  font.face.pixelSize = 12.0 * logicalDpiY() / 72.0;
  font.face.bold = true;
  font.color = kBlack;
  return font;
}

void THyphenationBox::Measure() {
  // Measured on the shared bitmap's canvas, as the box paints.
  platform::TCanvas& canvas = ServiceBitmap().DC();
  const platform::TCanvasStateScope scope(canvas);
  canvas.SetFont(Font());
  const std::u16string& word = m_model.Word();
  // Boundary 0 lies just inside the frame and boundary i after the first i characters, so a word
  // of five has six entries. Whole prefixes are measured rather than single characters added up,
  // to match the word drawn in one call.
  m_boundaries.assign(1, kFrame);
  for (size_t i = 1; i <= word.size(); ++i)
    m_boundaries.push_back(kFrame + canvas.TextExtent(std::u16string_view(word).substr(0, i)).width);
  m_textHeight = canvas.TextExtent(u"Wg").height;
  setFixedSize(m_boundaries.back() + kFrame, m_textHeight + 2 * kFrame);
}

int32_t THyphenationBox::BoundaryAt(int32_t x) const {
  int32_t best = 0;
  // The strict comparison leaves a tie with the left boundary: with boundaries at 4, 12 and 20, x
  // = 8 gives 0 and x = 9 gives 1. Clicks outside the word get its first or last boundary.
  for (size_t i = 1; i < m_boundaries.size(); ++i)
    if (std::abs(m_boundaries[i] - x) < std::abs(m_boundaries[static_cast<size_t>(best)] - x)) best = static_cast<int32_t>(i);
  return best;
}

void THyphenationBox::mousePressEvent(QMouseEvent* event) {
  m_model.Choose(BoundaryAt(static_cast<int32_t>(event->position().x())));
  InvalidateAll();
  if (OnChoose) OnChoose();
}

void THyphenationBox::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) {
  const int32_t w = width();
  const int32_t h = height();
  canvas.FillRect({0, 0, w, h}, kWhite);
  // Two sunken steps: dark above and left, light below and right.
  canvas.FrameRect({0, 0, w, h}, 0x808080);
  canvas.FrameRect({1, 1, w - 1, h - 1}, 0x404040);
  // Points are clamped to the table, so a limit or suggestion beyond the word is drawn at its edge
  // instead of indexing outside the vector. Measure leaves at least one entry in it.
  const auto x = [this](int32_t point) { return m_boundaries[static_cast<size_t>(std::clamp<int32_t>(point, 0, static_cast<int32_t>(m_boundaries.size()) - 1))]; };
  // The silver stops at the last forbidden boundary: with First() at 2 it ends at boundary 1, and
  // with Last() at 6 the right part begins at boundary 7.
  if (m_model.First() > 0) canvas.FillRect({2, 2, x(m_model.First() - 1) + 1, h - 2}, kSilver);
  if (m_model.Last() + 1 < static_cast<int32_t>(m_boundaries.size()))
    canvas.FillRect({x(m_model.Last() + 1), 2, w - 2, h - 2}, kSilver);
  for (const int32_t point : m_model.Suggestions()) canvas.FillRect({x(point), 2, x(point) + 1, h - 2}, kRed);
  canvas.SetFont(Font());
  canvas.SetTextBackground(false, kWhite);
  canvas.TextOut(kFrame, kFrame, m_model.Word());
  const int32_t chosen = m_model.Position();
  if (chosen < 0) return;
  // The chosen line is red on a suggestion and blue on a point of the user's own.
  const bool suggested = std::find(m_model.Suggestions().begin(), m_model.Suggestions().end(), chosen) != m_model.Suggestions().end();
  const int32_t cx = x(chosen);
  canvas.FillRect({cx, 2, cx + 1, h - 2}, suggested ? kRed : kBlue);
  canvas.SetPen({kBlue, 1, platform::TPenStyle::Solid});
  canvas.SetBrush({kBlue, platform::TBrushStyle::Solid});
  // Both triangles have their base just inside the two-pixel frame and point inwards along the
  // chosen line.
  const std::vector<platform::TPoint> top = {{cx - 3, 2}, {cx + 4, 2}, {cx, 6}};
  const std::vector<platform::TPoint> bottom = {{cx - 3, h - 3}, {cx + 4, h - 3}, {cx, h - 7}};
  canvas.Polygon(top, platform::TFillRule::Winding);
  canvas.Polygon(bottom, platform::TFillRule::Winding);
}

TManualHyphForm::TManualHyphForm(TManualHyphModel& model, int32_t language, QWidget* owner)
    : TFormEx(owner), m_model(model), m_language(language) {
  setObjectName(QStringLiteral("ManualHyphForm"));
  const std::string languageName = platform::LanguageDisplayName(language).value_or("");
  setWindowTitle(QString::fromStdString("Manual Hyphenation: " + languageName));
  SetHelpContext(kHelpTopic);
  auto* label = new QLabel(QStringLiteral("Click where you want to insert a hyphen:"), this);
  label->adjustSize();
  label->move(12, 10);
  m_box = new THyphenationBox(model, this);
  int width = std::max(label->width() + 24, m_box->width() + 24);
  // Centred under the label, never left of it.
  m_box->move(std::max(12, 12 + (label->width() - m_box->width()) / 2), 32);
  int top = m_box->geometry().bottom() + 8;
  if (!model.Suggestions().empty()) {
    auto* hint = new QLabel(QStringLiteral("The red lines show hyphenation suggested by Corvanta."), this);
    hint->adjustSize();
    hint->move(12, top);
    width = std::max(width, hint->width() + 24);
    top += hint->height() + 8;
  }
  const auto addButton = [this](const char* caption, int x, int y, int result) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setGeometry(x, y, 110, 25);
    // Result 0 marks a button that must not close the dialog; "Customize" gets its own handler
    // below.
    if (result != 0) connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
  };
  m_yes = addButton("&Hyphenate", 12, top, kResultHyphenate);
  m_no = addButton("Do&n't Hyphenate", 126, top, kResultDontHyphenate);
  QPushButton* customize = addButton("C&ustomize...", 12, top + 30, 0);
  addButton("Cancel", 126, top + 30, kResultCancel);
  connect(customize, &QPushButton::clicked, this, [this] { Customize(); });
  // The second button column ends at 126 + 110 = 236, so 250 keeps both columns inside however
  // short the word is.
  setFixedSize(std::max(width, 250), top + 64);
  m_box->OnChoose = [this] { ShowChoice(); };
  ShowChoice();
  // The height differs with and without the hint, so the bottom edge is what stays in place: a
  // stored corner at y = 500 and a height of 160 put the top at 340. The size must be fixed before
  // this.
  if (LastPlace()) move(LastPlace()->x(), LastPlace()->y() - height());
}

void TManualHyphForm::ShowChoice() {
  m_yes->setEnabled(m_model.HyphenateIsDefault());
  m_yes->setDefault(m_model.HyphenateIsDefault());
  m_no->setDefault(!m_model.HyphenateIsDefault());
}

void TManualHyphForm::Customize() {
  std::u16string marked = m_model.Word();
  std::vector<int32_t> points = m_model.Suggestions();
  // Hyphens go in from the right, so that one insertion does not shift the points still to come: 4
  // and then 2 in "abcdef" give "abcd-ef" and then "ab-cd-ef".
  std::sort(points.rbegin(), points.rend());
  for (const int32_t point : points)
    if (point > 0 && point < static_cast<int32_t>(marked.size())) marked.insert(static_cast<size_t>(point), u"-");
  if (!ShowCustomizeHyphenation(HyphManager().FindLanguageData(m_language), marked, this)) return;
  // The points are asked for anew after the change. This also replaces a point the user had
  // clicked with the last allowed suggestion.
  m_model.SetSuggestions(HyphManager().GetHyphenPositions(m_language, m_model.Word()));
  m_box->InvalidateAll();
  ShowChoice();
}

void InstallManualHyphenationDialog() {
  SetManualHyphenationWindow([](const TManualHyphenationQuestion& question) {
    TManualHyphModel model(question);
    TManualHyphForm form(model, question.language);
    const int result = form.exec();
    // Stored however the dialog was closed, and while the form still exists to be asked.
    LastPlace() = QPoint(form.x(), form.y() + form.height());
    platform::TPromptAnswer answer;
    answer.choice = result == kResultHyphenate ? 0 : result == kResultDontHyphenate ? 1 : 2;
    answer.value = platform::Utf16ToUtf8(model.AnswerValue());
    return answer;
  });
}
