#include "platform/Regex.hpp"

#include <unordered_map>

std::u16string_view RegexMatch::group(std::u16string_view text, std::size_t index) const {
  if (index >= groups.size() || !groups[index].found()) return {};
  return text.substr(groups[index].location, groups[index].length);
}

namespace {

std::shared_ptr<const icu::RegexPattern> compiled(std::u16string_view pattern, std::uint32_t options) {
  // The system's patterns are a fixed set, so the cache stays small; a cap keeps it so.
  thread_local std::unordered_map<std::u16string, std::shared_ptr<const icu::RegexPattern>> cache;
  std::u16string key(pattern);
  key.push_back(static_cast<char16_t>(options & 0xFFFF));
  key.push_back(static_cast<char16_t>(options >> 16));
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  if (cache.size() >= 512) cache.clear();
  UErrorCode status = U_ZERO_ERROR;
  UParseError error;
  icu::UnicodeString source(false, reinterpret_cast<const UChar*>(pattern.data()),
                            static_cast<int32_t>(pattern.size()));
  std::shared_ptr<const icu::RegexPattern> result(icu::RegexPattern::compile(source, options, error, status));
  if (U_FAILURE(status)) result.reset();
  cache.emplace(std::move(key), result);
  return result;
}

RegexMatch matchOf(icu::RegexMatcher& matcher, UErrorCode& status) {
  RegexMatch match;
  int32_t count = matcher.groupCount();
  match.groups.resize(static_cast<std::size_t>(count) + 1);
  for (int32_t g = 0; g <= count; ++g) {
    int32_t start = matcher.start(g, status);
    if (start < 0) continue;
    int32_t end = matcher.end(g, status);
    match.groups[static_cast<std::size_t>(g)] = {static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(end - start)};
  }
  return match;
}

}  // namespace

Regex::Regex(std::u16string_view pattern, std::uint32_t options) : pattern_(compiled(pattern, options)) {}

bool Regex::enumerateMatches(std::u16string_view text, const std::function<bool(const RegexMatch&)>& visit,
                             std::size_t from) const {
  if (!pattern_ || from > text.size()) return true;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.data()),
                           static_cast<int32_t>(text.size()));
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
  if (U_FAILURE(status)) return true;
  if (timeLimit_ > 0) matcher->setTimeLimit(timeLimit_, status);
  if (from > 0) {
    matcher->reset(static_cast<int64_t>(from), status);
    if (U_FAILURE(status)) return true;
  }
  while (matcher->find(status)) {
    if (U_FAILURE(status)) break;
    if (!visit(matchOf(*matcher, status))) return true;
  }
  return U_SUCCESS(status);
}

std::vector<RegexMatch> Regex::allMatches(std::u16string_view text) const {
  std::vector<RegexMatch> matches;
  enumerateMatches(text, [&](const RegexMatch& m) {
    matches.push_back(m);
    return true;
  });
  return matches;
}

std::optional<RegexMatch> Regex::firstMatch(std::u16string_view text, std::size_t from) const {
  std::optional<RegexMatch> first;
  enumerateMatches(text, [&](const RegexMatch& m) {
    first = m;
    return false;
  }, from);
  return first;
}

std::u16string Regex::replacingMatches(
    std::u16string_view text,
    const std::function<std::u16string(const RegexMatch&, std::u16string_view)>& transform) const {
  std::u16string out;
  std::size_t copied = 0;
  bool matched = false;
  enumerateMatches(text, [&](const RegexMatch& m) {
    matched = true;
    out.append(text.substr(copied, m.range().location - copied));
    out.append(transform(m, text));
    copied = m.range().end();
    return true;
  });
  if (!matched) return std::u16string(text);
  out.append(text.substr(copied));
  return out;
}
