/*
 * Holds working copies of option values and the rules for changing them, with no widget involved.
 * A caller builds a model from the stored value, calls its setters as the user acts and reads the
 * result after OK; dropping the model drops the edit. The active document's zoom works
 * differently: its model passes accepted changes to a callback at once and keeps the opening state
 * so that Cancel can return to it. Rows and list codes outside their lists are ignored, while
 * percentages and font sizes are clamped into range.
 */
#include "dialogs/SmallOptionDialogsModel.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "formats/FormatTable.h"
#include "formats/SavingCommands.h"
#include "platform/Utf.h"

namespace {

constexpr std::array<std::string_view, kMessageButtonCount> kButtonNames{
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "No to All", "Yes to All", "Help"};
// Bit 7 marks a message that is no longer asked and the low seven bits hold its button number, so
// 0x81 means not asked, answered with button 1, "No".
constexpr uint8_t kAnswered = 0x80;

}  // namespace

TDocumentFormatsModel::TDocumentFormatsModel(TDefDocTemplates templates) : m_templates(std::move(templates)) {}

// Built once on first use and then shared. A row is an index into this list, so m_selected and the
// rows of the form's lists mean the same format only while both keep this order.
const std::vector<TDocFormat>& TDocumentFormatsModel::Formats() {
  static const std::vector<TDocFormat> kFormats = [] {
    std::vector<TDocFormat> formats;
    for (int code = 0; code < kFormatTableSize; ++code)
      if (IsSavableFormat(static_cast<TDocFormat>(code))) formats.push_back(static_cast<TDocFormat>(code));
    return formats;
  }();
  return kFormats;
}

void TDocumentFormatsModel::Select(int row) {
  if (row >= 0 && row < static_cast<int>(Formats().size())) m_selected = row;
}

TDocumentFormatsModel::TTemplateField TDocumentFormatsModel::TemplateOf(TDocFormat format) {
  switch (format) {
    case TDocFormat::WordBinary: return &TDefDocTemplates::templateDoc;
    case TDocFormat::Docx: return &TDefDocTemplates::templateDocx;
    case TDocFormat::Protected: return &TDefDocTemplates::templateCod;
    case TDocFormat::PlainText: return &TDefDocTemplates::templateTxt;
    // A format without a case of its own uses the RTF field, so changing its template changes the
    // one for RTF too.
    default: return &TDefDocTemplates::templateRtf;
  }
}

const std::string& TDocumentFormatsModel::Template() const {
  return m_templates.*TemplateOf(Formats()[static_cast<size_t>(m_selected)]);
}

void TDocumentFormatsModel::SetTemplate(std::string name) {
  m_templates.*TemplateOf(Formats()[static_cast<size_t>(m_selected)]) = std::move(name);
}

std::filesystem::path TDocumentFormatsModel::MissingTemplate(const std::filesystem::path& templatesFolder) const {
  const std::filesystem::path file = templatesFolder / std::filesystem::path(platform::Utf8ToUtf16(Template()));
  // With the error_code overload a failed lookup counts as a missing file instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) ? std::filesystem::path() : file;
}

TDocFormat TDocumentFormatsModel::DefaultFormat() const {
  // An unknown short name falls back to RTF, the same rule StoreDefDocTemplates applies, so the
  // dialog shows the format the program will use.
  const int32_t code = FormatCodeFromName(m_templates.defaultFormat);
  return code == kNoFormatCode ? TDocFormat::Rtf : static_cast<TDocFormat>(code);
}

void TDocumentFormatsModel::SetDefaultFormat(TDocFormat format) {
  if (!IsSavableFormat(format)) return;
  m_templates.defaultFormat = FormatShortNames[static_cast<size_t>(format)];
}

void StoreDefDocTemplates(const TDefDocTemplates& templates) {
  DefDocTemplates() = templates;
  const int32_t code = FormatCodeFromName(templates.defaultFormat);
  SavingOptions().defaultFormat = code == kNoFormatCode ? TDocFormat::Rtf : static_cast<TDocFormat>(code);
}

TFontSizesModel::TFontSizesModel(std::vector<int32_t> sizes)
    : m_sizes(sizes.empty() ? DefaultFontSizes() : std::move(sizes)) {
  // Add's binary search needs ascending order, and unique removes only neighbours, so the sort
  // comes first: {24, 20, 24} becomes {20, 24}.
  std::ranges::sort(m_sizes);
  m_sizes.erase(std::unique(m_sizes.begin(), m_sizes.end()), m_sizes.end());
  m_selected = m_sizes.empty() ? -1 : 0;
}

void TFontSizesModel::Select(int index) {
  if (index >= 0 && index < static_cast<int>(m_sizes.size())) m_selected = index;
}

void TFontSizesModel::Add(int32_t tenthsOfPoint) {
  // Tenths of a point to half points: x / 5, to the nearest.
  const int32_t tenths = std::clamp(tenthsOfPoint, kMinFontSizeTenths, kMaxFontSizeTenths);
  // Adding 2 before the division rounds to the nearest: 102 gives 104 / 5 = 20 (10 pt), 103 gives
  // 105 / 5 = 21 (10.5 pt).
  const int32_t halfPoints = (tenths + 2) / 5;
  const auto place = std::ranges::lower_bound(m_sizes, halfPoints);
  // Taken before the insert, which invalidates the iterator. The index is right in both cases,
  // whether the size goes in here or was here already.
  const auto index = place - m_sizes.begin();
  if (place == m_sizes.end() || *place != halfPoints) m_sizes.insert(place, halfPoints);
  m_selected = static_cast<int>(index);
}

bool TFontSizesModel::RemoveSelected() {
  if (m_selected < 0 || m_sizes.size() <= 1) return false;
  m_sizes.erase(m_sizes.begin() + m_selected);
  // The next size slides into the freed place; after removing index 4 of five sizes there is none,
  // and the selection drops to 3.
  m_selected = std::min(m_selected, static_cast<int>(m_sizes.size()) - 1);
  return true;
}

void TFontSizesModel::RestoreDefault() {
  m_sizes = DefaultFontSizes();
  m_selected = 0;
}

const std::array<int, kOptionalMessageCount - 1>& OptionalMessageOrder() {
  static constexpr std::array<int, kOptionalMessageCount - 1> kOrder{
      0,  45, 3,  4,  1,  2,  44, 20, 19, 18, 13, 5,  11, 42, 26, 31, 38, 12, 29, 6,  7,  27, 17,
      14, 30, 10, 23, 24, 25, 32, 33, 34, 39, 40, 41, 21, 22, 9,  16, 15, 37, 35, 28, 36, 43};
  return kOrder;
}

std::string OptionalMessageListText(int id) {
  if (id < 0 || id >= kOptionalMessageCount) return {};
  std::string text = OptionalMessages[static_cast<size_t>(id)].text;
  // A CR LF pair becomes two blanks. Below, indexed placeholders are covered too: "%0:s" becomes
  // "###" and "%1:d" becomes "#".
  std::ranges::replace(text, '\r', ' ');
  std::ranges::replace(text, '\n', ' ');
  static const std::regex kString("%(\\d+:)?s");
  static const std::regex kNumber("%(\\d+:)?d");
  text = std::regex_replace(text, kString, "###");
  return std::regex_replace(text, kNumber, "#");
}

std::string_view MessageButtonName(int button) {
  return button >= 0 && button < kMessageButtonCount ? kButtonNames[static_cast<size_t>(button)] : std::string_view();
}

void TOptionalMessagesModel::SetAsked(int id, bool asked) {
  uint8_t& answer = m_answers[static_cast<size_t>(id)];
  if (asked) {
    // This forgets the remembered button as well, so unchecking again starts from button 0, "Yes",
    // if the message offers it, else from the first one offered.
    answer = 0;
    return;
  }
  const std::vector<int> buttons = AnswerButtons(id);
  const int stored = answer & 0x7F;
  const bool allowed = std::ranges::find(buttons, stored) != buttons.end();
  // A stored button that is not on offer, Cancel included, gives way to the first one offered; a
  // message with none to offer gets OK.
  const int button = allowed ? stored : (buttons.empty() ? kButtonOk : buttons.front());
  answer = static_cast<uint8_t>(kAnswered | button);
}

std::vector<int> TOptionalMessagesModel::AnswerButtons(int id) const {
  std::vector<int> buttons;
  const uint16_t set = OptionalMessages[static_cast<size_t>(id)].buttons;
  // Bit n of the set stands for button n, so bits 0 and 1 together with Cancel's bit give {0, 1}.
  for (int button = 0; button < kMessageButtonCount; ++button)
    if (button != kButtonCancel && (set >> button & 1)) buttons.push_back(button);
  return buttons;
}

void TOptionalMessagesModel::SetAnswer(int id, int button) {
  const std::vector<int> buttons = AnswerButtons(id);
  if (std::ranges::find(buttons, button) == buttons.end()) return;
  m_answers[static_cast<size_t>(id)] = static_cast<uint8_t>(kAnswered | button);
}

// An encoding of 0 or more means fixed options, even one past the names, which is then shown as
// kShownEncodingForDialog. A line end of 7 is clamped to 3.
TPlainTextSettingsModel::TPlainTextSettingsModel(TPlainTextSettings settings)
    : m_always(settings.encoding >= 0),
      m_encoding(settings.encoding >= 0 && settings.encoding < static_cast<int32_t>(kPlainTextEncodingNames.size())
                     ? settings.encoding
                     : kShownEncodingForDialog),
      m_lineEnd(std::clamp(settings.lineEnd, 0, static_cast<int32_t>(kLineEndNames.size()) - 1)) {}

void TPlainTextSettingsModel::SetEncoding(int32_t encoding) {
  if (encoding >= 0 && encoding < static_cast<int32_t>(kPlainTextEncodingNames.size())) m_encoding = encoding;
}

void TPlainTextSettingsModel::SetLineEnd(int32_t lineEnd) {
  if (lineEnd >= 0 && lineEnd < static_cast<int32_t>(kLineEndNames.size())) m_lineEnd = lineEnd;
}

TPlainTextSettings TPlainTextSettingsModel::Result(const TPlainTextSettings& before) const {
  if (!m_always) return {-1, before.lineEnd};
  return {m_encoding, m_lineEnd};
}

void TDefaultZoomModel::SetPercent(int32_t percent) {
  // The lower bound of 10 keeps a typed percentage from reading as off (0) or as a fit (negative).
  m_value = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
}

void TDefaultZoomModel::SetChoice(int index) {
  if (index >= 0 && index < static_cast<int>(kZoomChoices.size())) m_value = kZoomChoices[static_cast<size_t>(index)];
}

int TDefaultZoomModel::Choice() const {
  const auto found = std::ranges::find(kZoomChoices, m_value);
  return found == kZoomChoices.end() ? -1 : static_cast<int>(found - kZoomChoices.begin());
}

TZoomModel::TZoomModel(TZoomState state, TViewMode view, std::function<void(const TZoomState&)> apply)
    : m_original(state), m_state(state), m_view(view), m_apply(std::move(apply)) {}

int TZoomModel::Choice() const {
  // Fits are listed as their negated mode number, so one search serves both kinds: a fixed 100
  // finds index 1, a fixed 90 finds nothing.
  const int32_t value = m_state.mode == TZoomMode::Fixed ? m_state.percent : -static_cast<int32_t>(m_state.mode);
  const auto found = std::ranges::find(kZoomChoices, value);
  return found == kZoomChoices.end() ? -1 : static_cast<int>(found - kZoomChoices.begin());
}

bool TZoomModel::ChoiceEnabled(int index) const {
  if (index < 0 || index >= static_cast<int>(kZoomChoices.size())) return false;
  // A percentage gives 0 here, which matches no fit below, so it stays enabled in the Draft views.
  const auto mode = static_cast<TZoomMode>(std::max(0, -kZoomChoices[static_cast<size_t>(index)]));
  if (m_view == TViewMode::PrintLayout) return true;
  if (mode == TZoomMode::PageWidth || mode == TZoomMode::WholePage || mode == TZoomMode::TwoPages) return false;
  return !(mode == TZoomMode::TextWidth && m_view == TViewMode::DraftWrapped);
}

void TZoomModel::SetPercent(int32_t percent) {
  m_state = {std::clamp(percent, kMinZoomPercent, kMaxZoomPercent), TZoomMode::Fixed};
  Apply();
}

void TZoomModel::SetChoice(int index) {
  if (!ChoiceEnabled(index)) return;
  const int32_t value = kZoomChoices[static_cast<size_t>(index)];
  // A fit changes the mode alone and keeps the last percentage in the state.
  if (value > 0) m_state = {value, TZoomMode::Fixed};
  else m_state.mode = static_cast<TZoomMode>(-value);
  Apply();
}

void TZoomModel::Restore() {
  m_state = m_original;
  Apply();
}

void TZoomModel::Apply() {
  if (m_apply) m_apply(m_state);
}
