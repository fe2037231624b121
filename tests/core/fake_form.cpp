// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/fake_form.h"

#include <cstdio>

namespace velquist::testing {

namespace {

// Wraps the bytes in quotes and writes each byte outside printable ASCII (0x20 to 0x7E) as \xHH in
// upper-case hex. GBK message bytes therefore print unambiguously in a failure message; for
// example, byte 0xD6 prints as \xD6.
void PrintBytes(std::string_view bytes, std::ostream* os) {
  *os << '"';
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F) {
      *os << ch;
    } else {
      // Five chars hold backslash, x, two hex digits and the terminator. An unsigned char is at
      // most 0xFF, so two digits always suffice.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      *os << escaped;
    }
  }
  *os << '"';
}

}  // namespace

// A write event carries style 0 and no title. The defaulted operator== compares every member, so
// an expected event must match these exactly.
FormEvent Wrote(std::string_view box, std::string_view text) {
  return {FormEvent::Kind::kWrite, std::string(box), std::string(text), 0, std::nullopt};
}

FormEvent Showed(std::string_view message, std::int32_t style,
                 std::optional<std::string_view> title) {
  // A message event leaves text empty and keeps the message in target. The title is copied only
  // when one is given.
  FormEvent event{FormEvent::Kind::kMessage, std::string(message), {}, style, std::nullopt};
  if (title) event.title = std::string(*title);
  return event;
}

// Used by gtest to print an event when a comparison of events fails.
void PrintTo(const FormEvent& event, std::ostream* os) {
  if (event.kind == FormEvent::Kind::kWrite) {
    *os << "write " << event.target << " = ";
    PrintBytes(event.text, os);
    return;
  }
  *os << "message ";
  PrintBytes(event.target, os);
  *os << " style " << event.style << " title ";
  if (event.title) {
    PrintBytes(*event.title, os);
  } else {
    *os << "(none)";
  }
}

// Texts are set before radios. A box named twice keeps its last text, because SetText assigns over
// the first; a radio named twice is selected once.
FakeForm::FakeForm(std::initializer_list<std::pair<std::string_view, std::string_view>> texts,
                   std::initializer_list<std::string_view> selected) {
  for (const auto& [box, text] : texts) SetText(box, text);
  for (const auto radio : selected) Select(radio);
}

void FakeForm::SetText(std::string_view box, std::string_view text) {
  texts_.insert_or_assign(std::string(box), std::string(text));
}

void FakeForm::Select(std::string_view radio) { selected_.emplace(radio); }

// Recorded as touched before reading. A box never set reads as the empty text.
std::string FakeForm::ReadText(std::string_view control) {
  touched_.emplace(control);
  return Text(control);
}

// The written text becomes the box's text, so a later ReadText or Text sees it. The write is also
// logged as an event, in call order.
void FakeForm::WriteText(std::string_view control, std::string_view text) {
  touched_.emplace(control);
  SetText(control, text);
  events_.push_back(Wrote(control, text));
}

bool FakeForm::IsSelected(std::string_view control) {
  touched_.emplace(control);
  return selected_.contains(control);
}

// Logs the message and always answers Ok. No control name is added to touched_.
ButtonCode FakeForm::ShowMessage(std::string_view text, std::int32_t style,
                                 std::optional<std::string_view> title) {
  events_.push_back(Showed(text, style, title));
  return ButtonCode::Ok;
}

// The std::less<> comparator lets find take the string_view directly. An absent box yields the
// empty string.
std::string FakeForm::Text(std::string_view box) const {
  const auto it = texts_.find(box);
  return it == texts_.end() ? std::string() : it->second;
}

}  // namespace velquist::testing
