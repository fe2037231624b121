// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_failure.h"

#include <cstdio>
#include <cstdlib>

namespace velquist::fuzz {

void Fail(const char* what, std::string_view input, const std::string& expected,
          const std::string& got) {
  std::fprintf(stderr, "\n%s\n  input (%zu bytes):", what, input.size());
  // Dumps at most the first 200 bytes, each as two hex digits, so a long input cannot flood the
  // log.
  for (std::size_t i = 0; i < input.size() && i < 200; ++i) {
    std::fprintf(stderr, " %02X", static_cast<unsigned char>(input[i]));
  }
  // " ..." marks an input that was cut at 200 bytes.
  std::fprintf(stderr, "%s\n  expected: %s\n  got:      %s\n", input.size() > 200 ? " ..." : "",
               expected.c_str(), got.c_str());
  std::abort();
}

std::string Hex(double x) {
  char buffer[64];
  // "%a" prints the value exactly, so 0.5 shows as 0x1p-1; a float passed in widens to double
  // without change.
  std::snprintf(buffer, sizeof buffer, "%a", x);
  return buffer;
}

}  // namespace velquist::fuzz
