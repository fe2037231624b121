// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numeric_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/oracle/exact_decimal.h"

namespace velquist {
namespace {

// Used where the tests need infinities of either sign, both as parse results and as inputs.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Comparing bit patterns separates +0 from -0 and catches a one-unit difference that == on values
// could hide.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// %a prints the exact binary value; for example, 12.5 prints as 0x1.9p+3. A float argument is
// promoted to double first, which is exact.
std::string Hex(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", v);
  return buffer;
}

// Bit-for-bit, so that the sign of zero and the last unit both count.
void ExpectSameDouble(double got, double want, const std::string& what) {
  EXPECT_EQ(Bits(got), Bits(want)) << what << ": got " << Hex(got) << ", want " << Hex(want);
}

struct ParseCase {
  const char* text;
  double want;
  const char* reason;
};

// Each case is compared bit for bit. The failure text names the input and its reason.
void CheckParse(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases)
    ExpectSameDouble(ParseNumber(c.text), c.want,
                     std::string("\"") + c.text + "\" (" + c.reason + ")");
}

TEST(ParseNumber, ReadsTheLongestNumberAtTheStart) {
  // Expected values are written in hex so that they are exact; for example, "12abc" reads as 12,
  // which is 1.5 × 2^3, written 0x1.8p+3. A lone sign, point or exponent with no digit before it
  // yields +0.
  CheckParse({
      {"", 0x0p+0, "empty"},
      {"abc", 0x0p+0, "no number"},
      {"12abc", 0x1.8p+3, "rest ignored"},
      {"  12", 0x1.8p+3, "leading spaces"},
      {"\t\n\v\f\r -3.5", -0x1.cp+1, "all six white-space bytes"},
      {"+.5", 0x1p-1, "sign, no integer digits"},
      {"5.", 0x1.4p+2, "point without fraction digits"},
      {".", 0x0p+0, "a point is no digit"},
      {"+.", 0x0p+0, "sign and point only"},
      {"-", 0x0p+0, "a sign alone gives +0"},
      {".e5", 0x0p+0, "exponent without mantissa"},
      {"1.2.3", 0x1.3333333333333p+0, "second point ends the number"},
      {"00012.50", 0x1.9p+3, "leading and trailing zeros"},
      {"0x10", 0x0p+0, "no hexadecimal"},
      {"1,000", 0x1p+0, "no grouping"},
      {"1 000", 0x1p+0, "no inner space"},
      {"- 5", 0x0p+0, "no space after the sign"},
      {"--5", 0x0p+0, "no second sign"},
      {"+-5", 0x0p+0, "no second sign"},
      {"inf", 0x0p+0, "no words"},
      {"nan", 0x0p+0, "no words"},
      {"\xA3\xB1\xA3\xB2", 0x0p+0, "full-width digits are not folded here"},
  });
}

TEST(ParseNumber, ExponentLettersAndIncompleteExponents) {
  // The exponent letters are e, E, d and D. If the letter is not followed by digits (an optional
  // single sign is allowed), the exponent is ignored and only the mantissa counts; for example,
  // "1e+" reads as 1.
  CheckParse({
      {"1e3", 0x1.f4p+9, "e"},
      {"1E+3", 0x1.f4p+9, "E with sign"},
      {"1d3", 0x1.f4p+9, "d"},
      {"1D3", 0x1.f4p+9, "D"},
      {"1D-3", 0x1.0624dd2f1a9fcp-10, "D with minus"},
      {"2.5d+2", 0x1.f4p+7, "d after a fraction"},
      {"2.5e-3", 0x1.47ae147ae147bp-9, "e minus"},
      {"1e0005", 0x1.86ap+16, "leading zeros of the exponent"},
      {"1e", 0x1p+0, "letter without digits"},
      {"1e+", 0x1p+0, "letter and sign without digits"},
      {"1ex", 0x1p+0, "letter then a non-digit"},
      {"1e+-3", 0x1p+0, "two signs"},
      {"1f3", 0x1p+0, "not an exponent letter"},
  });
}

TEST(ParseNumber, RangeLimitsKeepTheSign) {
  // Overflow and underflow keep the sign. Inputs just above and just below half the smallest
  // subnormal (about 2.47e-324) fall on either side of rounding to zero.
  CheckParse({
      {"-0", -0x0p+0, "negative zero"},
      {"-0.000e12", -0x0p+0, "negative zero with exponent"},
      {"0e999999", 0x0p+0, "zero stays zero whatever the exponent"},
      {"1e309", kInf, "overflow"},
      {"-1e309", -kInf, "negative overflow"},
      {"1e-400", 0x0p+0, "underflow"},
      {"-1e-400", -0x0p+0, "underflow keeps the sign"},
      {"1.7976931348623157e308", 0x1.fffffffffffffp+1023, "DBL_MAX"},
      {"4.9406564584124654e-324", 0x0.0000000000001p-1022, "smallest subnormal"},
      {"2.4703282292062328e-324", 0x0.0000000000001p-1022,
       "just above half the smallest subnormal"},
      {"2.4703282292062327e-324", 0x0p+0, "just below half the smallest subnormal"},
      {"1e99999", kInf, "huge exponent"},
      {"1e-99999", 0x0p+0, "huge negative exponent"},
      {"1e5201", kInf, "the clamp value itself"},
      {"-1e99999999999999999999999", -kInf, "exponent longer than any integer type"},
  });
}

// The program's own texts for an infinity read back as that infinity; nothing
// else near them changes its value.
TEST(ParseNumber, ReadsTheInfinityTextsItWrites) {
  // Only the exact upper-case text "1.#INF" after a single optional sign and white space reads as
  // infinity. Any other text after "1." stops the number at "1.", giving 1, or at the sign, giving
  // 0.
  CheckParse({
      {"1.#INF", kInf, "written infinity"},
      {"-1.#INF", -kInf, "written negative infinity"},
      {"+1.#INF", kInf, "with a plus sign"},
      {" \t1.#INF", kInf, "after leading white space"},
      {"1.#INFINITY", kInf, "stops after the F"},
      {"-1.#INF5", -kInf, "a digit after the F is not read"},
      {"1.#IN", 1.0, "cut short"},
      {"1.#QNAN", 1.0, "NaN text"},
      {"1.#inf", 1.0, "lower case is not the program's text"},
      {"1.#IND", 1.0, "another word"},
      {"01.#INF", 1.0, "leading zero"},
      {"1.0#INF", 1.0, "digit after the point"},
      {"1#INF", 1.0, "no point"},
      {"2.#INF", 2.0, "other digit"},
      {"--1.#INF", 0.0, "second sign"},
      {".#INF", 0.0, "no digit"},
      {"1.#", 1.0, "ends at the hash"},
  });
  // TextToDouble accepts the same infinity text. DoubleToText writes it back unchanged for both
  // signs, so the text round-trips.
  EXPECT_EQ(TextToDouble("1.#INF"), kInf);
  EXPECT_EQ(DoubleToText(ParseNumber("1.#INF")), "1.#INF");
  EXPECT_EQ(DoubleToText(ParseNumber("-1.#INF")), "-1.#INF");
}

TEST(ParseNumber, ExponentAbove5200CountsAs5201) {
  // 0.(4900 zeros)1 × 10^5201 = 1e300, while the written 10^9999 would overflow.
  const std::string tiny_mantissa = "0." + std::string(4900, '0') + "1";
  // The mantissa is 10^-4901. With the exponent 9999 clamped to 5201, the value is 10^300, which
  // is a finite double.
  ExpectSameDouble(ParseNumber(tiny_mantissa + "e9999"), 0x1.7e43c8800759cp+996, "clamped to 5201");
  ExpectSameDouble(ParseNumber(tiny_mantissa + "d5201"), 0x1.7e43c8800759cp+996, "written 5201");
  // 10^-4901 × 10^5200 = 10^299, so an exponent of 5200 is not clamped.
  ExpectSameDouble(ParseNumber(tiny_mantissa + "e5200"), 0x1.31cfd3999f7bp+993,
                   "5200 is taken as written");
  // 10^5000 × 10^-5201 = 1e-201
  const std::string huge_mantissa = "1" + std::string(5000, '0');
  // The exponent -70000 is clamped to -5201, so 10^5000 × 10^-5201 = 10^-201. This matches the
  // reference on the next check.
  ExpectSameDouble(ParseNumber(huge_mantissa + "e-70000"), 0x1.39874ddd8c623p-668,
                   "negative clamp");
  ExpectSameDouble(ParseNumber("1e-201"), 0x1.39874ddd8c623p-668, "reference");
}

// Exact halfway decimals take the neighbour of smaller magnitude, even where
// ties-to-even would pick the larger one.
TEST(ParseNumber, ExactTiesTakeTheSmallerMagnitude) {
  // The spacing between doubles in [2^53, 2^54) is 2. So 9007199254740993 = 2^53 + 1 lies exactly
  // halfway between 2^53 and 2^53 + 2, and the smaller one is expected.
  CheckParse({
      {"9007199254740993", 0x1p+53, "2^53+1: even neighbour is the smaller"},
      {"9007199254740995", 0x1.0000000000001p+53, "2^53+3: even neighbour 2^53+4 is the larger"},
      {"-9007199254740995", -0x1.0000000000001p+53, "negative tie"},
      {"9007199254740995.000", 0x1.0000000000001p+53, "trailing zeros keep it a tie"},
      {"90071992547409950e-1", 0x1.0000000000001p+53, "tie written with an exponent"},
      {"9007199254740995.0000000000000000000001", 0x1.0000000000002p+53, "just above the tie"},
      {"9007199254740994.9999999999999999999999", 0x1.0000000000001p+53, "just below the tie"},
      {"9007199254740997", 0x1.0000000000002p+53, "tie whose even neighbour is the smaller"},
      {"9007199254740991.5", 0x1.fffffffffffffp+52, "tie just below a power of two"},
      {"36028797018963950", 0x1.ffffffffffffbp+54, "a few digits times ten, rounded as a product"},
      {"288230376151900000", 0x1.0000000000b7dp+58, "2882303761519 × 10^5 is a tie"},
      {"2882303761519e5", 0x1.0000000000b7dp+58, "the same tie with an exponent"},
      {"288230376151900001", 0x1.0000000000b7ep+58, "one above that tie"},
      {"1.00000000000000033306690738754696212708950042724609375", 0x1.0000000000001p+0,
       "1 + 3×2^-53, a tie with fraction digits"},
      {"1.00000000000000033306690738754696212708950042724609376", 0x1.0000000000002p+0,
       "one unit above"},
  });
  // A long tie, a million digits with trailing zeros, is still a tie.
  ExpectSameDouble(ParseNumber("9007199254740995." + std::string(1'000'000, '0')),
                   0x1.0000000000001p+53, "million-digit tie");
  // One nonzero digit after a million zeros moves the value above the tie. The parser must
  // therefore look past every zero before deciding.
  ExpectSameDouble(ParseNumber("9007199254740995." + std::string(1'000'000, '0') + "1"),
                   0x1.0000000000002p+53, "million digits just above a tie");
}

// Ties of hundreds of digits, written out by the independent oracle.
TEST(ParseNumber, LongExactTies) {
  struct Case {
    // For example, upper_bits 1 is the smallest subnormal, so the tie is half of it and must read
    // as +0.
    std::uint64_t upper_bits;  // the tie lies just below this double
    double want;
    const char* reason;
  };
  // clang-format off
  const Case cases[] = {
      {0x0000000000000001, 0x0p+0, "half the smallest subnormal gives zero"},
      {0x0000000000000002, 0x0.0000000000001p-1022, "between the two smallest subnormals"},
      {0x000ffffffffffffe, 0x0.ffffffffffffdp-1022, "between two large subnormals"},
      {0x0010000000000000, 0x0.fffffffffffffp-1022, "between the largest subnormal and the smallest normal"},
      {0x0010000000000002, 0x1.0000000000001p-1022, "among the smallest normals"},
      {0x7fe0000000000000, 0x1.fffffffffffffp+1022, "just below 2^1023, an integer of 308 digits"},
      {0x7ff0000000000000, 0x1.fffffffffffffp+1023, "between DBL_MAX and 2^1024"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The oracle supplies the exact decimal halfway between this double and the next smaller one.
    // ScientificText writes it out in full, so every digit of the tie is present.
    const oracle::Decimal tie = oracle::LowerMidpoint(c.upper_bits);
    const std::string text = oracle::ScientificText(tie);
    ExpectSameDouble(ParseNumber(text), c.want, std::string(c.reason) + " (exact)");
    ExpectSameDouble(ParseNumber("-" + text), -c.want, std::string(c.reason) + " (negative)");
    // One more digit moves it above the midpoint: now the upper neighbour.
    const std::string above = oracle::ScientificText({tie.digits + "1", tie.exponent});
    // Any digit past the exact midpoint puts the value above it, so the nearest double is now the
    // one with upper_bits.
    ExpectSameDouble(ParseNumber(above), std::bit_cast<double>(c.upper_bits),
                     std::string(c.reason) + " (above)");
  }
}

TEST(ParseNumber, LongMantissas) {
  // Every longer beginning of π's expansion rounds to the same double.
  const std::string pi =
      "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798214808651"
      "328230664709384460955058223172535940812848111745028410270193852110555964462294895493038196";
  // Lengths start at 17 bytes, which is "3." plus 15 decimals, or 16 significant digits. Every
  // longer prefix must give the same double.
  for (std::size_t length = 17; length <= pi.size(); ++length) {
    ExpectSameDouble(ParseNumber(pi.substr(0, length)), 0x1.921fb54442d18p+1,
                     "π, " + std::to_string(length) + " bytes");
  }
  // 0.333… with a million threes must give the double nearest 1/3, which is 0x1.5555555555555p-2.
  ExpectSameDouble(ParseNumber("0." + std::string(1'000'000, '3')), 0x1.5555555555555p-2,
                   "a million threes");
  // 400 zeros, then 1 and 308 zeros, is 10^308. The leading zeros must not shift the exponent.
  ExpectSameDouble(ParseNumber(std::string(400, '0') + "1" + std::string(308, '0')),
                   0x1.1ccf385ebc8ap+1023, "leading zeros do not count");
  // 10^309 exceeds DBL_MAX (about 1.798e308), so it overflows to infinity.
  ExpectSameDouble(ParseNumber("1" + std::string(309, '0')), kInf, "310 digits overflow");
  // 10^-331 is far below half the smallest subnormal, so it rounds to +0.
  ExpectSameDouble(ParseNumber("0." + std::string(330, '0') + "1"), 0x0p+0,
                   "far below the smallest subnormal");
}

// Every line of the public corpus: the F64 column, except that an exact tie
// whose ties-to-even answer is the larger magnitude gives the smaller one.
TEST(ParseNumber, PublicCorpus) {
  // VELQUIST_SHARED_DIR names the root that holds the corpus. Without the directory the test is
  // skipped rather than failed.
  const std::filesystem::path dir =
      std::filesystem::path(VELQUIST_SHARED_DIR) / "testdata" / "parse-number-corpus";
  if (!std::filesystem::is_directory(dir))
    GTEST_SKIP() << "corpus not found at " << dir << ": check skipped";
  std::size_t lines = 0;
  std::size_t ties = 0;
  std::size_t failures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Only .txt files are read. The order in which they are visited does not matter, since only
    // counts and mismatches are kept.
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      // Lines that ReadCorpusLine does not turn into a case are skipped and not counted.
      const auto corpus_case = oracle::ReadCorpusLine(line);
      if (!corpus_case) continue;
      const std::string& text = corpus_case->text;
      const std::uint64_t want = corpus_case->want;
      if (corpus_case->tie) ++ties;
      ++lines;
      const double got = ParseNumber(text);
      // ++failures runs only on a mismatch, because && short-circuits. Every failure is counted,
      // but at most the first 20 are reported.
      if (Bits(got) != want && ++failures <= 20) {
        ADD_FAILURE() << entry.path().filename() << ": \"" << text << "\" gives " << Hex(got)
                      << ", want " << Hex(std::bit_cast<double>(want));
      }
    }
  }
  EXPECT_EQ(failures, 0u);
  // The line-count floor keeps a nearly empty or misread corpus from passing with zero failures.
  EXPECT_GT(lines, 200'000u);
  // If no tie were counted, the corpus reading would be missing the very cases where this parser
  // departs from ties-to-even.
  EXPECT_GT(ties, 0u) << "the corpus holds exact ties; none were recognised";
  std::printf("corpus: %zu lines, %zu ties to the smaller magnitude\n", lines, ties);
}

// Every power of ten a short number can carry, with significands that fill
// the 64-bit word, sit next to ties, or run past 19 digits, against glibc's
// correctly rounded strtod with the smaller-magnitude rule for ties.
TEST(ParseNumber, EveryPowerOfTenAgreesWithTheExactReading) {
  // clang-format off
  const char* const significands[] = {
      "1", "5", "9007199254740993", "4503599627370497", "1234567890123456789",
      "9999999999999999999", "18446744073709551615", "9007199254740993000000001",
      "2.2250738585072011", "4.9406564584124654",
  };
  // clang-format on
  int failures = 0;
  for (const char* significand : significands) {
    // Decimal exponents from -350 to 312 reach below the subnormals and past the overflow point
    // for each significand.
    for (int q = -350; q <= 312; ++q) {
      const std::string text = std::string(significand) + "e" + std::to_string(q);
      auto want = Bits(std::strtod(text.c_str(), nullptr));
      // strtod breaks ties toward an even result. So only an even result can be a tie answer, and
      // when the text is exactly the midpoint below it, the expected answer is one unit smaller.
      // For example, 9007199254740995 gives 2^53 + 4 from strtod, and the expected result drops to
      // 2^53 + 2. An infinite result is left as strtod gave it.
      if ((want & 1) == 0 && want != 0x7ff0000000000000 && oracle::IsLowerMidpoint(text, want))
        --want;
      const double got = ParseNumber(text);
      if (Bits(got) != want && ++failures <= 20) {
        ADD_FAILURE() << "\"" << text << "\" gives " << Hex(got) << ", want "
                      << Hex(std::bit_cast<double>(want));
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Full-width forms are folded to ASCII before parsing, so a full-width sign, digit, point or
// exponent letter reads like its ASCII form. The ideographic full stop is not folded and ends the
// number.
TEST(TextToDouble, FoldsFullWidthFormsFirst) {
  const struct {
    const char* text;
    double want;
    const char* reason;
    // clang-format off
  } cases[] = {
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 0x1.9p+3, "１２．５"},
      {"\xA3\xAD\xA3\xB3", -0x1.8p+1, "－３"},
      {"\xA3\xAB\xA3\xB3", 0x1.8p+1, "＋３"},
      {"\xA1\xA1\xA3\xB3", 0x1.8p+1, "ideographic space then ３"},
      {"\xA3\xB1\xA3\xE5\xA3\xB2", 0x1.9p+6, "１ｅ２"},
      {"\xA3\xB1\xA3\xC4\xA3\xB2", 0x1.9p+6, "１Ｄ２"},
      {"\xA3\xB3\xA1\xA3\xA3\xB1\xA3\xB4", 0x1.8p+1, "３。１４: the ideographic full stop ends it"},
      {"\xD6\xD0" "5", 0x0p+0, "a Chinese character before the digits"},
  };
  // clang-format on
  for (const auto& c : cases) ExpectSameDouble(TextToDouble(c.text), c.want, c.reason);
}

// Bytes are taken in pairs after a lead byte, even when the second byte is ASCII. That is why
// "\xA3" "5" stays as it is, and why a lead byte at the end, with no partner, is dropped.
TEST(FoldFullWidth, TableAndPairing) {
  const struct {
    std::string text;
    std::string want;
    const char* reason;
    // clang-format off
  } cases[] = {
      {"\xA1\xA1", " ", "ideographic space"},
      {"\xA1\xAB", "~", "full-width tilde"},
      {"\xA1\xEE\xA1\xEF", "**", "white and black star"},
      {"\xA3\xA1", "!", "first full-width form"},
      {"\xA3\xFE", "~", "last full-width form"},
      {"\xA3\xB0\xA3\xB9\xA3\xAE\xA3\xAD", "09.-", "digits, point, minus"},
      {"\xA3\xA0\xA3\xFF", "\xA3\xA0\xA3\xFF", "just outside the full-width range"},
      {"\xA1\xA3", "\xA1\xA3", "ideographic full stop stays"},
      {"a\xD6\xD0z", "a\xD6\xD0z", "other pairs and ASCII stay"},
      {"\xA3" "5", "\xA3" "5", "a lead byte swallows the ASCII byte after it"},
      {"\xA3" "5" "\xA3\xB5", "\xA3" "55", "pairing continues after a swallowed byte"},
      {"12\xA3", "12", "a lone lead byte at the end is dropped"},
      {"", "", "empty"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(FoldFullWidth(c.text), c.want) << c.reason;
}

// The text is read as a double and then narrowed to float, so a value can be rounded twice, as the
// 1.0000000596046448 case shows.
TEST(TextToFloat, NarrowsTheDouble) {
  const struct {
    const char* text;
    float want;
    const char* reason;
  } cases[] = {
      {"0.1", 0x1.99999ap-4f, "nearest float"},
      {"1e39", std::numeric_limits<float>::infinity(), "beyond the float range"},
      {"3.4028236e38", std::numeric_limits<float>::infinity(), "rounds past FLT_MAX"},
      {"-3.4028236e38", -std::numeric_limits<float>::infinity(), "negative"},
      {"3.4028235e38", 0x1.fffffep+127f, "FLT_MAX"},
      {"1e-46", 0x0p+0f, "below half the smallest float subnormal"},
      {"1e-45", 0x1p-149f, "smallest float subnormal"},
      // The double is exactly 1 + 2^-24, halfway between two floats, which then
      // ties to even; rounding the text straight to a float would give 1 + 2^-23.
      {"1.0000000596046448", 0x1p+0f, "rounded twice by design"},
      {"\xA3\xB0\xA3\xAE\xA3\xB5", 0x1p-1f, "folds first: ０．５"},
  };
  for (const auto& c : cases) {
    const float got = TextToFloat(c.text);
    // Bit comparison so that the sign of zero and infinities count.
    EXPECT_EQ(Bits(got), Bits(c.want))
        << c.reason << ": got " << Hex(got) << ", want " << Hex(c.want);
  }
}

// Parsing stops at the first byte that is not a digit, so '.' and 'e' end it, and the result wraps
// modulo 2^32. For example, 99999999999 − 23 × 2^32 = 1215752191, and 2^32 + 1 gives 1.
TEST(TextToInt, DigitsOnlyAndWrapsModulo2To32) {
  const struct {
    const char* text;
    std::int32_t want;
  } cases[] = {
      {"12.9", 12},
      {"-12.9", -12},
      {"1e3", 1},
      {"\xA3\xB2", 2},
      {"\xA3\xAD\xA3\xB2", -2},
      {" +7", 7},
      {"\t\r\n7", 7},
      {"+-7", 0},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},
      {"-2147483648", INT32_MIN},
      {"4294967297", 1},
      {"99999999999", 1215752191},
      {"-4294967295", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.want) << "\"" << c.text << "\"";
}

struct FloatCase {
  float x;
  const char* want;
  const char* reason;
};

void CheckFloatText(const std::vector<FloatCase>& cases) {
  for (const FloatCase& c : cases) {
    EXPECT_EQ(FloatToText(c.x), c.want) << c.reason << " (x = " << Hex(c.x) << ")";
  }
}

// Six significant digits and a three-digit exponent. The cases show the plain form for decimal
// exponents from -4 to 5 (0.0001 up to 100000 are plain, while 10^6 and 10^-5 use exponent form).
TEST(FloatToText, SixDigitsInTheNumberStyle) {
  CheckFloatText({
      {31.4f, "31.4", "plain"},
      {78.5398163f, "78.5398", "cut to six digits"},
      {12345.65f, "12345.7", "held as 12345.650390625"},
      {4750645.0f, "4.75065e+006", "exponent form from 10^6"},
      {1234567.0f, "1.23457e+006", "exponent form, rounded"},
      {100000.0f, "100000", "largest plain exponent"},
      {123456.0f, "123456", "six integer digits"},
      {0.0001f, "0.0001", "smallest plain exponent"},
      {0.00001f, "1e-005", "exponent form below 10^-4"},
      {0.000123456f, "0.000123456", "plain with leading zeros"},
      {0.0000999999f, "9.99999e-005", "negative exponent with six digits"},
      {-2.5f, "-2.5", "negative"},
      {0x1.fffffep+127f, "3.40282e+038", "FLT_MAX"},
      {0x1p-126f, "1.17549e-038", "smallest normal"},
  });
}

TEST(FloatToText, ExactHalvesRoundAwayFromZero) {
  // An exact half at the seventh digit rounds away from zero. A value just below the half, such as
  // 123456.4921875, rounds down.
  CheckFloatText({
      {123456.5f, "123457", "half up"},
      {-123456.5f, "-123457", "half away from zero"},
      {909198.5f, "909199", "half that plain 64-bit steps lose"},
      {100000.5f, "100001", "half at the smallest seven-digit integer"},
      {0x1.e2407ep+16f, "123456", "just below the half (123456.4921875)"},
      {1.0000005f, "1", "1.00000047683716 is below the half"},
  });
}

TEST(FloatToText, CarriesIntoANewDigit) {
  // Rounding can add a digit. If 999999.5 becomes 1000000, the exponent rises to 6 and the
  // exponent form is used.
  CheckFloatText({
      {999999.5f, "1e+006", "half carries to 10^6"},
      {-999999.5f, "-1e+006", "negative carry"},
      {99999.95f, "100000", "held as 99999.953125"},
      {9999995.0f, "1e+007", "carry at seven digits"},
      {0x1.0624d8p-10f, "0.001", "0.0009999997 carries into the plain form"},
  });
}

TEST(FloatToText, SubnormalsAndResultsThatRoundToZero) {
  // Per these cases, subnormals are rounded at the 10^-44 place. For example, 5.6e-45 becomes
  // 1e-044 and 4.2e-45 becomes 0. A result that rounds to zero prints "0" with no sign.
  CheckFloatText({
      {1.1e-38f, "1.1e-038", "subnormal above 10^-38 keeps six digits"},
      {9.876545e-39f, "9.87654e-039", "held as 9.87654495e-39: rounds down"},
      {1e-40f, "1e-040", "quantum 10^-44"},
      {0x1.4p-147f, "1e-044", "5 × 2^-149 ≈ 7.0e-45"},
      {0x1p-147f, "1e-044", "4 × 2^-149 ≈ 5.6e-45 rounds up"},
      {0x1.8p-148f, "0", "3 × 2^-149 ≈ 4.2e-45 rounds to zero"},
      {0x1p-149f, "0", "smallest subnormal"},
      {-0x1p-149f, "0", "negative smallest subnormal: no minus sign on zero"},
      {0x1.2p-146f, "1e-044", "9 × 2^-149 ≈ 1.26e-44"},
  });
}

// Every NaN, whatever its sign or quiet bit, prints as "1.#QNAN". Both zeros print as "0".
TEST(FloatToText, ZerosAndSpecials) {
  CheckFloatText({
      {0.0f, "0", "zero"},
      {-0.0f, "0", "negative zero"},
      {std::numeric_limits<float>::infinity(), "1.#INF", "infinity"},
      {-std::numeric_limits<float>::infinity(), "-1.#INF", "negative infinity"},
      {std::bit_cast<float>(0x7fc00000u), "1.#QNAN", "quiet NaN"},
      {std::bit_cast<float>(0xffc00000u), "1.#QNAN", "negative NaN"},
      {std::bit_cast<float>(0x7f800001u), "1.#QNAN", "signalling NaN"},
  });
}

struct DoubleCase {
  double v;
  const char* want;
  const char* reason;
};

// The value is first rounded to 17 significant digits and then to 13. Halves round away from zero,
// and the plain form is used up to an exponent of 12.
TEST(DoubleToText, ThirteenDigitsAfterSeventeen) {
  const DoubleCase cases[] = {
      {0.1, "0.1", "the 17-digit value 0.10000000000000001"},
      {1.23456789012345, "1.234567890123", "cut to 13 digits"},
      {123456789012345.0, "1.234567890123e+014", "exponent form"},
      {1234567890123.5, "1234567890124", "exact half rounds up"},
      {-1234567890123.5, "-1234567890124", "and away from zero"},
      {1234567890123.0, "1234567890123", "largest plain exponent"},
      {1e20, "1e+020", "trailing zeros dropped"},
      {0.00001, "1e-005", "exponent below -4"},
      {0.0001, "0.0001", "plain"},
      {0.0, "0", "zero"},
      {-0.0, "0", "negative zero"},
      {kInf, "1.#INF", "infinity"},
      {-kInf, "-1.#INF", "negative infinity"},
      {9999999999999.5, "1e+013", "carry into a new digit"},
      {0x1.ffffffffffe3ep-1, "1", "0.99999999999995000 carries to 1"},
      // 1.23456789012349998913 → 17 digits 1.2345678901235000 → 13 digits ...124;
      // rounding the exact value to 13 digits at once would give ...123.
      {0x1.3c0ca428c5abep+0, "1.234567890124", "rounded twice by design"},
      {0x0.0000000000001p-1022, "4.940656458412e-324", "smallest subnormal"},
      {0x1.fffffffffffffp+1023, "1.797693134862e+308", "DBL_MAX"},
      {1e300, "1e+300", "large power of ten"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(DoubleToText(c.v), c.want) << c.reason << " (" << Hex(c.v) << ")";
}

TEST(DoubleToText, MatchesAnExactOracleOnASeededSweep) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20261211);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    // The exponent field is cleared and replaced by random() % 0x7FF, which is 0 to 0x7FE. The
    // all-ones exponent never occurs, so every value is finite; the sign and significand stay
    // random, and exponent 0 gives subnormals.
    const double v = std::bit_cast<double>((random() & ~(std::uint64_t{0x7ff} << 52)) |
                                           (random() % 0x7ff) << 52);
    values.push_back(v);
  }
  // Values with a half at the 14th or 18th digit, the ones rounding can get wrong.
  for (std::int64_t n = 1; n < 2000; ++n) {
    // n + 0.5, n × 10^12 + 0.5 and odd multiples of 2^-20 put an exact half near the last kept
    // digit.
    values.push_back(static_cast<double>(n) + 0.5);
    values.push_back(static_cast<double>(n) * 1e12 + 0.5);
    values.push_back(std::ldexp(static_cast<double>(2 * n + 1), -20));
  }
  for (double v : values) {
    // Zero is skipped, so only nonzero finite values reach the oracle.
    if (!std::isfinite(v) || v == 0) continue;
    // ASSERT stops at the first mismatch, so a systematic error reports once instead of thousands
    // of times.
    ASSERT_EQ(DoubleToText(v), oracle::ReferenceDoubleText(v)) << Hex(v);
  }
}

TEST(IntToText, DecimalDigits) {
  EXPECT_EQ(IntToText(1), "1");
  EXPECT_EQ(IntToText(-5), "-5");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
}

// The length counts bytes and clamps to between 0 and the text's length, even beyond the 32-bit
// range. A count of 1 splits a two-byte GBK character and keeps only its first byte.
TEST(LeftText, CountsBytesAndClamps) {
  EXPECT_EQ(LeftText("3.14159", 4), "3.14");
  EXPECT_EQ(LeftText("3.14159", 0), "");
  EXPECT_EQ(LeftText("3.14159", -3), "");
  EXPECT_EQ(LeftText("abc", 10), "abc");
  EXPECT_EQ(LeftText("\xD6\xD0", 1), "\xD6");
  EXPECT_EQ(LeftText("abc", std::int64_t{1} << 40), "abc");
}

// Only zero length counts as empty. A space, an ideographic space, "0" and a single NUL byte are
// all not empty.
TEST(IsEmptyText, OnlyTheEmptyText) {
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_FALSE(IsEmptyText(" "));
  EXPECT_FALSE(IsEmptyText("\xA1\xA1"));
  EXPECT_FALSE(IsEmptyText("0"));
  EXPECT_FALSE(IsEmptyText(std::string_view("\0", 1)));
}

TEST(Power, Squares) {
  ExpectSameDouble(Power(2.5, 2), 6.25, "2.5²");
  ExpectSameDouble(Power(-3, 2), 9, "(-3)²");
  ExpectSameDouble(Power(-0.0, 2), 0.0, "(-0)² is +0");
  ExpectSameDouble(Power(-kInf, 2), kInf, "(-inf)² is +inf");
  // The literal has no f suffix, so it is a double. Its 24-bit significand squared needs 48
  // fraction bits, within the 52 a double holds, so the product is exact.
  ExpectSameDouble(Power(0x1.fffffep+127 / 2, 2), 0x1.fffffc000002p+253,
                   "half FLT_MAX squared is exact");
  // The square 10^400 exceeds DBL_MAX and overflows to infinity.
  ExpectSameDouble(Power(1e200, 2), kInf, "overflow");
}

}  // namespace
}  // namespace velquist
