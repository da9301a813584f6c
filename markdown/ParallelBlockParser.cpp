#include "markdown/ParallelBlockParser.hpp"

#include "markdown/MarkdownTableParser.hpp"

namespace ExportMarkdownParser {

bool agreesWithParseInTurn(const ChunkBlocks& parsed, std::size_t& spent) {
  // Parsed from a whole budget, the chunk was refused no padding while it spent no more than
  // leaves room for the widest padding of a row; in turn neither, while the chunks before it
  // and it spent no more than that together.
  constexpr std::size_t spendable = MarkdownTableParser::maximumPaddingCells -
                                    MarkdownTableParser::maximumPaddedColumns;
  if (!parsed.whole || parsed.paddingSpent > spendable - spent) return false;
  spent += parsed.paddingSpent;
  return true;
}

void parseInTurnFrom(std::u16string_view text, const BlockChunk& chunk, std::size_t spent,
                     const std::function<void(std::span<ExportBlock>)>& step) {
  std::vector<std::u16string_view> lines = splitLines(text.substr(chunk.begin));
  parseBlocks(
      lines, [&](std::vector<ExportBlock>& blocks, std::size_t) { step(blocks); },
      MarkdownTableParser::maximumPaddingCells - spent);
}

}  // namespace ExportMarkdownParser
