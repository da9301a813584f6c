// Regular expressions in ICU syntax over UTF-16, with group ranges in code units.
// Compiled patterns are cached per thread; nothing is shared between threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include <unicode/regex.h>

struct TextRange {
  static constexpr std::size_t notFound = static_cast<std::size_t>(-1);
  std::size_t location = notFound;
  std::size_t length = 0;
  std::size_t end() const { return location + length; }
  bool found() const { return location != notFound; }
  bool operator==(const TextRange&) const = default;
};

struct RegexMatch {
  std::vector<TextRange> groups;  // group 0 first; a group that took no part is not found
  TextRange range() const { return groups.front(); }
  // The group's text, empty when the group took no part.
  std::u16string_view group(std::u16string_view text, std::size_t index) const;
};

class Regex {
 public:
  enum Option : std::uint32_t {
    caseInsensitive = 2,          // UREGEX_CASE_INSENSITIVE
    anchorsMatchLines = 8,        // UREGEX_MULTILINE
    dotMatchesLineSeparators = 32 // UREGEX_DOTALL
  };

  explicit Regex(std::u16string_view pattern, std::uint32_t options = 0);

  // A pattern that does not compile matches nothing.
  bool isValid() const { return pattern_ != nullptr; }

  // Bounds the work of one search (in the engine's steps, about a millisecond each);
  // a search that runs out ends the enumeration as if no further match existed.
  void setTimeLimit(std::int32_t steps) { timeLimit_ = steps; }

  // Visits the matches from `from` on, left to right; the visitor returns false to stop.
  // Returns false when a search ran out of time or stack.
  bool enumerateMatches(std::u16string_view text, const std::function<bool(const RegexMatch&)>& visit,
                        std::size_t from = 0) const;

  std::vector<RegexMatch> allMatches(std::u16string_view text) const;
  std::optional<RegexMatch> firstMatch(std::u16string_view text, std::size_t from = 0) const;

  // Replaces every match by what the transform makes of it.
  std::u16string replacingMatches(
      std::u16string_view text,
      const std::function<std::u16string(const RegexMatch&, std::u16string_view text)>& transform) const;

 private:
  std::shared_ptr<const icu::RegexPattern> pattern_;
  std::int32_t timeLimit_ = 0;
};
