/*
 * Recognises list markers and gathers consecutive items of one kind into a list block. parseList
 * claims each item's following lines by indentation or lazy continuation, rewrites them in place
 * to the item's own text, and hands them to makeItem, which strips a task box and parses them as
 * blocks one level deeper.
 */
#include "markdown/ListParser.hpp"

#include "markdown/BlockParser.hpp"
#include "markdown/BlockSyntax.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {
namespace {

// A space or tab at i that is a whole character (not the base of a combining sequence).
bool isIndentCharacter(std::u16string_view line, std::size_t i) {
  // A space carrying a combining mark is content, not indentation, so indentation stops there.
  return (line[i] == u' ' || line[i] == u'\t') && Graphemes::isWholeCharacters(line, i, 1);
}

std::int64_t columnsOf(char16_t c) { return c == u'\t' ? 4 : 1; }

bool startsWithSpaceOrTab(std::u16string_view text) {
  return Graphemes::hasPrefix(text, u" ") || Graphemes::hasPrefix(text, u"\t");
}

bool isBullet(std::u16string_view rest) {
  for (std::u16string_view bullet : {u"-", u"*", u"+", u"\u2022"}) {
    if (Graphemes::hasPrefix(rest, bullet)) return true;
  }
  return false;
}

// Each bullet is one code unit, so the content starts after it and one space or tab, at column
// indent + 2; a line such as "- - -" is a thematic break instead.
std::optional<ListMarker> bulletMarker(std::int64_t indent, std::u16string_view rest) {
  std::u16string_view after = rest.substr(1);
  if (!startsWithSpaceOrTab(after)) return std::nullopt;
  if (isThematicBreak(Text::trimmed(rest))) return std::nullopt;
  return ListMarker{indent, indent + 2, false, 0, after.substr(1)};
}

std::optional<ListMarker> orderedMarker(std::int64_t indent, std::u16string_view rest) {
  std::size_t digits = 0;
  std::int64_t number = 0;
  // At most 10 digits are read so that a tenth one is seen and rejected below; nine digits cannot
  // overflow the number.
  while (digits < rest.size() && digits < 10 && rest[digits] >= u'0' && rest[digits] <= u'9') {
    number = number * 10 + (rest[digits] - u'0');
    ++digits;
  }
  // A mark on the last digit makes it no digit, and what follows it no delimiter.
  if (digits == 0 || digits > 9 || !Graphemes::isBoundary(rest, digits)) return std::nullopt;
  if (digits == rest.size() || (rest[digits] != u'.' && rest[digits] != u')')) return std::nullopt;
  std::u16string_view after = rest.substr(digits + 1);
  if (!Graphemes::isBoundary(rest, digits + 1) || !startsWithSpaceOrTab(after)) return std::nullopt;
  const auto width = static_cast<std::int64_t>(digits);
  // For "12. x" at indent 0: digits is 2, the content column is 4 and the content is "x".
  return ListMarker{indent, indent + width + 2, true, number, after.substr(1)};
}

struct Indentation {
  std::int64_t columns = 0;
  std::size_t length = 0;  // code units
};

Indentation indentation(std::u16string_view line) {
  Indentation result;
  while (result.length < line.size() && isIndentCharacter(line, result.length)) {
    result.columns += columnsOf(line[result.length]);
    ++result.length;
  }
  return result;
}

}  // namespace

std::int64_t leadingColumns(std::u16string_view line) { return indentation(line).columns; }

// Whole indent characters are removed until at least `columns` are gone, so a tab may remove more
// than asked: removing 2 columns from "\tx" leaves "x".
std::u16string_view removingColumns(std::int64_t columns, std::u16string_view line) {
  std::int64_t removed = 0;
  std::size_t i = 0;
  while (removed < columns && i < line.size() && isIndentCharacter(line, i)) {
    removed += columnsOf(line[i]);
    ++i;
  }
  return line.substr(i);
}

std::optional<ListMarker> listMarker(std::u16string_view line) {
  const Indentation indent = indentation(line);
  std::u16string_view rest = line.substr(indent.length);
  if (rest.empty()) return std::nullopt;
  if (isBullet(rest)) return bulletMarker(indent.columns, rest);
  return orderedMarker(indent.columns, rest);
}

// A task box counts only when followed by a space or the end of the line; "[x]y" is left as text.
ExportListItem makeItem(std::span<std::u16string_view> lines, BlockLevel level) {
  ExportListItem item;
  if (lines.empty()) return item;
  std::u16string_view first = Text::trimmed(lines.front());
  for (std::u16string_view box : {u"[ ]", u"[x]", u"[X]"}) {
    if (!first.starts_with(box)) continue;
    std::u16string_view after = first.substr(3);
    if (!after.empty() && !Graphemes::hasPrefix(after, u" ")) break;
    item.checked = box != u"[ ]";
    lines.front() = Text::trimmed(after);
    break;
  }
  // A leading paragraph becomes the item's runs; every later block becomes a child.
  std::vector<ExportBlock> blocks = parseBlocks(lines, level.deeper());
  auto blockIt = blocks.begin();
  if (blockIt != blocks.end()) {
    if (auto* paragraph = std::get_if<ExportBlock::Paragraph>(&blockIt->value)) {
      item.runs = std::move(paragraph->runs);
      ++blockIt;
    }
  }
  item.children.assign(std::make_move_iterator(blockIt), std::make_move_iterator(blocks.end()));
  return item;
}

std::pair<ExportBlock, std::size_t> parseList(std::span<std::u16string_view> lines, std::size_t from,
                                              const ListMarker& firstMarker, BlockLevel level) {
  const std::int64_t base = firstMarker.indent;
  ExportBlock::List list{firstMarker.ordered, firstMarker.number, {}};
  std::size_t i = from;
  while (i < lines.size()) {
    auto marker = listMarker(lines[i]);
    // A sibling item must be of the same kind and start at the first marker's indent or one column
    // more; anything else ends the list.
    if (!marker || marker->ordered != list.ordered || marker->indent < base || marker->indent >= base + 2) break;
    // The item's lines are rewritten in place: each consumed line becomes what the item holds.
    const std::size_t first = i;
    std::size_t end = i + 1;  // after the last line that belongs to the item
    lines[first] = marker->content;
    const std::int64_t contentIndent = marker->contentIndent;
    for (++i; i < lines.size(); ++i) {
      std::u16string_view line = lines[i];
      std::u16string_view t = Text::trimmed(line);
      if (t.empty()) continue;  // pending until a continuation claims it
      const std::int64_t columns = leadingColumns(line);
      if (columns >= contentIndent) {
        // Blank lines before an indented continuation join the item as empty lines. Example: with
        // content at column 2, "  b" becomes "b".
        for (std::size_t blank = end; blank < i; ++blank) lines[blank] = std::u16string_view();
        lines[i] = removingColumns(contentIndent, line);
      } else if (end == i && columns > base && !startsNewBlock(line, t)) {
        lines[i] = t;  // lazy continuation
      } else {
        break;
      }
      end = i + 1;
    }
    // Blank lines after the item's last line are consumed but belong to no item.
    list.items.push_back(makeItem(lines.subspan(first, end - first), level));
  }
  // i is the line that ended the list, or lines.size(), so blank lines before it are consumed with
  // the list.
  return {ExportBlock(std::move(list)), i};
}

}  // namespace ExportMarkdownParser
