// The elements of the inline styles: written around a run's text, then joined between neighbours.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "markdown/ExportDocument.hpp"

namespace StyleElements {

struct StyleElement {
  std::u16string_view name;
  std::u16string_view opening;
  std::u16string_view closing;
  bool (*applies)(const ExportRun&);
};

// Innermost first: the order in which a run's text is wrapped.
inline constexpr std::array<StyleElement, 5> nesting{{
    {u"code", u"<code>", u"</code>", [](const ExportRun& r) -> bool { return r.code; }},
    {u"strong", u"<strong>", u"</strong>", [](const ExportRun& r) -> bool { return r.bold; }},
    {u"em", u"<em>", u"</em>", [](const ExportRun& r) -> bool { return r.italic; }},
    {u"del", u"<del>", u"</del>", [](const ExportRun& r) -> bool { return r.strike; }},
    {u"mark", u"<mark>", u"</mark>", [](const ExportRun& r) -> bool { return r.highlight; }},
}};

// The merge's passes over touching tags, one per element, as indexes into `nesting`. A pair
// that a pass brings together waits for a later pass, so the order shows in the page.
inline constexpr std::array<std::size_t, 5> mergePasses{1, 2, 3, 4, 0};
static_assert(std::ranges::is_permutation(mergePasses, std::array<std::size_t, 5>{0, 1, 2, 3, 4}));

constexpr bool tagsNameElement(const StyleElement& e) {
  const std::size_t n = e.name.size();
  return e.opening.size() == n + 2 && e.opening.starts_with(u'<') && e.opening.substr(1, n) == e.name &&
         e.opening.ends_with(u'>') && e.closing.size() == n + 3 && e.closing.starts_with(u"</") &&
         e.closing.substr(2, n) == e.name && e.closing.ends_with(u'>');
}
static_assert(std::ranges::all_of(nesting, tagsNameElement));

}  // namespace StyleElements
