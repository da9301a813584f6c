#include "html/ElementMerging.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "html/StyleElements.hpp"
#include "platform/UnitSearch.hpp"

namespace ElementMerging {
namespace {

using StyleElements::nesting;

// A tag of one of the elements: its index in `nesting` times two, plus one when it closes.
using Tag = std::uint8_t;
constexpr Tag opening(std::size_t element) { return static_cast<Tag>(element * 2); }
constexpr Tag closing(std::size_t element) { return static_cast<Tag>(element * 2 + 1); }
std::u16string_view text(Tag tag) { return tag % 2 ? nesting[tag / 2].closing : nesting[tag / 2].opening; }

// The tag of one of the elements that starts at page[at], a '<'; its length is 0 for any other.
std::pair<Tag, std::size_t> tagAt(std::u16string_view page, std::size_t at) {
  bool closes = at + 1 < page.size() && page[at + 1] == u'/';
  std::size_t nameStart = at + 1 + closes;
  if (nameStart >= page.size()) return {0, 0};
  for (std::size_t element = 0; element < nesting.size(); ++element) {
    std::u16string_view name = nesting[element].name;
    std::size_t end = nameStart + name.size();
    if (page[nameStart] == name[0] && end < page.size() && page[end] == u'>' &&
        page.substr(nameStart, name.size()) == name)
      return {closes ? closing(element) : opening(element), end + 1 - at};
  }
  return {0, 0};
}

// The next '<' from `from` on, or npos: this search is most of the merge's work.
std::size_t nextTagStart(std::u16string_view page, std::size_t from) {
  std::size_t at = UnitSearch::find<u'<'>(page, from);
  return at == page.size() ? std::u16string_view::npos : at;
}

// One pass per element over a run of tags with no text between them. Each search resumes after
// the pair it removed, so a pair that the removal brings together waits for a later pass.
void removePairs(std::vector<Tag>& tags) {
  for (std::size_t element : StyleElements::mergePasses) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (i + 1 < tags.size() && tags[i] == closing(element) && tags[i + 1] == opening(element)) {
        ++i;
        continue;
      }
      tags[kept++] = tags[i];
    }
    tags.resize(kept);
  }
}

// Rewrites the page in place from `start`: kept text moves left over what was removed. Only
// tags are ever removed, so text between two tags keeps them apart for good, and each run of
// touching tags is merged on its own.
class Compaction {
 public:
  Compaction(std::u16string& page, std::size_t start) : page_(page), write_(start), read_(start) {}

  // The tags `tags` found at page[start, end) become the tags left in `tags`.
  void replace(std::size_t start, std::size_t end, const std::vector<Tag>& tags) {
    keepUpTo(start);
    for (Tag tag : tags) {
      std::u16string_view kept = text(tag);
      std::char_traits<char16_t>::copy(page_.data() + write_, kept.data(), kept.size());
      write_ += kept.size();
    }
    read_ = end;
  }

  void finish() {
    keepUpTo(page_.size());
    page_.resize(write_);
  }

 private:
  void keepUpTo(std::size_t end) {
    if (write_ != read_) std::char_traits<char16_t>::move(page_.data() + write_, page_.data() + read_, end - read_);
    write_ += end - read_;
    read_ = end;
  }

  std::u16string& page_;
  std::size_t write_;
  std::size_t read_;
};

}  // namespace

void mergeAdjacentElements(std::u16string& out, std::size_t start) {
  std::u16string_view page = out;
  Compaction compaction(out, start);
  std::vector<Tag> touching;
  std::size_t runStart = 0;
  std::size_t runEnd = 0;
  auto mergeRun = [&] {
    std::size_t found = touching.size();
    if (found > 1) removePairs(touching);
    if (touching.size() < found) compaction.replace(runStart, runEnd, touching);
    touching.clear();
  };
  for (std::size_t at = nextTagStart(page, start); at != std::u16string_view::npos; at = nextTagStart(page, at + 1)) {
    auto [tag, length] = tagAt(page, at);
    if (length == 0) continue;
    if (at != runEnd) {
      mergeRun();
      runStart = at;
    }
    touching.push_back(tag);
    runEnd = at + length;
  }
  mergeRun();
  compaction.finish();
}

}  // namespace ElementMerging
