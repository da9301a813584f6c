#include "html/TableWriter.hpp"

#include <algorithm>
#include <string_view>

#include "html/RunWriter.hpp"

namespace TableWriter {
namespace {

std::u16string_view alignment(const ExportTable& table, std::size_t column) {
  if (column >= table.alignments.size()) return u"";
  switch (table.alignments[column]) {
    case MarkdownTableAlignment::left: return u" style=\"text-align:left\"";
    case MarkdownTableAlignment::center: return u" style=\"text-align:center\"";
    case MarkdownTableAlignment::right: return u" style=\"text-align:right\"";
    case MarkdownTableAlignment::none: break;
  }
  return u"";
}

void appendCell(std::u16string& out, std::u16string_view tag, std::u16string_view align, const ExportRuns& runs,
                const MarkdownHTMLWriter& writer) {
  out += u'<';
  out += tag;
  out += align;
  out += u'>';
  RunWriter::append(out, runs, writer);
  out += u"</";
  out += tag;
  out += u'>';
}

}  // namespace

void append(std::u16string& out, const ExportTable& table, const MarkdownHTMLWriter& writer,
            std::size_t& paddingBudget) {
  out += u"<div class=\"table-wrap\"><table>\n<thead><tr>";
  for (std::size_t i = 0; i < table.headers.size(); ++i)
    appendCell(out, u"th", alignment(table, i), table.headers[i], writer);
  out += u"</tr></thead>\n<tbody>\n";
  const std::size_t paddedWidth = std::min(table.headers.size(), maximumPaddedColumns);
  const ExportRuns empty;
  for (const auto& row : table.rows) {
    out += u"<tr>";
    std::size_t padding = std::min(paddedWidth > row.size() ? paddedWidth - row.size() : 0, paddingBudget);
    paddingBudget -= padding;
    std::size_t columns = row.size() + padding;
    for (std::size_t c = 0; c < columns; ++c)
      appendCell(out, u"td", alignment(table, c), c < row.size() ? row[c] : empty, writer);
    out += u"</tr>\n";
  }
  out += u"</tbody>\n</table></div>\n";
}

}  // namespace TableWriter
