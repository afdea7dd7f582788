/*
 * Calculates the value of a typed expression and formats the result. The evaluator cuts the text
 * into ever smaller spans: Sum splits at plus and minus signs outside brackets, Product at
 * multiplication and division signs, Item takes off a "%" or a pair of brackets, and Number reads
 * what is left. The pieces of the first three go back through EvaluateExpression, which trims them
 * and starts again at Sum. Failures are thrown as TCalculationError and end in EvaluateSafely,
 * which puts them in the context. The same context gathers the currencies and decimals that
 * FormatCalculationResult uses afterwards.
 */
#include "proofing/ExpressionEvaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <vector>

#include "base/TextFormat.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

// Each bracket level and each trailing "%" is one more level of recursion: deeper nesting is
// refused long before the stack could run out.
constexpr int kMaxNestingDepth = 100;
constexpr size_t kMaxQuotedNumber = 64;
constexpr uint8_t kMiddleDot = 0xB7;

// Table order matters: "dollars" before "dollar", "euros" before "euro", "usd" and "eur" before
// the signs.
constexpr std::array<std::string_view, 10> kCurrencyWords = {
    "dollars", "dollar", "euros", "euro", "usd", "eur", "$", "\x80", "\xA3", "\xA5"};

// Position and length refer to the whole text, since the methods pass offsets into m_text and not
// substrings; length 0 marks a point.
struct TCalculationError {
  std::string message;
  int32_t position;
  int32_t length;
};

// A percentage keeps its plain number: "10%" is value 10 with percent set, so Sum can take it of
// the running total and EvaluateSafely can divide a lone one by 100.
struct TOperand {
  long double value = 0;
  bool empty = false;    // nothing but currency words
  bool percent = false;  // ended with "%"
};

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsSpace(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsLetter(uint8_t c) {
  // Bytes are read as Windows-1252, where 0xD7 and 0xF7 are the multiplication and division signs.
  // The currency signs lie below 0xC0 and are no letters, so "5$" is not split and reaches Number
  // whole.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool IsProductOperator(uint8_t c) { return c == '*' || c == '/' || c == ':' || c == kMiddleDot; }
bool Divides(uint8_t op) { return op == '/' || op == ':'; }
uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

std::string QuotedNumber(std::string_view text) {
  const bool cut = text.size() > kMaxQuotedNumber;
  std::string out = "invalid number \"" + platform::Utf16ToUtf8(platform::DecodeCodePage(text.substr(0, kMaxQuotedNumber), 1252));
  return out + (cut ? "...\"" : "\"");
}

// A decimal number with optional sign, fraction and exponent, and nothing else ("inf" and "nan"
// are not numbers here).
bool IsDecimalNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t exponentStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == s.size();
}

class TEvaluator {
 public:
  TEvaluator(std::string_view text, TEvaluationContext& context) : m_text(text), m_context(context) {}

  // The operand text[begin, end), trimmed of spaces.
  TOperand EvaluateExpression(int32_t begin, int32_t end, int depth) {
    while (begin < end && IsSpace(At(begin))) ++begin;
    while (end > begin && IsSpace(At(end - 1))) --end;
    // Reached by a missing operand as well: in "2+" the term after the sign is empty.
    if (begin == end) throw TCalculationError{"expression expected", end, 0};
    return Sum(begin, end, depth);
  }

 private:
  // Unsigned, because a signed char would turn bytes from 0x80 negative and fail the range tests.
  uint8_t At(int32_t i) const { return static_cast<uint8_t>(m_text[static_cast<size_t>(i)]); }

  // A sign right after the "e" of a digit's exponent and before its digits.
  bool IsExponentSign(int32_t i, int32_t begin, int32_t end) const {
    // In "2e-3" the sign has "2e" before it and a digit after it, so the text stays one number
    // instead of becoming a subtraction.
    return i - 2 >= begin && i + 1 < end && (At(i - 1) == 'e' || At(i - 1) == 'E') && IsDigit(At(i - 2)) &&
           IsDigit(At(i + 1));
  }

  static void CheckFinite(long double value, int32_t begin, int32_t end) {
    if (!std::isfinite(value)) throw TCalculationError{"overflow", begin, end - begin};
  }

  TOperand Sum(int32_t begin, int32_t end, int depth) {
    std::vector<int32_t> signs;
    // Signs inside brackets belong to the inner expression. An unmatched ")" takes the level below
    // 0, so in "1)+2" the plus does not split and Number refuses the whole text.
    int level = 0;
    for (int32_t i = begin; i < end; ++i) {
      const uint8_t c = At(i);
      if (c == '(') ++level;
      else if (c == ')') --level;
      else if (level == 0 && (c == '+' || c == '-') && !IsExponentSign(i, begin, end)) signs.push_back(i);
    }
    if (signs.empty()) return Product(begin, end, depth);

    uint8_t sign = '+';
    int32_t termStart = begin;
    size_t next = 0;
    // A leading sign belongs to the first term: "-5+3" starts with -5 and gives -2.
    if (signs.front() == begin) {
      sign = At(begin);
      termStart = begin + 1;
      next = 1;
    }
    TOperand result;
    bool first = true;
    bool allEmpty = true;
    auto addTerm = [&](int32_t termEnd) {
      const TOperand term = EvaluateExpression(termStart, termEnd, depth);
      allEmpty = allEmpty && term.empty;
      long double delta = term.empty ? 0 : term.value;
      if (first) {
        result.value = sign == '-' ? -delta : delta;
        result.percent = term.percent;
        first = false;
      } else {
        if (result.percent) result.value /= 100;  // a leading percentage stands for its fraction
        result.percent = false;
        // A later percentage is taken of the total so far: "200+10%" adds 20, and "100-10%-10%"
        // goes to 90 and then 81.
        if (term.percent) delta = result.value * delta / 100;
        result.value = sign == '-' ? result.value - delta : result.value + delta;
      }
      CheckFinite(result.value, begin, termEnd);
    };
    for (; next < signs.size(); ++next) {
      addTerm(signs[next]);
      sign = At(signs[next]);
      termStart = signs[next] + 1;
    }
    addTerm(end);
    result.empty = allEmpty;
    return result;
  }

  // Where an implied multiplication splits after position i (at level 0), or -1: the start of
  // the next factor.
  int32_t ImpliedSplit(int32_t i, int32_t end) const {
    if (i + 1 >= end) return -1;
    const uint8_t c = At(i);
    const uint8_t next = At(i + 1);
    int32_t afterSpaces = i + 1;
    while (afterSpaces < end && IsSpace(At(afterSpaces))) ++afterSpaces;
    const bool spaced = afterSpaces > i + 1 && afterSpaces < end;
    const uint8_t spacedNext = spaced ? At(afterSpaces) : 0;
    if (c == ')') return next == '(' || IsDigit(next) || IsLetter(next) ? i + 1 : -1;
    if (IsDigit(c)) {
      if (next == '(') return i + 1;
      if (IsLetter(next)) {
        // "2e5" is one number, but "2euros" splits after the 2 because neither a sign nor a digit
        // follows the "e".
        const bool exponent = (next == 'e' || next == 'E') && i + 2 < end &&
                              (At(i + 2) == '+' || At(i + 2) == '-' || IsDigit(At(i + 2)));
        return exponent ? -1 : i + 1;
      }
      // Two digit groups such as "1 2" are not multiplied; they stay together and Number refuses
      // them.
      return spaced && (spacedNext == '(' || IsLetter(spacedNext)) ? afterSpaces : -1;
    }
    if (IsLetter(c)) {
      if (next == '(') return i + 1;
      return spaced && (IsDigit(spacedNext) || IsLetter(spacedNext)) ? afterSpaces : -1;
    }
    return -1;
  }

  TOperand Product(int32_t begin, int32_t end, int depth) {
    struct TFactor {
      int32_t begin, end;
      uint8_t op;  // the operator before it; 0 for none, '*' for an implied one
    };
    std::vector<TFactor> factors;
    int32_t start = begin;
    uint8_t op = 0;
    int level = 0;
    for (int32_t i = begin; i < end; ++i) {
      const uint8_t c = At(i);
      if (c == '(') ++level;
      if (c == ')') --level;
      if (level != 0) continue;
      if (IsProductOperator(c)) {
        // An operator before the first factor is that factor's own.
        if (!(i == begin && factors.empty())) factors.push_back({start, i, op});
        op = c;
        start = i + 1;
        continue;
      }
      if (const int32_t split = ImpliedSplit(i, end); split >= 0) {
        factors.push_back({start, split, op});
        op = '*';
        start = split;
        // The loop's ++i then lands on the factor's first character; skipping it would miss a "("
        // and upset the level.
        i = split - 1;
      }
    }
    // Text that cannot be split must leave for Item here, as sending it through EvaluateExpression
    // again would recurse without end.
    if (factors.empty() && op == 0) return Item(begin, end, depth);
    factors.push_back({start, end, op});

    TOperand result;
    bool allEmpty = true;
    for (size_t n = 0; n < factors.size(); ++n) {
      const TFactor& f = factors[n];
      const TOperand factor = EvaluateExpression(f.begin, f.end, depth);
      allEmpty = allEmpty && factor.empty;
      // A currency word alone counts as 1, so "5 dollars", split into two factors, stays 5.
      long double value = factor.empty ? 1 : factor.value;
      if (factor.percent) value = n == 0 ? value / 100 : result.value * value / 100;
      if (n == 0 && !Divides(f.op)) {
        result.value = value;
      } else {
        // A leading division sign divides 1: "/4" gives 0.25.
        const long double dividend = n == 0 ? 1 : result.value;
        if (Divides(f.op)) {
          // Tested before dividing, or CheckFinite would report the result as "overflow".
          if (value == 0) throw TCalculationError{"division by zero", f.end, 0};
          result.value = dividend / value;
        } else {
          result.value = dividend * value;
        }
      }
      CheckFinite(result.value, begin, f.end);
    }
    result.empty = allEmpty;
    return result;
  }

  TOperand Item(int32_t begin, int32_t end, int depth) {
    const bool nests = At(end - 1) == '%' || At(begin) == '(';
    // Only Item raises the depth, so this one test bounds the recursion: 100 levels are evaluated,
    // the next is refused.
    if (nests && depth >= kMaxNestingDepth) throw TCalculationError{"overflow", begin, end - begin};
    // The "%" comes off before the brackets, so "(2+3)%" is 5 as a percentage.
    if (At(end - 1) == '%') {
      TOperand rest = EvaluateExpression(begin, end - 1, depth + 1);
      rest.percent = true;
      return rest;
    }
    if (At(begin) == '(') {
      if (At(end - 1) != ')') throw TCalculationError{"closing bracket \")\" expected", end, 0};
      TOperand inner = EvaluateExpression(begin + 1, end - 1, depth + 1);
      inner.percent = false;
      return inner;
    }
    return Number(begin, end);
  }

  TOperand Number(int32_t begin, int32_t end) {
    std::string text(m_text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
    for (size_t index = 0; index < kCurrencyWords.size(); ++index) {
      const std::string_view word = kCurrencyWords[index];
      // Erasing moves the rest of the text down to this place, so the search goes on from there.
      for (size_t at = FindWord(text, word, 0); at != std::string::npos; at = FindWord(text, word, at)) {
        text.erase(at, word.size());
        // The bit number is the table index, while Decorate shifts by the TCurrency value; table
        // and enum must keep the same order.
        m_context.currenciesSeen |= static_cast<uint16_t>(1u << index);
      }
    }
    while (!text.empty() && IsSpace(static_cast<uint8_t>(text.back()))) text.pop_back();
    size_t lead = 0;
    while (lead < text.size() && IsSpace(static_cast<uint8_t>(text[lead]))) ++lead;
    text.erase(0, lead);
    if (text.empty()) return {.empty = true};

    // A comma is a decimal point here, not a group separator: "1,5" is 1.5 and "1,234.5" is
    // refused for its second point.
    for (char& c : text)
      if (c == ',') c = '.';
    if (!IsDecimalNumber(text))
      throw TCalculationError{QuotedNumber(m_text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin))),
                              begin, end - begin};
    // std::from_chars accepts a leading minus but no plus.
    const size_t skip = text[0] == '+' ? 1 : 0;
    long double value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + skip, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) throw TCalculationError{"overflow", begin, end - begin};
    if (error != std::errc{} || ptr != text.data() + text.size())
      throw TCalculationError{QuotedNumber(m_text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin))),
                              begin, end - begin};
    // By now the comma is a point, so "12,50" counts as well as "12.50".
    if (text.size() > 3 && text[text.size() - 3] == '.') m_context.twoDecimalsSeen = true;
    return {.value = value};
  }

  // Only the text is lowered, so the table's words must be in lower case. A match inside a longer
  // word counts as well.
  static size_t FindWord(const std::string& text, std::string_view word, size_t from) {
    for (size_t at = from; at + word.size() <= text.size(); ++at) {
      size_t k = 0;
      while (k < word.size() && Lower(static_cast<uint8_t>(text[at + k])) == static_cast<uint8_t>(word[k])) ++k;
      if (k == word.size()) return at;
    }
    return std::string::npos;
  }

  std::string_view m_text;
  TEvaluationContext& m_context;
};

// The first currency rule that applies to those seen decides the decoration.
std::string Decorate(const std::string& number, uint16_t seen) {
  auto any = [seen](std::initializer_list<TCurrency> currencies) {
    for (TCurrency c : currencies)
      if (seen & (1u << static_cast<unsigned>(c))) return true;
    return false;
  };
  using enum TCurrency;
  // "5 dollars + 3 euros" comes out as "$8", with no conversion.
  if (any({Dollars, Dollar, DollarSign})) return "$" + number;
  if (any({Usd})) return "USD" + number;
  if (any({Eur})) return number + " EUR";
  if (any({Euros, Euro, EuroSign})) return number + " \u20AC";
  if (any({PoundSign})) return "\u00A3" + number;
  if (any({YenSign})) return number + "\u00A5";
  return number;
}

}  // namespace

std::optional<long double> EvaluateSafely(std::string_view text, TEvaluationContext& context) {
  // Only the message is reset; currencies and decimals seen stay in the context, so one that is
  // used again carries them over.
  context.errorMessage.clear();
  try {
    const int32_t length = static_cast<int32_t>(text.size());
    const TOperand result = TEvaluator(text, context).EvaluateExpression(0, length, 0);
    if (result.empty) throw TCalculationError{"expression expected", length, 0};
    return result.percent ? result.value / 100 : result.value;
  } catch (const TCalculationError& error) {
    context.errorMessage = error.message;
    context.errorPosition = error.position;
    context.errorLength = error.length;
  } catch (const std::exception&) {
    context.errorMessage = "unknown error";
    context.errorPosition = 0;
    context.errorLength = static_cast<int32_t>(text.size());
  }
  return std::nullopt;
}

std::string FormatCalculationResult(long double sum, const TEvaluationContext& context) {
  if (sum == 0) sum = 0;  // no "-0"
  std::array<char, 128> buffer{};
  std::string number;
  // From a magnitude of 1e10 on the result turns to scientific form: 12345678901 becomes
  // 1.234568e+10.
  if (std::fabs(sum) < 1e10L) {
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), sum, std::chars_format::fixed, 6).ptr;
    number.assign(buffer.data(), end);
    // 2.500000 is cut to 2.5, or to 2.50 when an operand had two decimals; without such an operand
    // 3.000000 loses its point as well.
    const int keep = context.twoDecimalsSeen ? 2 : 0;
    const size_t point = number.find('.');
    while (number.size() > point + 1 + static_cast<size_t>(keep) && number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  } else {
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), sum, std::chars_format::scientific, 6).ptr;
    number.assign(buffer.data(), end);
  }
  return Decorate(UseLocaleDecimalSeparator(number), context.currenciesSeen);
}
