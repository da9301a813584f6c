// The preview settings file that the host application shares with the preview program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "preview/MarkdownHTMLStyleJSON.hpp"

struct QuickLookPreviewSettings {
  std::int64_t version = 1;
  MarkdownHTMLStyle style;

  // <container>/Library/Application Support/QuickLookPreviewSettings.json, or none without a
  // container of the application group.
  static std::optional<std::string> sharedFileURL();

  // Strict decoding: every member required, exact types and raw values, extra members ignored.
  static std::optional<QuickLookPreviewSettings> decode(const nlohmann::json& json);
  static std::optional<QuickLookPreviewSettings> fromJSON(std::string_view bytes);
  nlohmann::ordered_json encode() const;
  bool operator==(const QuickLookPreviewSettings&) const = default;
};

// The application group's container: $XDG_CONFIG_HOME/<group>, or $HOME/.config/<group>.
std::optional<std::string> containerURLForSecurityApplicationGroupIdentifier(const std::string& group);
