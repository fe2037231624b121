// SPDX-License-Identifier: GPL-3.0-or-later
//
// The exact reference as a command the tests in other languages keep running
// and ask, one question a line on stdin, one answer a line on stdout:
//
//   rewrite HEX   what a dimension box must hold after it loses the focus:
//                 the longest number at the start of the text read as the
//                 program reads it, written with 13 significant digits, zero
//                 as the empty text. The answer is that text itself, always
//                 ASCII; an empty line for the empty text.
//   style HEX     "yes" when the text is one a 32-bit result box can show,
//                 in the number text style with six significant digits (the
//                 infinities and NaN included), else "no".
//
// HEX is the text as the program holds it, GBK bytes, in hexadecimal (upper
// or lower case, two digits a byte; nothing for the empty text), so that any
// byte, a line break included, crosses the pipe. A question it cannot read
// is answered "error " and the reason, and the next line is read as usual;
// the command ends at the end of its input. Each answer is flushed at once.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/oracle/exact_decimal.h"

namespace {

namespace oracle = velquist::oracle;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::string Rewritten(std::string_view text) {
  std::string number = oracle::ReferenceDoubleText(oracle::ReferenceParse(text));
  if (number == "0") number.clear();
  return number;
}

// A text FloatToText writes is the text of its own value read back, which
// also holds its shape, digit count and form to the style; a NaN has no
// value to read back.
bool InNumberTextStyle(std::string_view text) {
  if (text == "1.#QNAN") return true;
  return oracle::ReferenceFloatText(static_cast<float>(oracle::ReferenceParse(text))) == text;
}

std::string Answer(std::string_view line) {
  const std::size_t space = line.find(' ');
  const std::string_view verb = line.substr(0, space);
  const std::string_view hex = space == std::string_view::npos ? "" : line.substr(space + 1);
  if (verb != "rewrite" && verb != "style") {
    return "error unknown question \"" + std::string(verb) + "\"; ask rewrite HEX or style HEX";
  }
  const std::optional<std::string> text = FromHex(hex);
  if (!text) return "error the text is not bytes in hexadecimal, two digits a byte";
  if (verb == "rewrite") return Rewritten(*text);
  return InNumberTextStyle(*text) ? "yes" : "no";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << Answer(line) << '\n' << std::flush;
  }
  return 0;
}
