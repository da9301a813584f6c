// A deterministic generator of realistic Markdown: prose with inline styles and links, lists and
// task lists, quotes, tables, fenced code in a dozen languages, math, footnotes, some inline HTML.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corpus {

// notes: the shape people keep in their notes, short prose between many short fences in many
// languages (some the highlighter knows, some it does not, some unlabelled).
enum class Variant { mixed, codeHeavy, tableHeavy, notes };

// Returns about `size` bytes of Markdown (at least a few hundred); the same arguments give the
// same text.
std::string generate(std::size_t size, Variant variant = Variant::mixed);

}  // namespace Corpus
