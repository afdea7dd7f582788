#pragma once
// Number entry fields. TValEdit holds an integer and shows it with implied decimal digits and a
// unit text (150 with two digits and " cm" shows "1.5 cm"), or as Roman numerals, letters or note
// symbols; it checks a range and never changes its value on text that does not read. TUpDownEdit
// adds arrow buttons beside it and stepping keys.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include "base/Forms.h"
#include "platform/ui/UpDown.h"


// The digits of an integer read from a decimal text with that many implied digits ("1.5" with
// two gives "150"); empty for a text without digits. Digits beyond the implied ones are cut.
std::u16string NormalizeDecimalText(std::u16string_view text, int digits);
// The text is the word "Auto", in any case.
bool IsAutoValue(std::u16string_view text);

// Numbering styles of a field.
constexpr int32_t kNumberDecimal = 0;
constexpr int32_t kNumberRomanUpper = 1;
constexpr int32_t kNumberRomanLower = 2;
constexpr int32_t kNumberLettersUpper = 3;
constexpr int32_t kNumberLettersLower = 4;
constexpr int32_t kNumberNoteSymbols = 9;
constexpr int32_t kNumberTwoDigits = 22;

class TValEdit : public QLineEdit, public TValueCheck {
 public:
  explicit TValEdit(QWidget* parent = nullptr);

  int32_t Max = 100;
  int32_t Min = 0;
  bool RangeCheck = true;
  bool ReactToChange = true;
  int32_t NumberStyle = kNumberDecimal;
  // Fired after the value or the blank state changed, by the user or by SetValue.
  std::function<void(TValEdit&)> OnValChange;
  // Reads a word of the dialog's own (such as "Auto") as a value; true when it took the text.
  std::function<bool(const std::u16string& text, int32_t& value)> OnParse;
  // Shows a value in a word of the dialog's own (such as "No limit"); true when it gave the text.
  std::function<bool(int32_t value, std::u16string& text)> OnFormat;

  int32_t Value() const { return m_value; }
  bool Blank() const { return m_blank; }
  int32_t SepDigits() const { return m_sepDigits; }
  void SetSepDigits(int32_t digits);
  const std::u16string& TailString() const { return m_tail; }
  void SetTailString(std::u16string_view tail);
  // The current measurement unit's abbreviation as the tail.
  void SetUnitTail();

  // Takes the value and shows it; a value outside the range (with RangeCheck) is ignored.
  void SetValue(int32_t value);
  int32_t GetTwips() const;
  void SetTwips(int32_t twips);
  // Blank shows nothing and has no value; not blank shows the value again.
  void SetBlank(bool blank);

  // The text reads as a value (within the range, with RangeCheck).
  bool IsValid() const;
  // IsValid; when false, CheckNumber first.
  bool Validate();
  // True when blank or valid; else CheckNumber and false.
  bool ValidateOrBlank();
  // Focuses the field and warns why its text is not valid.
  void CheckNumber();
  // Writes the value only when the text is valid.
  void GetValidValue(int32_t& value) const;

  // The value as the field shows it.
  std::u16string FormatValue(int32_t value) const;
  // The plain decimal digits the text reads as; empty when it reads as none.
  std::u16string GetNumberText() const;

  bool HasValidValue() const override { return IsValid(); }
  QSize sizeHint() const override;

 protected:
  // The text as read, converted; none when it does not convert.
  std::optional<int32_t> ReadText() const;
  // Shows the value, the text change not taken back as input.
  void Redisplay();

 private:
  void TextChanged();

  int32_t m_value = 0;
  bool m_blank = false;
  int32_t m_sepDigits = 2;
  std::u16string m_tail;
  std::u16string m_trimmedTail;
};

class TUpDownEdit : public TValEdit {
 public:
  explicit TUpDownEdit(QWidget* parent = nullptr);
  ~TUpDownEdit() override;

  int32_t Increment = 10;
  // Fired after every step.
  std::function<void(TUpDownEdit&)> OnStep;

  // Moves the value by the amount to the next multiple of it, within Min..Max.
  void Step(int32_t amount);
  // The arrow buttons beside the field, on the field's parent; made when the field is first
  // shown or placed (or when asked here).
  platform::ui::TUpDown* UpDown();
  void AttachUpDown();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceUpDown();

  QPointer<platform::ui::TUpDown> m_upDown;
};

// Adds the field to a row of a layout, keeping room beside it for its arrow buttons, which are
// no item of the layout.
void AddUpDownField(QBoxLayout& row, TUpDownEdit* field, int stretch = 0);
// Where a control placed by hand to the right of the field may start, clear of its arrows.
int BesideUpDown(const TUpDownEdit& field);
