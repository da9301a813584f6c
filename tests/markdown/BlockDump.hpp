// A compact text form of blocks for case data: one line per block, two spaces per level.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "markdown/ExportDocument.hpp"
#include "platform/Text.hpp"

namespace BlockDump {

// Runs as one quoted string; a hard break (a line-break run, or U+2028 not yet turned into one)
// is one U+2028, so the form does not depend on how the inline stage splits plain text.
inline std::string quotedText(std::u16string_view text) {
  // Only newline, tab and the double quote are escaped; a backslash is copied as it is.
  std::string out = "\"";
  for (char16_t c : text) {
    if (c == u'\n') out += "\\n";
    else if (c == u'\t') out += "\\t";
    else if (c == u'"') out += "\\\"";
    else Text::appendUTF8(out, std::u16string_view(&c, 1));
  }
  return out + "\"";
}

inline std::string runs(const ExportRuns& runs) {
  std::u16string text;
  // All runs are joined before quoting, so style boundaries leave no trace: "a" followed by bold
  // "b" dumps like one run "ab".
  for (const auto& run : runs) text += run.isLineBreak ? u"\u2028" : std::u16string_view(run.text);
  return quotedText(text);
}

inline std::string cells(const std::vector<ExportRuns>& row) {
  std::string out;
  // Cells are joined by " | " with nothing before the first, so an empty row gives an empty
  // string.
  for (std::size_t i = 0; i < row.size(); ++i) out += (i ? " | " : "") + runs(row[i]);
  return out;
}

// Declared first because the single-block overload recurses into child lists.
void append(std::string& out, const std::vector<ExportBlock>& blocks, int level);

inline void append(std::string& out, const ExportBlock& block, int level) {
  // Two spaces per level. Quote contents go one level deeper and list children two, since item
  // lines already sit one level in.
  const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
  std::visit(
      [&](const auto& b) {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, ExportBlock::Heading>) {
          out += indent + "heading " + std::to_string(b.level) + " " + runs(b.runs) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::Paragraph>) {
          out += indent + "paragraph " + runs(b.runs) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::List>) {
          // An ordered list shows its start number, e.g. "list ordered 3".
          out += indent + "list " + (b.ordered ? "ordered " + std::to_string(b.start) : "bullet") + "\n";
          for (const auto& item : b.items) {
            // A task item shows "[x] " or "[ ] "; an item with no checked state shows nothing
            // before its text.
            std::string box = !item.checked ? "" : *item.checked ? "[x] " : "[ ] ";
            out += indent + "  item " + box + runs(item.runs) + "\n";
            append(out, item.children, level + 2);
          }
        } else if constexpr (std::is_same_v<B, ExportBlock::Code>) {
          // A missing language prints a bare "-", which keeps it apart from an empty language
          // printed as "".
          out += indent + "code " + (b.language ? quotedText(*b.language) : "-") + " " + quotedText(b.text) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::Quote>) {
          out += indent + "quote\n";
          append(out, b.blocks, level + 1);
        } else if constexpr (std::is_same_v<B, ExportBlock::Table>) {
          out += indent + "table\n" + indent + "  header " + cells(b.table.headers) + "\n" + indent + "  align";
          // Each column's raw alignment follows one space. A table without alignments leaves the
          // bare word "align".
          for (auto a : b.table.alignments) out += std::string(" ") + rawValue(a);
          out += "\n";
          for (const auto& row : b.table.rows) out += indent + "  row " + cells(row) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::Image>) {
          out += indent + "image " + quotedText(b.source) + " alt " + quotedText(b.alt) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::Math>) {
          out += indent + "math " + quotedText(b.source) + "\n";
        } else if constexpr (std::is_same_v<B, ExportBlock::Diagram>) {
          out += indent + "diagram " + quotedText(b.source) + "\n";
        } else {
          // Any alternative not matched above prints as "rule".
          out += indent + "rule\n";
        }
      },
      block.value);
}

inline void append(std::string& out, const std::vector<ExportBlock>& blocks, int level) {
  for (const auto& block : blocks) append(out, block, level);
}

// Top-level blocks start at level zero, and an empty block list gives an empty string.
inline std::string dump(const std::vector<ExportBlock>& blocks) {
  std::string out;
  append(out, blocks, 0);
  return out;
}

}  // namespace BlockDump
