#include "html/Anchors.hpp"

#include "platform/Text.hpp"

namespace Anchors {
namespace {

bool isKept(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  }
  return Text::isLetter(c) || Text::isMark(c) || Text::isNumber(c);
}

}  // namespace

std::u16string slug(std::u16string_view text) {
  std::u16string lower = Text::lowercased(text);
  std::u16string_view view = lower;
  std::u16string result;
  for (std::size_t i = 0; i < view.size();) {
    Text::Scalar scalar = Text::scalarAt(view, i);
    if (scalar.value == u' ') {
      result += u'-';
    } else if (isKept(scalar.value)) {
      result.append(view.substr(i, scalar.length));
    }
    i += scalar.length;
  }
  return result;
}

std::u16string uniqueAnchor(std::u16string_view text, Table& used) {
  std::u16string result = slug(text);
  if (result.empty()) return result;
  std::int64_t& count = used[result];
  std::int64_t previous = count++;
  if (previous == 0) return result;
  result += u'-';
  result += Text::decimal(previous);
  return result;
}

}  // namespace Anchors
