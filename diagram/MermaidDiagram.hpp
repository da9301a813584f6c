// A parsed Mermaid diagram, before layout: a graph (flowcharts and state diagrams) or a sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diagram/MermaidPaint.hpp"
#include "diagram/MermaidShapes.hpp"

enum class MermaidDirection { topToBottom, bottomToTop, leftToRight, rightToLeft };

// What a `style`, `classDef` or `:::` gives a node; absent values keep the role colours.
struct MermaidStyle {
  std::optional<MermaidRGBA> fill;
  std::optional<MermaidRGBA> stroke;
  std::optional<MermaidRGBA> color;
  std::optional<double> strokeWidth;
  bool dashed = false;
  bool isEmpty() const { return !fill && !stroke && !color && !strokeWidth && !dashed; }
  bool operator==(const MermaidStyle&) const = default;
};

// Flowcharts and state diagrams: nodes, edges and nested clusters, laid out by the graph layout.
struct MermaidGraph {
  enum class NodeKind { plain, start, end, choice, bar, note };
  enum class Stroke { normal, thick, dotted, invisible };

  struct Node {
    std::u16string id;
    std::vector<std::u16string> lines;
    MermaidNodeShape shape = MermaidNodeShape::rectangle;
    NodeKind kind = NodeKind::plain;
    MermaidStyle style;
    std::vector<std::u16string> classes;
    int cluster = -1;  // innermost cluster holding the node, or -1
    bool operator==(const Node&) const = default;
  };
  struct Edge {
    std::u16string from;
    std::u16string to;
    std::vector<std::u16string> lines;
    MermaidArrowHead startHead = MermaidArrowHead::none;
    MermaidArrowHead endHead = MermaidArrowHead::arrow;
    Stroke stroke = Stroke::normal;
    bool noteLink = false;  // a note's dashed connector, drawn with the note
    bool operator==(const Edge&) const = default;
  };
  struct Cluster {
    std::u16string id;
    std::vector<std::u16string> title;
    int parent = -1;
    std::optional<MermaidDirection> direction;
    MermaidStyle style;
    std::vector<std::u16string> classes;
    bool operator==(const Cluster&) const = default;
  };

  MermaidDirection direction = MermaidDirection::topToBottom;
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  std::vector<Cluster> clusters;
  std::u16string description;
  bool operator==(const MermaidGraph&) const = default;
};

struct MermaidSequence {
  enum class Line { solid, dotted };
  enum class Head { none, arrow, cross, open, both };

  struct Participant {
    std::u16string id;
    std::vector<std::u16string> lines;
    bool actor = false;
    bool operator==(const Participant&) const = default;
  };
  struct Message {
    std::u16string from;
    std::u16string to;
    std::vector<std::u16string> lines;
    Line line = Line::solid;
    Head head = Head::arrow;
    bool activatesTarget = false;
    bool deactivatesSource = false;
    bool operator==(const Message&) const = default;
  };
  struct Activation {
    std::u16string participant;
    bool on = true;
    bool operator==(const Activation&) const = default;
  };
  struct Note {
    enum class Placement { leftOf, rightOf, over };
    Placement placement = Placement::over;
    std::u16string first;
    std::u16string last;  // equals first unless the note spans two participants
    std::vector<std::u16string> lines;
    bool operator==(const Note&) const = default;
  };
  // `loop`, `alt`, ... opens a block; `else`, `and`, `option` start a section; `end` closes.
  struct BlockStart {
    std::u16string keyword;
    std::u16string condition;
    std::optional<MermaidRGBA> color;  // rect blocks
    bool operator==(const BlockStart&) const = default;
  };
  struct BlockSection {
    std::u16string condition;
    bool operator==(const BlockSection&) const = default;
  };
  struct BlockEnd {
    bool operator==(const BlockEnd&) const = default;
  };
  using Event = std::variant<Message, Activation, Note, BlockStart, BlockSection, BlockEnd>;

  std::vector<Participant> participants;  // declaration order, then first appearance
  std::vector<Event> events;
  bool autonumber = false;
  std::vector<std::u16string> title;
  std::u16string description;
  bool operator==(const MermaidSequence&) const = default;
};

using MermaidDiagram = std::variant<MermaidGraph, MermaidSequence>;
