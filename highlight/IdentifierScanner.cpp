#include "highlight/IdentifierScanner.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "highlight/EngineClasses.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace {

using EngineClasses::isASCIIWord;

bool endsAtBoundary(std::u16string_view code, std::size_t end) {
  return end == code.size() || code[end] < 128 || EngineClasses::isWordBoundary(code, end);
}

// Bit k tells whether unit at + k is an ASCII word unit; units past the code's end are not.
std::uint32_t asciiWordBits(std::u16string_view code, std::size_t at) {
  UnitSearch::Block block{};
  if (at + UnitSearch::blockSize <= code.size()) {
    block = UnitSearch::load(code.data() + at);
  } else {
    for (std::size_t k = 0; at + k < code.size(); ++k) block[k] = code[at + k];
  }
  using UnitSearch::splat;
  auto words = ((block | splat(0x20)) - splat(u'a') < splat(26)) | (block - splat(u'0') < splat(10)) |
               (block == splat(u'_'));
  // Each unit's lane is all ones or all zeros: its lowest bit, gathered by one multiplication per
  // four lanes, is its bit of the result.
  std::uint64_t halves[2];
  std::memcpy(halves, &words, sizeof halves);
  constexpr std::uint64_t lowBits = 0x0001000100010001, gather = 0x0001000200040008;
  auto half = [&](std::uint64_t lanes) { return static_cast<std::uint32_t>(((lanes & lowBits) * gather) >> 48) & 0xF; };
  return half(halves[0]) | (half(halves[1]) << 4);
}

}  // namespace

namespace IdentifierScanner {

std::vector<TextRange> wordRuns(std::u16string_view code) {
  std::vector<TextRange> runs;
  // Code holds about one run for every six units; a short block then needs one allocation.
  runs.reserve(std::min<std::size_t>(code.size() / 6 + 4, 1 << 12));
  std::size_t start = 0;
  auto end = [&](std::size_t position) {
    if (start == 0 || code[start - 1] < 128 || EngineClasses::isWordBoundary(code, start))
      runs.push_back({start, position - start});
  };
  // Eight units are classified at a time; the bits where the class changes are the runs' ends.
  std::uint32_t previous = 0;  // whether the unit before the block is a word unit
  for (std::size_t at = 0; at < code.size(); at += UnitSearch::blockSize) {
    std::uint32_t words = asciiWordBits(code, at);
    for (std::uint32_t changes = (words ^ ((words << 1) | previous)) & 0xFF; changes != 0; changes &= changes - 1) {
      std::size_t position = at + static_cast<std::size_t>(__builtin_ctz(changes));
      if (((words >> (position - at)) & 1) != 0) {
        start = position;
      } else {
        end(position);
      }
    }
    previous = words >> (UnitSearch::blockSize - 1);
  }
  // A partial last block ends its run at the units past the code, which are no word units.
  if (previous != 0) end(code.size());
  return runs;
}

std::vector<TextRange> keywords(std::u16string_view code, const std::vector<TextRange>& runs, const KeywordSet& words) {
  std::vector<TextRange> result;
  for (const auto& run : runs)
    if (words.contains(code.substr(run.location, run.length)) && endsAtBoundary(code, run.end())) result.push_back(run);
  return result;
}

std::vector<TextRange> functionNames(std::u16string_view code, const std::vector<TextRange>& runs) {
  std::vector<TextRange> result;
  for (const auto& run : runs) {
    if (code[run.location] >= u'0' && code[run.location] <= u'9') continue;
    std::size_t next = EngineClasses::skipSpaces(code, run.end());
    if (next < code.size() && code[next] == u'(') result.push_back(run);
  }
  return result;
}

std::vector<TextRange> typeNames(std::u16string_view code, const std::vector<TextRange>& runs) {
  std::vector<TextRange> result;
  for (const auto& run : runs)
    if (code[run.location] >= u'A' && code[run.location] <= u'Z' && endsAtBoundary(code, run.end()))
      result.push_back(run);
  return result;
}

std::vector<TextRange> annotations(std::u16string_view code) {
  std::vector<TextRange> result;
  for (std::size_t at = UnitSearch::find(code, 0, u'@'); at != std::u16string_view::npos;
       at = UnitSearch::find(code, at + 1, u'@')) {
    if (at + 1 == code.size() || !isASCIIWord(code[at + 1]) || (code[at + 1] >= u'0' && code[at + 1] <= u'9')) continue;
    if (at > 0 && EngineClasses::isWordCharacter(Text::scalarBefore(code, at).value)) continue;
    std::size_t end = at + 2;
    while (end < code.size() && isASCIIWord(code[end])) ++end;
    result.push_back({at, end - at});
    at = end - 1;
  }
  return result;
}

}  // namespace IdentifierScanner
