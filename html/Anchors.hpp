// Heading anchors: slugs made unique across one page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Anchors {

// How often each slug has been handed out on the page.
using Table = std::unordered_map<std::u16string, std::int64_t>;

// The slug of a heading's plain text: lower-cased letters, marks and numbers, "-" for each space,
// "-" and "_" kept, everything else dropped.
std::u16string slug(std::u16string_view text);

// The id for a heading, or empty for none; later duplicates get "-1", "-2", ...
std::u16string uniqueAnchor(std::u16string_view text, Table& used);

}  // namespace Anchors
