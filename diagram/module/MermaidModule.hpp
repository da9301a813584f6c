// The diagram renderer as a loadable module: the one entry point the preview program looks up.
// Only plain C types cross it, so the module and the program may each carry their own C++ runtime
// and allocator; the markup is handed over through the caller's callback.
#pragma once

#include <cstddef>

extern "C" {

using QuorvelAppendMarkup = void (*)(void* context, const char16_t* text, std::size_t length);

// Draws the Mermaid source; 1 when markup was appended, 0 when the source stays a code block.
int quorvelDrawMermaid(const char16_t* source, std::size_t length, QuorvelAppendMarkup append, void* context);
}

inline constexpr const char* quorvelDrawMermaidSymbol = "quorvelDrawMermaid";
