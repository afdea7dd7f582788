/*
 * Feeds expressions to EvaluateSafely and compares the formatted value, or the error left in the
 * context, with what is expected. The value comes back as an optional: when it is empty, the
 * context holds the message, the position and the length of the error. A context also carries what
 * formatting needs, so each expression gets a fresh one. The later tests strain the limits: long
 * junk, long invalid numbers and deep nesting.
 */
#include "proofing/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TCalculationCase {
  std::string expression;  // Windows-1252
  std::string result;      // as written, or the error message
  // At -1 the position is not checked.
  int32_t errorPosition = -1;
};

std::string Calculate(const std::string& expression, TEvaluationContext& context) {
  const std::optional<long double> value = EvaluateSafely(expression, context);
  return value ? FormatCalculationResult(*value, context) : context.errorMessage;
}

}  // namespace

TEST(ExpressionEvaluator, CalculatesTheTableOfCases) {
  // A percentage is taken of the value to its left, even before "*": 10% of 200 is 20, and 200 *
  // 20 gives 4000. A leading "/" divides 1, so "/4" is 0.25. The longest fraction sets the
  // decimals: 12.50 + 2.5 gives "15.00". For a division by zero the position is the end of the
  // divisor, 15 for "(3 - 3)". Literals such as "\x80" "7" are split so that the digit doesn't
  // join the hex escape.
  const TCalculationCase cases[] = {
      {"100 + 5%", "105"},
      {"100 - 10%", "90"},
      {"2(3+4)", "14"},
      {"(1+1)(2+3)", "10"},
      {"2 (3)", "6"},
      {"1.5e3", "1500"},
      {"1.5E+3 - 1e-1", "1499.9"},
      {"2 usd", "USD2"},
      {"3 dollars + $4", "$7"},
      {"5 EUR", "5 EUR"},
      {"2 euros * 3", "6 \u20AC"},
      {"\x80" "7", "7 \u20AC"},
      {"\xA3" "3", "\u00A3" "3"},
      {"4\xA5", "4\u00A5"},
      {"usd 2 + 1 eur", "USD3"},
      {"1,5", "1.5"},
      {"1.5", "1.5"},
      {"12.50 + 2.5", "15.00"},
      {"0.125 + 1.25", "1.375"},
      {"1e12 * 10", "1.000000e+13"},
      {"-3 + 1", "-2"},
      {"+3", "3"},
      {"/4", "0.25"},
      {"10 / 4 : 5", "0.5"},
      {"3 \xB7 4", "12"},
      {"200 * 10%", "4000"},
      {"1/3", "0.333333"},
      {"1 - 1", "0"},
      {"1/0", "division by zero", 3},
      {"2 + 6 / (3 - 3)", "division by zero", 15},
      {"(1 + 2", "closing bracket \")\" expected", 6},
      {"((1)", "closing bracket \")\" expected", 3},
      {"", "expression expected", 0},
      {"1 +", "expression expected", 3},
      {"()", "expression expected", 1},
      {"usd", "expression expected", 3},
      {"1..2", "invalid number \"1..2\"", 0},
      {"4 x", "invalid number \"x\"", 2},
      {"inf", "invalid number \"inf\"", 0},
      {"1e4000 * 1e4000", "overflow", 0},
  };
  for (const TCalculationCase& c : cases) {
    SCOPED_TRACE(c.expression);
    TEvaluationContext context;
    EXPECT_EQ(Calculate(c.expression, context), c.result);
    if (c.errorPosition >= 0) {
      EXPECT_EQ(context.errorPosition, c.errorPosition);
    }
  }
}

TEST(ExpressionEvaluator, QuotesAtMostSixtyFourCharactersOfAnInvalidNumber) {
  TEvaluationContext context;
  EXPECT_FALSE(EvaluateSafely(std::string(70, '#'), context));
  EXPECT_EQ(context.errorMessage, "invalid number \"" + std::string(64, '#') + "...\"");
  // The message is shortened, but the length still covers all 70 characters, so the whole number
  // can be selected.
  EXPECT_EQ(context.errorLength, 70);
}

TEST(ExpressionEvaluator, RefusesBracketsNestedTooDeeplyWithoutExhaustingTheStack) {
  // As deep as a long paragraph can nest them.
  for (const int depth : {100, 101, 30000}) {
    SCOPED_TRACE(depth);
    const std::string text = std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')');
    TEvaluationContext context;
    const std::optional<long double> value = EvaluateSafely(text, context);
    // 100 levels are the most that work; 101 already ends in the same error as 30000.
    if (depth <= 100) {
      EXPECT_EQ(value, 1.0L);
    } else {
      EXPECT_FALSE(value);
      EXPECT_EQ(context.errorMessage, "overflow");
    }
  }
  // Every trailing "%" nests one level too.
  for (const std::string& text : {std::string(30000, '('), "1" + std::string(30000, '%'),
                                  std::string(15000, '(') + "1" + std::string(15000, '%')}) {
    TEvaluationContext context;
    EXPECT_FALSE(EvaluateSafely(text, context));
    // The message itself is left open, as these texts are also incomplete or invalid in other
    // ways.
    EXPECT_FALSE(context.errorMessage.empty());
  }
  TEvaluationContext context;
  // Two percent signs are within the limit, and the result is 50 / 100 = 0.5.
  EXPECT_EQ(EvaluateSafely("50%%", context), 0.5L);
}

TEST(ExpressionEvaluator, GivesAnErrorForJunk) {
  // Besides misplaced operators and brackets the text has a control character and bytes above
  // 0x7F, which are negative where char is signed.
  const std::string junk = "x(]}%%+-*/:,.e$\x80()((" + std::string(2000, ')') + "\xFF\x01 12 + ab(";
  TEvaluationContext context;
  EXPECT_FALSE(EvaluateSafely(junk, context));
  EXPECT_FALSE(context.errorMessage.empty());
}
