// Tables: a header row and body rows, each cell with its column's alignment.
#pragma once

#include <cstddef>
#include <string>

#include "html/MarkdownHTMLWriter.hpp"
#include "markdown/ExportDocument.hpp"

namespace TableWriter {

// Rows narrower than the header are padded with empty cells, but never beyond this many
// columns, so a header far wider than its rows cannot multiply the page.
constexpr std::size_t maximumPaddedColumns = 128;

void append(std::u16string& out, const ExportTable& table, const MarkdownHTMLWriter& writer);

}  // namespace TableWriter
