// The one format of the case files under tests/data, and their loader.
//
//   Lines before the first case are the file's comment.
//   %%% title                  starts a case
//   %%% flags: lang=c++ x      optional, right after the title: words, each "name" or "name=value"
//   input lines                up to the first section
//   %%%> name                  starts a section (expected output); a case may have several
//   section lines              up to the next "%%%" line
//
// Blank lines at the end of the input or of a section separate cases and belong to neither.
// Marks in the input and the sections: "→" a tab, "␣" a space, "⏎" U+2028, "␊" a line feed,
// "\uXXXX" any UTF-16 code unit, and "¶" at the end of a line keeps its trailing spaces.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Text.hpp"

namespace CaseFile {

struct Case {
  std::string where;  // "file:line: title", for failure messages
  std::map<std::string, std::string> flags;
  std::u16string input;
  std::map<std::string, std::u16string> sections;

  bool has(const std::string& flag) const { return flags.contains(flag); }
  std::string flag(const std::string& name) const {
    auto found = flags.find(name);
    return found == flags.end() ? std::string() : found->second;
  }
  // The section's text; a missing section is an error of the case file.
  const std::u16string& section(const std::string& name) const {
    auto found = sections.find(name);
    if (found == sections.end()) throw std::runtime_error(where + ": no section \"" + name + "\"");
    return found->second;
  }
};

inline void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

inline bool isHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// One line of a case with its marks turned into the characters they stand for.
inline std::u16string decodedLine(std::string line) {
  if (line.ends_with("¶")) line.resize(line.size() - std::string_view("¶").size());
  replaceAll(line, "→", "\t");
  replaceAll(line, "␣", " ");
  replaceAll(line, "⏎", "\u2028");
  replaceAll(line, "␊", "\n");
  std::u16string text = Text::fromUTF8(line);
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 6 <= text.size() && text[i + 1] == u'u' && isHexDigit(text[i + 2]) &&
        isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]) && isHexDigit(text[i + 5])) {
      out.push_back(static_cast<char16_t>(std::stoul(Text::toUTF8(text.substr(i + 2, 4)), nullptr, 16)));
      i += 5;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

inline std::map<std::string, std::string> parsedFlags(const std::string& words) {
  std::map<std::string, std::string> flags;
  std::size_t at = 0;
  while (at < words.size()) {
    std::size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(at, end - at);
    if (!word.empty()) {
      std::size_t equals = word.find('=');
      flags[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
    }
    at = end + 1;
  }
  return flags;
}

// The lines joined by line feeds, without the blank lines at the end.
inline std::u16string joined(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u'\n';
    text += decodedLine(lines[i]);
  }
  return text;
}

inline std::vector<Case> read(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  std::vector<Case> cases;
  std::vector<std::string> lines;
  std::string* section = nullptr;  // the name of the section being read, or null for the input
  std::string sectionName;
  auto finishPart = [&] {
    if (cases.empty()) return;
    (section ? cases.back().sections[*section] : cases.back().input) = joined(lines);
    lines.clear();
  };
  std::string line;
  bool afterTitle = false;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (line.starts_with("%%%> ")) {
      finishPart();
      sectionName = line.substr(5);
      section = &sectionName;
      if (cases.empty() || cases.back().sections.contains(sectionName))
        throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": misplaced section");
    } else if (line.starts_with("%%% flags:") && afterTitle) {
      for (const auto& [name, value] : parsedFlags(line.substr(10)))
        cases.back().flags[name] = Text::toUTF8(decodedLine(value));
    } else if (line.starts_with("%%% ")) {
      finishPart();
      section = nullptr;
      cases.push_back({path.filename().string() + ":" + std::to_string(number) + ": " + line.substr(4), {}, {}, {}});
    } else if (!cases.empty()) {
      lines.push_back(line);
    }
    afterTitle = line.starts_with("%%% ") && !line.starts_with("%%% flags:");
  }
  finishPart();
  for (const Case& c : cases)
    if (c.sections.empty()) throw std::runtime_error(c.where + ": no expected section");
  return cases;
}

// The cases of every ".txt" file of a folder under tests/data, files in name order.
inline std::vector<Case> readFolder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QUORVEL_TEST_DATA) + "/" + folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Case> cases;
  for (const auto& file : files)
    for (Case& c : read(file)) cases.push_back(std::move(c));
  if (cases.empty()) throw std::runtime_error(folder + ": no cases");
  return cases;
}

inline std::vector<std::string> splitLines(std::u16string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos; start = end + 1)
    lines.push_back(Text::toUTF8(text.substr(start, end - start)));
  lines.push_back(Text::toUTF8(text.substr(start)));
  return lines;
}

}  // namespace CaseFile
