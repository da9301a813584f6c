// Enumerations stored as strings: one table of {case, raw value} serves both directions, so
// writing and reading can never disagree.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

template <typename Case>
struct RawValueCase {
  Case value;
  const char* raw;
};

template <typename Case, std::size_t count>
constexpr const char* rawValueIn(const std::array<RawValueCase<Case>, count>& table, Case value) {
  for (const auto& entry : table)
    if (entry.value == value) return entry.raw;
  return table[0].raw;
}

template <typename Case, std::size_t count>
constexpr std::optional<Case> caseIn(const std::array<RawValueCase<Case>, count>& table, std::string_view raw) {
  for (const auto& entry : table)
    if (raw == entry.raw) return entry.value;
  return std::nullopt;
}
