#pragma once
// The rules of the "Page Settings" and "Line Numbers" dialogs apart from their widgets: one page
// settings record with its line numbering (fields of several sections that differ are unset:
// 0x80000000, 0x80 for bytes), the paper formats, orientation, the page clipboard of the run, and
// the checks on OK: margins that leave no text, and margins outside the default printer's
// printable area.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/model/Section.h"
#include "platform/PrinterMargins.h"

struct TPageSettingsRecord {
  TPageSettings page;
  TLineNumbering lineNumbering;
  bool operator==(const TPageSettingsRecord&) const = default;
};

// The number fields of the dialog, each bound to its record field.
enum class TPageField : uint8_t { Top, Bottom, Left, Right, Header, Footer, Width, Height };
constexpr int kPageFieldCount = 8;
// The check boxes: mirror margins, different odd and even, different first page, suppress endnotes.
enum class TPageCheck : uint8_t { Mirror, OddEven, FirstPage, SuppressEndnotes };
constexpr int kPageCheckCount = 4;

constexpr int32_t kMaxPageMeasure = 31680;
constexpr int32_t kMinPageSide = 1440;

// What OK finds.
enum class TPageCheckResult : uint8_t { Fine, NoTextRoom, OutsidePrintableArea };

class TPageSettingsModel {
 public:
  explicit TPageSettingsModel(const TPageSettingsRecord& record, bool hasHeadersOrFooters = false);

  const TPageSettingsRecord& Record() const { return m_record; }
  TPageSettingsRecord& Record() { return m_record; }

  // The field's value in twips; none when mixed.
  std::optional<int32_t> Field(TPageField field) const;
  void SetField(TPageField field, int32_t twips);
  uint8_t Check(TPageCheck check) const;
  void SetCheck(TPageCheck check, uint8_t value);
  // The check box offers the grey state: its field started mixed (or came so from a paste).
  bool CheckAllowsGrey(TPageCheck check) const { return m_greyAllowed[static_cast<size_t>(check)]; }

  // The left and right margin captions.
  const char* LeftCaption() const;
  const char* RightCaption() const;

  // The standard format rows offered (0..34); the row to select: -1 when width or height is
  // mixed, kCustomPaperSize when no standard format matches (the "custom" item at the end).
  int SelectedPaper() const;
  void ChoosePaper(int row);
  uint8_t Orientation() const { return m_record.page.orientation; }
  void SetOrientation(uint8_t orientation);

  // The page clipboard of the run (empty until Copy).
  void Copy() const;
  void Paste();
  static bool PasteEnabled();
  static void ClearPageClipboard();

  // OK's checks on the valid fields: margins that leave no text first, then the printer's.
  TPageCheckResult CheckOnOk(const platform::TPrinterMargins& minimum) const;
  // Raises each set margin (and the distances when headers or footers exist) to its minimum.
  void RaiseToMinimum(const platform::TPrinterMargins& minimum);

 private:
  int32_t* FieldOf(TPageField field);
  uint8_t* CheckOf(TPageCheck check);
  void RenewGreyStates();

  TPageSettingsRecord m_record;
  bool m_hasHeadersOrFooters;
  bool m_greyAllowed[kPageCheckCount] = {};
};

// The rules of "Line Numbers" over the four line-numbering values.
class TLineNumbersModel {
 public:
  explicit TLineNumbersModel(const TLineNumbering& numbering);

  const TLineNumbering& Numbering() const { return m_numbering; }
  // Checked, unchecked or grey (unset).
  uint8_t Enabled() const;
  bool GreyAllowed() const { return m_greyAllowed; }
  void SetEnabled(uint8_t value);
  bool FieldsEnabled() const { return Enabled() == 1; }
  // The fields' values; none when mixed.
  std::optional<int32_t> Start() const;
  std::optional<int32_t> Distance() const;
  int32_t CountBy() const;
  // The restart radio button to check; none when mixed.
  std::optional<uint8_t> Restart() const;
  void SetStart(int32_t start) { m_numbering.start = start; }
  void SetDistance(int32_t twips) { m_numbering.distance = twips; }
  void SetCountBy(int32_t countBy) { m_numbering.countBy = countBy; }
  void SetRestart(uint8_t restart) { m_numbering.restart = restart; }

 private:
  TLineNumbering m_numbering;
  bool m_greyAllowed;
};
