#include "platform/Graphemes.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "platform/Text.hpp"

namespace Graphemes {
namespace {

// One character break iterator per thread, pointed at the caller's text without copying it.
class Iterator {
 public:
  explicit Iterator(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, reinterpret_cast<const UChar*>(text.data()), static_cast<int64_t>(text.size()), &status);
    shared().setText(&text_, status);
  }
  ~Iterator() { utext_close(&text_); }
  Iterator(const Iterator&) = delete;
  Iterator& operator=(const Iterator&) = delete;

  std::size_t following(std::size_t offset) {
    return static_cast<std::size_t>(shared().following(static_cast<int32_t>(offset)));
  }
  bool isBoundary(std::size_t offset) { return shared().isBoundary(static_cast<int32_t>(offset)); }

 private:
  static icu::BreakIterator& shared() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
      UErrorCode status = U_ZERO_ERROR;
      return std::unique_ptr<icu::BreakIterator>(
          icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    return *iterator;
  }
  UText text_ = UTEXT_INITIALIZER;
};

// True when a boundary certainly lies between two ASCII code units.
inline bool asciiBreak(char16_t before, char16_t after) {
  return before < 0x80 && after < 0x80 && !(before == u'\r' && after == u'\n');
}

int breakProperty(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK); }

bool isControl(int property) { return property == U_GCB_CR || property == U_GCB_LF || property == U_GCB_CONTROL; }

// The boundary rules that can join a pair in which one side is ASCII: controls, extenders and
// spacing marks after, a prepended character before. The others (Hangul syllables, emoji
// sequences, regional indicators) never involve ASCII, so the pair alone decides, and markup
// next to other scripts never needs a break iterator.
bool isBoundaryBetween(char32_t before, char32_t after) {
  const int b = breakProperty(before), a = breakProperty(after);
  if (b == U_GCB_CR && a == U_GCB_LF) return false;
  if (isControl(b) || isControl(a)) return true;
  if (a == U_GCB_EXTEND || a == U_GCB_ZWJ || a == U_GCB_SPACING_MARK) return false;
  return b != U_GCB_PREPEND;
}

}  // namespace

std::size_t nextBoundary(std::u16string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  if (offset + 1 == text.size()) {
    if (text[offset] < 0x80) return text.size();
  } else if (asciiBreak(text[offset], text[offset + 1])) {
    return offset + 1;
  }
  Iterator it(text);
  return it.following(offset);
}

namespace {
// Calls visit(end) for the end of every cluster, in order.
template <class Visit>
void forEachClusterEnd(std::u16string_view text, Visit visit) {
  std::unique_ptr<Iterator> it;  // made only when a non-ASCII stretch needs it
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t next;
    if (i + 1 == n ? text[i] < 0x80 : asciiBreak(text[i], text[i + 1])) {
      next = i + 1;
    } else {
      if (!it) it = std::make_unique<Iterator>(text);
      next = it->following(i);
    }
    visit(next);
    i = next;
  }
}
}  // namespace

std::vector<std::uint32_t> boundaries(std::u16string_view text) {
  std::vector<std::uint32_t> result;
  result.reserve(text.size() + 1);
  result.push_back(0);
  forEachClusterEnd(text, [&](std::size_t end) { result.push_back(static_cast<std::uint32_t>(end)); });
  return result;
}

bool detail::isBoundary(std::u16string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return offset <= text.size();
  if (asciiBreak(text[offset - 1], text[offset])) return true;
  const char32_t before = Text::scalarBefore(text, offset).value;
  const char32_t after = Text::scalarAt(text, offset).value;
  if (before < 0x80 || after < 0x80) return isBoundaryBetween(before, after);
  Iterator it(text);
  return it.isBoundary(offset);
}

std::size_t count(std::u16string_view text) {
  std::size_t n = 0;
  forEachClusterEnd(text, [&](std::size_t) { ++n; });
  return n;
}

bool hasSuffix(std::u16string_view text, std::u16string_view suffix) {
  return text.ends_with(suffix) && isBoundary(text, text.size() - suffix.size());
}

}  // namespace Graphemes
