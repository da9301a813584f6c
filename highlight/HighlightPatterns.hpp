// The patterns of the highlighter's engine passes.
#pragma once

#include <string_view>

namespace HighlightPatterns {

// Found by StringScanner, which gives the engine's matches of these.
inline constexpr std::u16string_view quotedString =
    u"(?s)(?:\"(?:\\\\.|[^\"\\\\])*\"|'(?:\\\\.|[^'\\\\])*'|`(?:\\\\.|[^`\\\\])*`)";
// Triple-quoted strings, after any run of r, u, b or f prefix letters in either case, end lazily
// at the first closing triple quote and may span lines; single- and double-quoted ones honour
// backslash escapes, and backticks are not quotes here.
inline constexpr std::u16string_view pythonString =
    u"(?s)(?:[rubfRUBF]*\"\"\"[\\s\\S]*?\"\"\"|[rubfRUBF]*'''[\\s\\S]*?'''|\"(?:\\\\.|[^\"\\\\])*\"|'(?:\\\\.|[^'\\\\])*')";


inline constexpr std::u16string_view number = u"\\b(?:0x[0-9A-Fa-f]+|0b[01]+|\\d+(?:\\.\\d+)?)\\b";
inline constexpr std::u16string_view type = u"\\b[A-Z][A-Za-z0-9_]*\\b";
inline constexpr std::u16string_view function = u"\\b[A-Za-z_][A-Za-z0-9_]*(?=\\s*\\()";
inline constexpr std::u16string_view directive = u"(?m)^\\s*#[A-Za-z_][A-Za-z0-9_]*";
inline constexpr std::u16string_view include = u"(?m)(?<=#include )[<\"][^>\"]+[>\"]";
inline constexpr std::u16string_view annotation = u"(?<!\\w)@[A-Za-z_][A-Za-z0-9_]*";
// Capture group 1 is the selector: its first character is none of "@", "{", "}" or a line feed,
// and its lazy run stops before the white space that leads to "{".
inline constexpr std::u16string_view cssSelector = u"(?m)^\\s*([^@{}\\n][^{}\\n]*?)(?=\\s*\\{)";
inline constexpr std::u16string_view cssProperty = u"(?m)^\\s*([A-Za-z_-][A-Za-z0-9_-]*)(?=\\s*:)";
inline constexpr std::u16string_view cssNumber = u"(?<![\\w-])\\d+(?:\\.\\d+)?(?:%|px|rem|em|vh|vw|vmin|vmax|s|ms|deg)?";
inline constexpr std::u16string_view lineComment = u"//.*$";
inline constexpr std::u16string_view hashComment = u"#.*$";
inline constexpr std::u16string_view blockComment = u"/\\*[\\s\\S]*?\\*/";
inline constexpr std::u16string_view markupComment = u"<!--[\\s\\S]*?-->";

}  // namespace HighlightPatterns
