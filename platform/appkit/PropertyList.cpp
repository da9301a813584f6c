#include "platform/appkit/PropertyList.hpp"

#include <cstdlib>
#include <memory>
#include <plist/plist.h>

#include "platform/FileSystem.hpp"

namespace PropertyList {
namespace {

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

PropertyListValue valueOf(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return value != 0;
    }
    case PLIST_UINT: {
      // Property-list integers are signed; libplist keeps them as 64-bit patterns.
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return value;
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return text ? std::string(text, length) : std::string();
    }
    default:
      return PropertyListOther{};
  }
}

plist_t nodeOf(const PropertyListValue& value) {
  return std::visit(
      [](const auto& v) -> plist_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return plist_new_string(v.c_str());
        else if constexpr (std::is_same_v<T, bool>) return plist_new_bool(v ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::int64_t>) return plist_new_uint(static_cast<uint64_t>(v));
        else if constexpr (std::is_same_v<T, double>) return plist_new_real(v);
        else return plist_new_dict();
      },
      value);
}

PlistPointer nodeOf(const PropertyListDictionary& dictionary) {
  PlistPointer root(plist_new_dict());
  for (const auto& [key, value] : dictionary) plist_dict_set_item(root.get(), key.c_str(), nodeOf(value));
  return root;
}

}  // namespace

std::optional<PropertyListDictionary> parseDictionary(std::string_view data) {
  if (data.empty() || data.size() > maximumFileSize) return std::nullopt;
  plist_t parsed = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &parsed);
  PlistPointer root(parsed);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  PropertyListDictionary result;
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(root.get(), &iterator);
  if (!iterator) return result;
  while (true) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root.get(), iterator, &key, &value);
    if (!key || !value) {
      free(key);
      break;
    }
    result.insert_or_assign(std::string(key), valueOf(value));
    free(key);
  }
  free(iterator);
  return result;
}

std::optional<PropertyListDictionary> readDictionary(const std::string& path) {
  auto data = FileSystem::readRegularFile(path, maximumFileSize);
  if (!data) return std::nullopt;
  return parseDictionary(*data);
}

std::string xml(const PropertyListDictionary& dictionary) {
  PlistPointer root = nodeOf(dictionary);
  char* text = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &text, &length);
  std::string result(text ? text : "", text ? length : 0);
  plist_to_xml_free(text);
  return result;
}

std::string binary(const PropertyListDictionary& dictionary) {
  PlistPointer root = nodeOf(dictionary);
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root.get(), &bytes, &length);
  std::string result(bytes ? bytes : "", bytes ? length : 0);
  plist_to_bin_free(bytes);
  return result;
}

std::optional<std::string> string(const PropertyListDictionary& dictionary, std::string_view key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) return std::nullopt;
  if (auto text = std::get_if<std::string>(&found->second)) return *text;
  return std::nullopt;
}

std::optional<bool> boolean(const PropertyListDictionary& dictionary, std::string_view key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) return std::nullopt;
  if (auto flag = std::get_if<bool>(&found->second)) return *flag;
  return std::nullopt;
}

}  // namespace PropertyList
