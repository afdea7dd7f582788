/*
 * Edits numbers that are kept as integers but shown with implied decimals, a unit tail or a
 * numbering style. Reading goes from the text through GetNumberText, which reduces it to plain
 * digits, to ToInteger; writing goes from the value through FormatValue to Redisplay. With two
 * implied digits, 150 is shown as 1.5 and read back as 150. ReactToChange is off while the field
 * writes its own text, so that TextChanged skips those changes. TUpDownEdit adds stepping by keys
 * and by a button kept beside the field.
 */
#include "controls/ValidCmp.h"

#include <QKeyEvent>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/TextFormat.h"
#include "document/model/FieldCodes.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

constexpr int kDefaultWidth = 70;
constexpr char16_t kNoteSymbols[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
constexpr int kNoteSymbolFormat = 5;  // any format beyond the numbers is the symbols

std::u16string LocaleSeparator() { return platform::Utf8ToUtf16(platform::LocaleDecimalSeparator()); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The ordinary integer conversion: blanks before, an optional sign, digits and nothing else.
// The lowest 32-bit value is its failure mark, so it never converts.
std::optional<int32_t> ToInteger(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  std::string ascii;
  for (; i < text.size(); ++i) {
    // Refused before the cast, which could otherwise cut a wide character down to a digit: U+0131
    // would become 1.
    if (text[i] > 0x7F) return std::nullopt;
    ascii += static_cast<char>(text[i]);
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  if (first != last && *first == '+') ++first;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  if (value <= INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::u16string ToText(int64_t value) { return platform::Utf8ToUtf16(std::to_string(value)); }

std::u16string ToLower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

std::u16string ToUpper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

std::u16string Trimmed(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  size_t first = 0;
  size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::u16string(text.substr(first, last - first));
}

// A repeated symbol (or letter) as its value: position + (length - 1) x count; 0 when the text is
// not one symbol repeated.
int RepeatedSymbolValue(std::u16string_view text, std::u16string_view symbols) {
  if (text.empty()) return 0;
  const size_t position = symbols.find(text[0]);
  if (position == std::u16string_view::npos) return 0;
  if (std::any_of(text.begin(), text.end(), [&](char16_t c) { return c != text[0]; })) return 0;
  // With four symbols, two asterisks give 0 + 1 + 1 x 4 = 5; in the alphabet, CC gives 2 + 1 + 26
  // = 29.
  return static_cast<int>(position + 1 + (text.size() - 1) * symbols.size());
}

}  // namespace

std::u16string NormalizeDecimalText(std::u16string_view text, int digits) {
  if (std::none_of(text.begin(), text.end(), IsDigit)) return {};
  std::u16string result(text);
  if (digits <= 0) return result;
  // The locale's separator, else a comma, else a point.
  size_t separator = std::u16string::npos;
  size_t separatorLength = 0;
  for (const std::u16string& candidate : {LocaleSeparator(), std::u16string(u","), std::u16string(u".")}) {
    // An empty candidate would be found at position 0 and end the search.
    if (candidate.empty()) continue;
    separator = result.find(candidate);
    separatorLength = candidate.size();
    if (separator != std::u16string::npos) break;
  }
  // A whole number gains the implied digits: with two of them, 12 becomes 1200.
  if (separator == std::u16string::npos) return result + std::u16string(static_cast<size_t>(digits), u'0');
  if (separator == 0 || (separator == 1 && result[0] == u'-')) {
    result.insert(separator, 1, u'0');
    ++separator;
  }
  // With two digits, 1.5 is padded to 1.50 and 1.239 is cut to 1.23; without the separator they
  // read 150 and 123.
  result.resize(separator + separatorLength + static_cast<size_t>(digits), u'0');  // cut, not rounded
  result.erase(separator, separatorLength);
  return result;
}

bool IsAutoValue(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).compare(QStringLiteral("Auto"), Qt::CaseInsensitive) == 0;
}

TValEdit::TValEdit(QWidget* parent) : QLineEdit(parent) {
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  Redisplay();
}

void TValEdit::SetSepDigits(int32_t digits) {
  m_sepDigits = std::max(0, digits);
  Redisplay();
}

void TValEdit::SetTailString(std::u16string_view tail) {
  m_tail = tail;
  // Searching for the trimmed tail lets both 5cm and 5 cm be read when the tail is a blank and cm.
  m_trimmedTail = Trimmed(tail);
  Redisplay();
}

void TValEdit::SetUnitTail() { SetTailString(platform::Utf8ToUtf16(GetMeasureUnitName())); }

void TValEdit::SetValue(int32_t value) {
  // A value out of range is ignored, not clamped, and nothing is reported.
  if (RangeCheck && (value < Min || value > Max)) return;
  // Compares with the text and not with m_value, so setting the stored value again still replaces
  // unreadable text.
  if (!m_blank && ReadText() == value && IsValid()) return;
  m_value = value;
  m_blank = false;
  Redisplay();
  if (OnValChange) OnValChange(*this);
}

int32_t TValEdit::GetTwips() const { return UnitsToTwips(m_value); }

void TValEdit::SetTwips(int32_t twips) { SetValue(TwipsToUnits(twips)); }

void TValEdit::SetBlank(bool blank) {
  m_blank = blank;
  // clear() sends textChanged at once; unmuted, TextChanged would reset m_blank. m_value is kept,
  // so SetBlank(false) brings the old number back.
  const bool react = std::exchange(ReactToChange, false);
  if (blank) {
    clear();
  } else {
    Redisplay();
  }
  ReactToChange = react;
}

std::optional<int32_t> TValEdit::ReadText() const { return ToInteger(GetNumberText()); }

bool TValEdit::IsValid() const {
  const std::optional<int32_t> value = ReadText();
  return value && (!RangeCheck || (*value >= Min && *value <= Max));
}

bool TValEdit::Validate() {
  if (IsValid()) return true;
  CheckNumber();
  return false;
}

bool TValEdit::ValidateOrBlank() {
  if (m_blank || IsValid()) return true;
  CheckNumber();
  return false;
}

// Expects a field that has just failed IsValid: with RangeCheck on, it gives the range message for
// a readable number without comparing it again.
void TValEdit::CheckNumber() {
  setFocus();
  if (!ReadText()) {
    ShowWarning("The specified number is invalid.");
    return;
  }
  if (!RangeCheck) return;
  std::string text = "The number must be between %s and %s.";
  for (int32_t bound : {Min, Max}) {
    // Fills the first mark left, Min and then Max, in the field's own format: in decimal style
    // with two implied digits, 2200 reads 22 plus the tail.
    text.replace(text.find("%s"), 2, platform::Utf16ToUtf8(FormatValue(bound)));
  }
  ShowWarning(text);
}

void TValEdit::GetValidValue(int32_t& value) const {
  if (IsValid()) value = m_value;
}

std::u16string TValEdit::FormatValue(int32_t value) const {
  if (std::u16string word; OnFormat && OnFormat(value, word)) return word;
  switch (NumberStyle) {
    case kNumberDecimal: break;
    case kNumberNoteSymbols: return FormatNoteNumber(value, kNoteSymbolFormat);
    case kNumberRomanUpper: return platform::Utf8ToUtf16(IntToRoman(value));
    case kNumberRomanLower: return ToLower(platform::Utf8ToUtf16(IntToRoman(value)));
    case kNumberLettersUpper: return platform::Utf8ToUtf16(ListLetters(value));
    case kNumberLettersLower: return ToLower(platform::Utf8ToUtf16(ListLetters(value)));
    case kNumberTwoDigits: return (value >= 0 && value < 10 ? u"0" : u"") + ToText(value);
    default: return ToText(value);
  }
  std::u16string digits = ToText(std::abs(static_cast<int64_t>(value)));
  if (m_sepDigits > 0) {
    const auto implied = static_cast<size_t>(m_sepDigits);
    // Leaves at least one digit before the separator: with two implied digits, 5 becomes 005 and
    // then 0.05.
    if (digits.size() <= implied) digits.insert(0, implied + 1 - digits.size(), u'0');
    const std::u16string separator = LocaleSeparator();
    digits.insert(digits.size() - implied, separator);
    while (digits.back() == u'0') digits.pop_back();
    // The separator stops the loop above, so 1000 goes from 10.00 to 10. and then to 10, keeping
    // its own zero.
    if (digits.ends_with(separator)) digits.resize(digits.size() - separator.size());
  }
  return (value < 0 ? u"-" : u"") + digits + m_tail;
}

std::u16string TValEdit::GetNumberText() const {
  std::u16string value = text().toStdU16String();
  switch (NumberStyle) {
    case kNumberNoteSymbols: {
      const int n = RepeatedSymbolValue(value, std::u16string_view(kNoteSymbols, std::size(kNoteSymbols)));
      return n ? ToText(n) : std::u16string();
    }
    case kNumberRomanUpper:
    case kNumberRomanLower: {
      const int n = value.empty() ? -1 : RomanToInt(platform::Utf16ToUtf8(ToUpper(value)), -1);
      return n >= 0 ? ToText(n) : std::u16string();
    }
    case kNumberLettersUpper:
    case kNumberLettersLower: {
      // Mixed case fails: every letter must equal the first.
      const int n = std::max(RepeatedSymbolValue(value, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                             RepeatedSymbolValue(value, u"abcdefghijklmnopqrstuvwxyz"));
      return n ? ToText(n) : std::u16string();
    }
    default: break;
  }
  if (!m_trimmedTail.empty()) {
    // Has to precede the trimming below, which then removes the blank between number and unit.
    if (const size_t at = value.find(m_trimmedTail); at != std::u16string::npos) value.erase(at, m_trimmedTail.size());
  }
  while (!value.empty() && value.back() == u' ') value.pop_back();
  int32_t parsed = 0;
  // A number from OnParse already counts in implied digits, so it skips the decimal step: 150
  // stays 150.
  if (OnParse && OnParse(value, parsed)) return ToText(parsed);
  return NormalizeDecimalText(value, m_sepDigits);
}

QSize TValEdit::sizeHint() const { return {kDefaultWidth, QLineEdit::sizeHint().height()}; }

void TValEdit::Redisplay() {
  if (m_blank) return;
  const bool react = std::exchange(ReactToChange, false);
  setText(QString::fromStdU16String(FormatValue(m_value)));
  // Puts back the earlier setting instead of true, since Step may have muted the field already.
  ReactToChange = react;
}

void TValEdit::TextChanged() {
  if (!ReactToChange) return;
  const std::optional<int32_t> value = ReadText();
  // Unreadable or out-of-range text keeps the last good number, yet OnValChange still runs below,
  // so a handler has to ask IsValid.
  if (IsValid() && (*value != m_value || m_blank)) m_value = *value;
  m_blank = false;
  if (OnValChange) OnValChange(*this);
}

TUpDownEdit::TUpDownEdit(QWidget* parent) : TValEdit(parent) {}

// The button is a child of the field's parent, so Qt would not delete it with the field.
TUpDownEdit::~TUpDownEdit() { delete m_upDown; }

void TUpDownEdit::Step(int32_t amount) {
  if (amount == 0) return;
  const int64_t magnitude = std::abs(static_cast<int64_t>(amount));
  // The remainder takes the value's sign, so -123 steps up to -110.
  int64_t next = static_cast<int64_t>(Value()) + amount - Value() % magnitude;
  // Clamped even without RangeCheck. From 123, an amount of 10 leads to 130 and -10 to 110, if the
  // range allows.
  next = std::max<int64_t>(std::min<int64_t>(next, Max), Min);
  const bool plus = text().startsWith(u'+');
  // Muted so that putting the plus back is not reported as a second change; SetValue makes its own
  // report.
  const bool react = std::exchange(ReactToChange, false);
  SetValue(static_cast<int32_t>(next));
  if (plus && !text().startsWith(u'+')) setText(u'+' + text());
  ReactToChange = react;
  if (OnStep) OnStep(*this);
}

platform::ui::TUpDown* TUpDownEdit::UpDown() {
  AttachUpDown();
  return m_upDown;
}

void TUpDownEdit::AttachUpDown() {
  if (m_upDown || !parentWidget()) return;
  // A sibling, because it lies outside the field's rectangle, where a child would be clipped.
  m_upDown = new platform::ui::TUpDown(parentWidget());
  m_upDown->OnClick = [this](platform::ui::TUpDown&, platform::ui::TUpDownButton button) {
    Step(button == platform::ui::TUpDownButton::Up ? Increment : -Increment);
  };
  PlaceUpDown();
}

void TUpDownEdit::PlaceUpDown() {
  if (!m_upDown) return;
  m_upDown->setGeometry(x() + width() + 1, y(), platform::ui::TUpDown::DefaultWidth(), height());
  m_upDown->setEnabled(isEnabled());
  // isVisibleTo ignores whether the parent itself is shown, so the state is right before the
  // window opens.
  m_upDown->setVisible(isVisibleTo(parentWidget()));
}

void TUpDownEdit::keyPressEvent(QKeyEvent* event) {
  int32_t whole = 1;
  // The page keys move by one whole unit, 100 with two implied digits. The limit keeps the product
  // within 32 bits.
  for (int32_t i = 0; i < SepDigits() && whole < 1000000000; ++i) whole *= 10;
  switch (event->key()) {
    case Qt::Key_PageUp: Step(whole); return;
    case Qt::Key_PageDown: Step(-whole); return;
    case Qt::Key_Up: Step(Increment); return;
    case Qt::Key_Down: Step(-Increment); return;
    default: TValEdit::keyPressEvent(event);
  }
}

void TUpDownEdit::showEvent(QShowEvent* event) {
  TValEdit::showEvent(event);
  AttachUpDown();
  PlaceUpDown();
}

void AddUpDownField(QBoxLayout& row, TUpDownEdit* field, int stretch) {
  row.addWidget(field, stretch);
  // The layout does not know of the button; this reserves its width and the one-pixel gap that
  // PlaceUpDown leaves.
  row.addSpacing(platform::ui::TUpDown::DefaultWidth() + 1);
}

int BesideUpDown(const TUpDownEdit& field) {
  return field.x() + field.width() + 1 + platform::ui::TUpDown::DefaultWidth() + 6;
}

bool TUpDownEdit::event(QEvent* event) {
  // The base goes first so that PlaceUpDown reads the new state; as a sibling, the button does not
  // follow the field by itself.
  const bool handled = TValEdit::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent: PlaceUpDown(); break;
    default: break;
  }
  return handled;
}
