// Property lists (XML or binary), read and written with libplist. Only the scalar values the
// desktop stand-ins look at are kept as they are; anything else is present but opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// An array, dictionary, date or data value: it exists, but is of no scalar type.
struct PropertyListOther {
  friend bool operator==(const PropertyListOther&, const PropertyListOther&) = default;
};

using PropertyListValue = std::variant<std::string, bool, std::int64_t, double, PropertyListOther>;
using PropertyListDictionary = std::map<std::string, PropertyListValue, std::less<>>;

namespace PropertyList {

// Preference and information files are small; anything larger is not read at all.
inline constexpr std::size_t maximumFileSize = 8u << 20;

// The dictionary at the root of an XML or binary property list; none when the data is not a
// property list or its root is not a dictionary.
std::optional<PropertyListDictionary> parseDictionary(std::string_view data);

// Reads a regular file of at most maximumFileSize bytes; none when it cannot be read or parsed.
std::optional<PropertyListDictionary> readDictionary(const std::string& path);

// Serialises a dictionary of scalars (opaque values become empty dictionaries).
std::string xml(const PropertyListDictionary& dictionary);
std::string binary(const PropertyListDictionary& dictionary);

// Typed look-ups: a value of another type counts as absent.
std::optional<std::string> string(const PropertyListDictionary& dictionary, std::string_view key);
std::optional<bool> boolean(const PropertyListDictionary& dictionary, std::string_view key);

}  // namespace PropertyList
