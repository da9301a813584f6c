// Case files of the inline layer: cases separated by blank lines, "##" lines are comments.
// Inputs stand between « and »; "⏎" stands for U+2028, "␊" for a line feed, "¶" ends a line
// whose trailing spaces matter, and "\uXXXX" for any code unit in an expected line.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "markdown/ExportDocument.hpp"
#include "platform/Text.hpp"

namespace InlineCaseFile {

struct Case {
  std::string title;                  // the comment above the case, for failure messages
  std::vector<std::string> lines;     // the case's lines as written
};

inline std::vector<Case> read(const std::string& name) {
  std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/markdown/inline/" + name);
  std::vector<Case> cases;
  std::string line, title;
  Case current;
  auto finish = [&] {
    if (!current.lines.empty()) cases.push_back(current);
    current = Case{};
  };
  while (std::getline(in, line)) {
    if (line.starts_with("##")) {
      finish();
      title = line;
      continue;
    }
    if (line.empty()) {
      finish();
      continue;
    }
    if (current.lines.empty()) current.title = title + " / " + line;
    current.lines.push_back(line);
  }
  finish();
  return cases;
}

inline void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

// The marks of the case files turned into the characters they stand for.
inline std::u16string decoded(std::string s) {
  if (s.ends_with("¶")) s.resize(s.size() - std::string("¶").size());
  replaceAll(s, "⏎", "\u2028");
  replaceAll(s, "␊", "\n");
  std::u16string out = Text::fromUTF8(s);
  std::u16string result;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == u'\\' && i + 6 <= out.size() && out[i + 1] == u'u') {
      std::string hex = Text::toUTF8(out.substr(i + 2, 4));
      if (hex.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) {
        result.push_back(static_cast<char16_t>(std::stoul(hex, nullptr, 16)));
        i += 5;
        continue;
      }
    }
    result.push_back(out[i]);
  }
  return result;
}

// The text between « and » of an input line.
inline std::u16string input(const std::string& line) {
  auto open = line.find("«"), close = line.rfind("»");
  if (open == std::string::npos || close == std::string::npos) return decoded(line);
  open += std::string("«").size();
  return decoded(line.substr(open, close - open));
}

inline std::string shown(std::u16string_view text) { return Text::toUTF8(text); }

// One line per run: the text in quotes, then its styles.
inline std::vector<std::string> dump(const ExportRuns& runs) {
  std::vector<std::string> lines;
  for (const auto& run : runs) {
    if (run.isLineBreak) {
      lines.push_back(run == ExportRun::lineBreak ? "br" : "br (not the shared value)");
      continue;
    }
    std::string line = "\"" + shown(run.text) + "\"";
    if (run.bold) line += " bold";
    if (run.italic) line += " italic";
    if (run.strike) line += " strike";
    if (run.code) line += " code";
    if (run.highlight) line += " highlight";
    if (run.link) line += " link=" + run.link->absoluteString();
    if (run.math) line += run.math == run.text ? " math" : " math=" + shown(*run.math);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace InlineCaseFile
