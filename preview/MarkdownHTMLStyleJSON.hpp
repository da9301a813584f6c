// The preview style as the settings file stores it.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "html/MarkdownHTMLStyle.hpp"

namespace MarkdownHTMLStyleJSON {

// Nothing unless every key is present with a value of its type.
std::optional<MarkdownHTMLPalette> decodePalette(const nlohmann::json& json);
std::optional<MarkdownHTMLStyle> decode(const nlohmann::json& json);

// Keys in declared order.
nlohmann::ordered_json encode(const MarkdownHTMLPalette& palette);
nlohmann::ordered_json encode(const MarkdownHTMLStyle& style);

}  // namespace MarkdownHTMLStyleJSON
