// Runs in the form of the inline case data: one line per run, its text in quotes, then its styles.
#pragma once

#include <string>
#include <vector>

#include "markdown/ExportDocument.hpp"
#include "platform/Text.hpp"

namespace RunDump {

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

// The lines of `dump` joined by line feeds, as a case's section holds them.
inline std::string joined(const ExportRuns& runs) {
  std::string text;
  for (const auto& line : dump(runs)) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace RunDump
