#pragma once
// The rules of the smaller option dialogs apart from their widgets: document formats and
// templates, font sizes, optional messages, plain-text save settings, the default zoom and the
// zoom of the active document.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FontSizeList.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/DocView.h"
#include "document/model/DocumentFiles.h"

// ---- "Document Formats & Templates": the template of each savable format, by name relative to
// the templates folder, and the format of new documents.
class TDocumentFormatsModel {
 public:
  explicit TDocumentFormatsModel(TDefDocTemplates templates);
  const TDefDocTemplates& Templates() const { return m_templates; }
  // The savable formats in the order both lists show them.
  static const std::vector<TDocFormat>& Formats();
  int Selected() const { return m_selected; }
  void Select(int row);
  // The selected format's template name.
  const std::string& Template() const;
  void SetTemplate(std::string name);
  // The selected format's template file when the templates folder lacks it; empty when there.
  std::filesystem::path MissingTemplate(const std::filesystem::path& templatesFolder) const;
  TDocFormat DefaultFormat() const;
  void SetDefaultFormat(TDocFormat format);

 private:
  using TTemplateField = std::string TDefDocTemplates::*;
  // The record's field of the format's template.
  static TTemplateField TemplateOf(TDocFormat format);
  TDefDocTemplates m_templates;
  int m_selected = 0;
};
// Makes the record the program's: new documents take its format at once.
void StoreDefDocTemplates(const TDefDocTemplates& templates);

// ---- "Font Sizes": sizes in half points, smallest first.

class TFontSizesModel {
 public:
  // An empty list stands for the default sizes.
  explicit TFontSizesModel(std::vector<int32_t> sizes);

  const std::vector<int32_t>& Sizes() const { return m_sizes; }
  int Selected() const { return m_selected; }
  void Select(int index);
  // A size in tenths of a point (2.0 to 2000.0), rounded to the nearest half point; added in
  // order unless present, then selected.
  void Add(int32_t tenthsOfPoint);
  // Removes the selected size and selects the one at its place; false (and nothing removed) for
  // the last size, which the caller refuses with kMsgLastFontSize.
  [[nodiscard]] bool RemoveSelected();
  void RestoreDefault();
  bool IsDefault() const { return m_sizes == DefaultFontSizes(); }

 private:
  std::vector<int32_t> m_sizes;
  int m_selected = -1;
};
constexpr const char* kMsgLastFontSize = "Font sizes must include at least one item.";
constexpr int32_t kMinFontSizeTenths = 20;
constexpr int32_t kMaxFontSizeTenths = 20000;

// ---- "Optional Messages".
// The ids in the order the list shows them (all but the unused id 8).
const std::array<int, kOptionalMessageCount - 1>& OptionalMessageOrder();
// The message text as one list line: breaks made blanks, "%s" made "###" and "%d" made "#".
std::string OptionalMessageListText(int id);
// The button names the answer list offers.
std::string_view MessageButtonName(int button);

class TOptionalMessagesModel {
 public:
  explicit TOptionalMessagesModel(const std::array<uint8_t, kOptionalMessageCount>& answers) : m_answers(answers) {}

  const std::array<uint8_t, kOptionalMessageCount>& Answers() const { return m_answers; }
  // Checked: the message is asked.
  bool Asked(int id) const { return (m_answers[static_cast<size_t>(id)] & 0x80) == 0; }
  // Unchecking keeps the stored button when the message has it, else takes its first button
  // other than Cancel.
  void SetAsked(int id, bool asked);
  // The buttons the answer list offers for the message (no Cancel).
  std::vector<int> AnswerButtons(int id) const;
  // The remembered button of an unasked message.
  int Answer(int id) const { return m_answers[static_cast<size_t>(id)] & 0x7F; }
  void SetAnswer(int id, int button);

 private:
  std::array<uint8_t, kOptionalMessageCount> m_answers;
};

// ---- "Plain Text Files": encoding -1 shows the "File Conversion" dialog, else 0 to 11; line
// ends 0 to 3.
struct TPlainTextSettings {
  int32_t encoding = -1;
  int32_t lineEnd = 0;
};
constexpr std::array<const char*, 12> kPlainTextEncodingNames{
    "UTF-8 (without BOM)", "UTF-8 (with BOM)", "Unicode", "Unicode (Big-Endian)",
    "Windows-1250 (Central European)", "Windows-1251 (Cyrillic)", "Windows-1252 (Western European)",
    "Windows-1253 (Greek)", "Windows-1254 (Turkish)", "Windows-1255 (Hebrew)", "Windows-1256 (Arabic)",
    "Windows-1257 (Baltic)"};
constexpr std::array<const char*, 4> kLineEndNames{"CR / LF", "CR only", "LF only", "LF / CR"};
constexpr int32_t kShownEncodingForDialog = 1;  // "UTF-8 (with BOM)" while the dialog is asked for

class TPlainTextSettingsModel {
 public:
  explicit TPlainTextSettingsModel(TPlainTextSettings settings);
  bool AlwaysUseOptions() const { return m_always; }
  void SetAlwaysUseOptions(bool always) { m_always = always; }
  int32_t ShownEncoding() const { return m_encoding; }
  void SetEncoding(int32_t encoding);
  int32_t LineEnd() const { return m_lineEnd; }
  void SetLineEnd(int32_t lineEnd);
  // OK: the first choice stores -1 and keeps the line ends.
  TPlainTextSettings Result(const TPlainTextSettings& before) const;

 private:
  bool m_always = false;
  int32_t m_encoding = kShownEncodingForDialog;
  int32_t m_lineEnd = 0;
};

// ---- "Default Zoom": 0 off, 10 to 500 percent, -1 page width, -2 text width, -3 whole pages,
// -4 two pages.
constexpr int32_t kMinZoomPercent = 10;
constexpr int32_t kMaxZoomPercent = 500;
// The choices in order: 200 %, 100 %, 75 %, page width, text width, whole pages, two pages.
constexpr std::array<int32_t, 7> kZoomChoices{200, 100, 75, -1, -2, -3, -4};

class TDefaultZoomModel {
 public:
  explicit TDefaultZoomModel(int32_t value) : m_value(value) {}
  int32_t Value() const { return m_value; }
  bool On() const { return m_value != 0; }
  // Checking sets 100, unchecking 0.
  void SetOn(bool on) { m_value = on ? 100 : 0; }
  void SetPercent(int32_t percent);
  void SetChoice(int index);
  // The choice that matches the value, or -1.
  int Choice() const;
  // What the number field shows: the percentage, 100 for a fit value.
  int32_t ShownPercent() const { return m_value > 0 ? m_value : 100; }
  bool IsFit() const { return m_value < 0; }

 private:
  int32_t m_value;
};

// ---- "Zoom": the active document's zoom, applied at every change.
struct TZoomState {
  int32_t percent = 100;
  TZoomMode mode = TZoomMode::Fixed;
  bool operator==(const TZoomState&) const = default;
};

class TZoomModel {
 public:
  // apply: zooms the document (command 206100).
  TZoomModel(TZoomState state, TViewMode view, std::function<void(const TZoomState&)> apply);
  const TZoomState& State() const { return m_state; }
  // The choice (kZoomChoices) of the fit kind, or of the percentage without one; -1 for none.
  int Choice() const;
  // The Draft views cannot fit pages; the view wrapped to the window not the text width either.
  bool ChoiceEnabled(int index) const;
  void SetPercent(int32_t percent);
  void SetChoice(int index);
  // Cancel: the zoom of the opening comes back.
  void Restore();

 private:
  void Apply();
  TZoomState m_original;
  TZoomState m_state;
  TViewMode m_view;
  std::function<void(const TZoomState&)> m_apply;
};
