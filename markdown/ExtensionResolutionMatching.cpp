/*
 * Runs each case-insensitive pattern through a per-thread cache of compiled patterns and one
 * engine matcher per Pattern, which is handed new input only when the surrounding text changes.
 * Each search is confined to a region offset into that input. A Pattern asks its hand-written
 * shortcut first and uses the engine only on an `engine` answer; `range` and `group` then read
 * whichever of the two answered last. EnclosedPattern combines two Patterns and remembers the
 * current line piece and its last closer search, so rising starts reuse them. `setText` must come
 * before any match, and the text must stay in place while searches run.
 */
#include "markdown/ExtensionResolutionMatching.hpp"

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_map>

#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace ExtensionResolutionMatching {
namespace {

// Compiled once per thread: a pattern may be shared by matchers, a matcher by nobody.
const icu::RegexPattern* compiled(std::u16string_view source) {
  thread_local std::unordered_map<std::u16string, std::unique_ptr<icu::RegexPattern>> cache;
  auto [entry, isNew] = cache.try_emplace(std::u16string(source));
  if (isNew) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    // The pattern string aliases the source's units without copying; its length is cast to the
    // engine's 32-bit size.
    icu::UnicodeString pattern(false, reinterpret_cast<const UChar*>(source.data()),
                               static_cast<int32_t>(source.size()));
    entry->second.reset(icu::RegexPattern::compile(pattern, UREGEX_CASE_INSENSITIVE, error, status));
    // A failed compile leaves a null entry in the cache, so the source is not compiled again and
    // every later call returns null.
    if (U_FAILURE(status)) entry->second.reset();
  }
  return entry->second.get();
}

// The line terminators at which the engine's "." stops: LF through CR, NEL, LS and PS.
bool endsDotLine(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool contains(std::u16string_view outer, std::u16string_view inner) {
  // std::less_equal orders any pointers, even into unrelated buffers; the INT32_MAX bound keeps
  // `around` within the engine's 32-bit lengths, and an empty `around` means none was given.
  std::less_equal<const char16_t*> notAfter;
  return !outer.empty() && outer.size() <= INT32_MAX && notAfter(outer.data(), inner.data()) &&
         notAfter(inner.data() + inner.size(), outer.data() + outer.size());
}

}  // namespace

Pattern::Pattern(std::u16string_view source, Shortcut shortcut) : source_(source), shortcut_(shortcut) {}
Pattern::~Pattern() = default;

void Pattern::setText(std::u16string_view text, std::u16string_view around) {
  text_ = text;
  // For example, a text starting 2 units into `around` gives an offset of 2; a text outside
  // `around` is itself the input, with offset 0.
  std::u16string_view input = contains(around, text) ? around : text;
  // Compared by address and size, because the engine input aliases memory: equal content at
  // another address still needs a reset.
  if (input.data() != input_.data() || input.size() != input_.size()) inputChanged_ = true;
  input_ = input;
  offset_ = static_cast<std::size_t>(text.data() - input.data());
}

bool Pattern::prepared() {
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher_) {
    const icu::RegexPattern* pattern = compiled(source_);
    if (!pattern) return false;
    matcher_.reset(pattern->matcher(status));
    if (U_FAILURE(status)) {
      matcher_.reset();
      return false;
    }
    matcher_->setTimeLimit(searchTimeLimit, status);
  }
  if (inputChanged_) {
    engineInput_.setTo(false, reinterpret_cast<const UChar*>(input_.data()), static_cast<int32_t>(input_.size()));
    matcher_->reset(engineInput_);
    inputChanged_ = false;
  }
  return true;
}

bool Pattern::matchesAt(std::size_t start, std::size_t limit) {
  if (shortcut_) {
    Answer answer = shortcut_(text_, start, limit, shortcutGroups_);
    // A yes or no from the shortcut settles the search without compiling anything.
    if (answer != Answer::engine) return lastFromShortcut_ = answer == Answer::yes;
  }
  lastFromShortcut_ = false;
  if (!prepared()) return false;
  UErrorCode status = U_ZERO_ERROR;
  // The region is in input coordinates, so `range` later subtracts the offset; `lookingAt` anchors
  // the match at the region's start.
  matcher_->region(static_cast<int64_t>(offset_ + start), static_cast<int64_t>(offset_ + limit), status);
  return U_SUCCESS(status) && matcher_->lookingAt(status) && U_SUCCESS(status);
}

bool Pattern::find(std::size_t start, std::size_t limit) {
  lastFromShortcut_ = false;
  if (!prepared()) return false;
  UErrorCode status = U_ZERO_ERROR;
  matcher_->region(static_cast<int64_t>(offset_ + start), static_cast<int64_t>(offset_ + limit), status);
  return U_SUCCESS(status) && matcher_->find(status) && U_SUCCESS(status);
}

void Pattern::found(const Groups& groups) {
  shortcutGroups_ = groups;
  lastFromShortcut_ = true;
}

TextRange Pattern::range(int group) const {
  if (lastFromShortcut_)
    return group >= 0 && static_cast<std::size_t>(group) < shortcutGroups_.size() ? shortcutGroups_[group]
                                                                                  : TextRange{};
  if (!matcher_) return {};  // nothing searched by the engine yet
  UErrorCode status = U_ZERO_ERROR;
  int64_t start = matcher_->start64(group, status);
  // A group that took no part reports a negative start and reads as empty.
  if (U_FAILURE(status) || start < 0) return {};
  int64_t end = matcher_->end64(group, status);
  return {static_cast<std::size_t>(start) - offset_, static_cast<std::size_t>(end - start)};
}

std::u16string_view Pattern::group(int group) const {
  TextRange found = range(group);
  if (!found.found()) return {};
  return text_.substr(found.location, found.length);
}

void EnclosedPattern::setText(std::u16string_view text, std::u16string_view around) {
  text_ = text;
  pattern_.setText(text, around);
  closer_.setText(text, around);
  // A new text invalidates every remembered piece and closer position.
  pieceFrom_ = pieceEnd_ = closerFrom_ = closerAt_ = unknown;
}

std::size_t EnclosedPattern::pieceEnd(std::size_t start) {
  // Every start inside one piece shares its end, since no terminator lies between.
  if (pieceFrom_ != unknown && start >= pieceFrom_ && start < pieceEnd_) return pieceEnd_;
  std::size_t end = start;
  while (end < text_.size() && !endsDotLine(text_[end])) ++end;
  pieceFrom_ = start;
  pieceEnd_ = end;
  closerFrom_ = closerAt_ = unknown;
  return end;
}

// A closer cannot begin inside the opening, whose second character is never "/", so the first
// closer from the opening's start is the one its lazy middle runs to. Starts only grow while one
// text is read, so no stretch of a piece is searched twice.
bool EnclosedPattern::closerFollows(std::size_t start) {
  std::size_t end = pieceEnd(start);
  // The search is known when it began at or before `start` in this piece and either found no
  // closer or found one at or after `start`. For example, a search from 3 that found a closer at
  // 10 serves start 7, while start 12 searches again.
  bool known = closerFrom_ != unknown && start >= closerFrom_ && (closerAt_ == unknown || closerAt_ >= start);
  if (!known) {
    closerFrom_ = start;
    closerByEngine_ = closerAt(start, end, closerAt_) == Answer::engine;
    if (closerByEngine_) closerAt_ = closer_.find(start, end) ? closer_.range().location : unknown;
  }
  return closerAt_ != unknown;
}

// The closer begins with "<", which nothing else folds into, so only a "<" can begin one.
Answer EnclosedPattern::closerAt(std::size_t from, std::size_t end, std::size_t& at) const {
  at = unknown;
  for (std::size_t k = from; (k = UnitSearch::find<u'<'>(text_, k)) < end; ++k) {
    Answer answer = literalAt(text_, k, closerText_, end);
    if (answer == Answer::yes) at = k;
    // Only the first closer counts, and an `engine` answer hands the whole search to the engine,
    // since a character other than ASCII might fold into an earlier closer.
    if (answer != Answer::no) return answer;
  }
  return Answer::no;
}

bool EnclosedPattern::matchesAt(std::size_t start) {
  std::size_t end = pieceEnd(start);
  Answer opens = literalAt(text_, start, opener_, end);
  if (opens == Answer::no || !closerFollows(start)) return false;
  if (opens == Answer::engine || closerByEngine_) return pattern_.matchesAt(start, end);
  // The lazy middle runs to the first closer, which cannot begin inside the opener.
  std::size_t inside = start + opener_.size();
  // For example, "<figcaption>" at 0 with its closer at 20 gives group 0 as {0, 33} and group 1 as
  // {12, 8}.
  pattern_.found(
      {TextRange{start, closerAt_ + closerText_.size() - start}, TextRange{inside, closerAt_ - inside}, TextRange{}});
  return true;
}

bool mayMatchLiteral(std::u16string_view text, std::size_t at, std::u16string_view literal) {
  for (std::size_t k = 0; k < literal.size(); ++k) {
    if (at + k >= text.size()) return false;
    char16_t c = text[at + k];
    // Such a character might fold into the rest of the literal, so only "maybe" can be answered.
    if (c >= 0x80) return true;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    if (c != literal[k]) return false;
  }
  return true;
}

Answer literalAt(std::u16string_view text, std::size_t at, std::u16string_view literal, std::size_t limit) {
  limit = std::min(limit, text.size());
  for (std::size_t k = 0; k < literal.size(); ++k) {
    // The match must end by `limit`, so running into it means no match.
    if (at + k >= limit) return Answer::no;
    char16_t c = text[at + k];
    if (c >= 0x80) return Answer::engine;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    if (c != literal[k]) return Answer::no;
  }
  return Answer::yes;
}

bool isEngineSpace(char16_t unit) {
  if (unit < 0x80) return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
  // A lone surrogate half is not a character, and no supplementary character has White_Space.
  return (unit < 0xD800 || unit > 0xDFFF) && Text::hasWhiteSpaceProperty(unit);
}

}  // namespace ExtensionResolutionMatching
