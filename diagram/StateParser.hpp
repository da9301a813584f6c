// `stateDiagram` / `stateDiagram-v2` statements to a graph.
#pragma once

#include <span>
#include <variant>

#include "diagram/MermaidDiagram.hpp"
#include "diagram/MermaidSyntax.hpp"

namespace StateParser {

std::variant<MermaidGraph, MermaidParseError> parse(std::span<const MermaidSyntax::SourceLine> lines);

}  // namespace StateParser
