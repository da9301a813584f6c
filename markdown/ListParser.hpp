// List items: markers, columns of indentation, and the collection of items into one list block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "markdown/BlockParser.hpp"
#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

struct ListMarker {
  std::int64_t indent;         // columns before the marker; a tab counts 4
  std::int64_t contentIndent;  // column where the item's content begins
  bool ordered;
  std::int64_t number;         // 0 for a bullet
  std::u16string_view content; // the line after the marker and one space or tab; a view into the line
  bool operator==(const ListMarker&) const = default;
};

std::optional<ListMarker> listMarker(std::u16string_view line);

// The list that starts at `from` and the index of the first line after it, at `level`. The lines of each item are rewritten in place
// to the item's own lines (see parseBlocks in BlockParser.hpp).
std::pair<ExportBlock, std::size_t> parseList(std::span<std::u16string_view> lines, std::size_t from,
                                              const ListMarker& firstMarker, BlockLevel level);

// One item from its collected lines, the marker's content first; the first line may be rewritten.
ExportListItem makeItem(std::span<std::u16string_view> lines, BlockLevel level);

std::int64_t leadingColumns(std::u16string_view line);
std::u16string_view removingColumns(std::int64_t columns, std::u16string_view line);

}  // namespace ExportMarkdownParser
