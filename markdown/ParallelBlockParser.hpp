// The block parser run over chunks of a long document at once.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "markdown/ExportDocument.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/OrderedWork.hpp"

namespace ExportMarkdownParser {

// Whether a chunk parsed on its own has the blocks that the parse in turn gives it, given the
// table padding that the chunks before it spent (`spent`, which grows by the chunk's own when
// it does): its last block ended with it, and no table row of either parse was refused padding.
bool agreesWithParseInTurn(const ChunkBlocks& parsed, std::size_t& spent);

// The parse in turn of the text from the chunk's beginning on, with `spent` of the padding
// budget spent before it; `step` gets each step's blocks.
void parseInTurnFrom(std::u16string_view text, const BlockChunk& chunk, std::size_t spent,
                     const std::function<void(std::span<ExportBlock>)>& step);

// Calls `f(blocks)` for each step's blocks of the chunk, in order.
template <class F>
void forEachStep(ChunkBlocks& parsed, F f) {
  std::span<ExportBlock> blocks = parsed.blocks;
  std::size_t begin = 0;
  for (std::size_t end : parsed.ends) {
    f(blocks.subspan(begin, end - begin));
    begin = end;
  }
}

// The blocks of the whole text, as `parseBlocks` gives them, step by step and in order: the text
// is cut into chunks of whole top-level blocks of about `chunkLength` units, which `threads`
// helper threads parse. For each step, `prepare(blocks)` runs on the helper thread that parsed it
// and `take(blocks, prepared)` on the calling thread, in the document's order. `passed` is told
// where the text not yet taken begins, once the text before it is read no more. A chunk whose
// blocks could differ from those of the parse in turn is parsed again in turn, with all after it.
template <class Prepare, class Take>
void parseBlocksInParallel(std::u16string_view text, std::size_t chunkLength, std::size_t threads, Prepare prepare,
                           Take take, const std::function<void(const char16_t*)>& passed) {
  using Prepared = decltype(prepare(std::span<ExportBlock>()));
  struct ParsedChunk {
    ChunkBlocks parsed;
    std::vector<Prepared> prepared;  // one for each step
  };
  // Chunks parsed and not yet taken, beyond one for each thread: few, as each holds its blocks.
  constexpr std::size_t chunksAhead = 2;
  std::vector<BlockChunk> chunks = blockChunks(text, chunkLength);
  auto parse = [&](std::size_t k) {
    ParsedChunk chunk{parseChunk(text, chunks[k]), {}};
    forEachStep(chunk.parsed, [&](std::span<ExportBlock> blocks) { chunk.prepared.push_back(prepare(blocks)); });
    return chunk;
  };
  std::size_t spent = 0;
  auto takeChunk = [&](std::size_t k, ParsedChunk& chunk) {
    if (!agreesWithParseInTurn(chunk.parsed, spent)) return false;
    auto prepared = chunk.prepared.begin();
    forEachStep(chunk.parsed, [&](std::span<ExportBlock> blocks) { take(blocks, *prepared++); });
    passed(text.data() + chunks[k].end);  // this chunk's parse read the next one's first line
    return true;
  };
  std::size_t taken = OrderedWork::run<ParsedChunk>(chunks.size(), threads, threads + chunksAhead, parse, takeChunk);
  if (taken == chunks.size()) return;
  parseInTurnFrom(text, chunks[taken], spent, [&](std::span<ExportBlock> blocks) {
    auto prepared = prepare(blocks);
    take(blocks, prepared);
  });
}

}  // namespace ExportMarkdownParser
