// The block parser run over stretches of a long document at once.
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

// Whether a stretch parsed on its own has the blocks that the parse in turn gives it, given the
// table padding that the stretches before it spent (`spent`, which grows by the stretch's own when
// it does): its last block ended with it, and no table row of either parse was refused padding.
bool agreesWithParseInTurn(const ChunkBlocks& parsed, std::size_t& spent);

// The parse in turn of the text from the stretch's beginning on, with `spent` of the padding
// budget spent before it; `step` gets each step's blocks.
void parseInTurnFrom(std::u16string_view text, const BlockChunk& chunk, std::size_t spent,
                     const std::function<void(std::span<ExportBlock>)>& step);

// Calls `f(blocks)` for each step's blocks of the stretch, in order.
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
// is cut into stretches of whole top-level blocks of about `stretchLength` units, which `threads`
// helper threads parse. For each step, `prepare(blocks)` runs on the helper thread that parsed it
// and `take(blocks, prepared)` on the calling thread, in the document's order. `passed` is told
// where the text not yet taken begins, once the text before it is read no more. A stretch whose
// blocks could differ from those of the parse in turn is parsed again in turn, with all after it.
template <class Prepare, class Take>
void parseBlocksInParallel(std::u16string_view text, std::size_t stretchLength, std::size_t threads, Prepare prepare,
                           Take take, const std::function<void(const char16_t*)>& passed) {
  using Prepared = decltype(prepare(std::span<ExportBlock>()));
  struct Stretch {
    ChunkBlocks parsed;
    std::vector<Prepared> prepared;  // one for each step
  };
  // Stretches parsed and not yet taken, beyond one for each thread: few, as each holds its blocks.
  constexpr std::size_t stretchesAhead = 2;
  std::vector<BlockChunk> chunks = blockChunks(text, stretchLength);
  auto parse = [&](std::size_t k) {
    Stretch stretch{parseChunk(text, chunks[k]), {}};
    forEachStep(stretch.parsed, [&](std::span<ExportBlock> blocks) { stretch.prepared.push_back(prepare(blocks)); });
    return stretch;
  };
  std::size_t spent = 0;
  auto takeStretch = [&](std::size_t k, Stretch& stretch) {
    if (!agreesWithParseInTurn(stretch.parsed, spent)) return false;
    auto prepared = stretch.prepared.begin();
    forEachStep(stretch.parsed, [&](std::span<ExportBlock> blocks) { take(blocks, *prepared++); });
    passed(text.data() + chunks[k].end);  // this stretch's parse read the next one's first line
    return true;
  };
  std::size_t taken = OrderedWork::run<Stretch>(chunks.size(), threads, threads + stretchesAhead, parse, takeStretch);
  if (taken == chunks.size()) return;
  parseInTurnFrom(text, chunks[taken], spent, [&](std::span<ExportBlock> blocks) {
    auto prepared = prepare(blocks);
    take(blocks, prepared);
  });
}

}  // namespace ExportMarkdownParser
