// Running the extension patterns through the engine only where a match can lie.
//
// A backtracking engine tries a pattern from every position; for an opener whose closer never
// comes, each try runs to the end of the text, which is quadratic on hostile lines. Once a search
// for a closer has failed from one position it fails from every later one, so the text is cut into
// windows that end at the last possible closer, and the engine runs inside them only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace ExtensionResolutionMatching {

// A last guard for the engine: a search that runs this long ends as if nothing further matched.
constexpr std::int32_t searchTimeLimit = 2000;

using Visit = std::function<bool(const RegexMatch& match, std::u16string_view window, std::size_t offset)>;
using Transform = std::function<std::u16string(const RegexMatch& match, std::u16string_view window)>;

// The matches inside the windows, in order; ranges of a match are relative to its window.
void enumerate(const Regex& regex, std::u16string_view text, const std::vector<TextRange>& windows,
               const Visit& visit);
std::u16string replacing(const Regex& regex, std::u16string_view text, const std::vector<TextRange>& windows,
                         const Transform& transform);

// The whole text as one window.
std::vector<TextRange> whole(std::u16string_view text);
// The text up to and including the last `closer` character (no window when there is none).
std::vector<TextRange> upToLast(std::u16string_view text, char16_t closer);
// For a pattern whose match cannot cross a line terminator of the engine's "." (LF, VT, FF, CR,
// NEL, LS, PS): each line piece up to the end of the last match of `closer` in it.
std::vector<TextRange> linePiecesUpToLastCloser(std::u16string_view text, const Regex& closer);

}  // namespace ExtensionResolutionMatching
