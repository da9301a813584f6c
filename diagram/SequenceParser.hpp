// `sequenceDiagram` statements to a sequence of participants and events.
#pragma once

#include <span>
#include <variant>

#include "diagram/MermaidDiagram.hpp"
#include "diagram/MermaidSyntax.hpp"

namespace SequenceParser {

std::variant<MermaidSequence, MermaidParseError> parse(std::span<const MermaidSyntax::SourceLine> lines);

}  // namespace SequenceParser
