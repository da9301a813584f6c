// \begin{...} ... \end{...}: matrices, cases, alignments and arrays as tables.
#include <array>
#include <string>
#include <vector>

#include "math/TeXParser.hpp"

struct TeXParser::TableLayout {
  enum class Columns { centred, aligned, left, specified };
  Columns columns = Columns::centred;
  std::vector<char16_t> alignments;         // 'l', 'c' or 'r' per column, for specified columns
  std::vector<std::u16string_view> rules;   // the rule before each column and after the last
  bool displayCells = false;
  std::u16string_view endName;
};

namespace {

enum class Wrapping { none, parentheses, brackets, braces, bars, doubleBars, small, cases, rightCases, row };

struct Environment {
  std::u16string_view name;
  TeXParser::TableLayout::Columns columns;
  bool displayCells;
  Wrapping wrapping;
};

using Columns = TeXParser::TableLayout::Columns;

constexpr auto environments = std::to_array<Environment>({
    {u"matrix", Columns::centred, false, Wrapping::none},
    {u"pmatrix", Columns::centred, false, Wrapping::parentheses},
    {u"bmatrix", Columns::centred, false, Wrapping::brackets},
    {u"Bmatrix", Columns::centred, false, Wrapping::braces},
    {u"vmatrix", Columns::centred, false, Wrapping::bars},
    {u"Vmatrix", Columns::centred, false, Wrapping::doubleBars},
    {u"smallmatrix", Columns::centred, false, Wrapping::small},
    {u"cases", Columns::left, false, Wrapping::cases},
    {u"dcases", Columns::left, true, Wrapping::cases},
    {u"rcases", Columns::left, false, Wrapping::rightCases},
    {u"aligned", Columns::aligned, true, Wrapping::none},
    {u"align", Columns::aligned, true, Wrapping::none},
    {u"align*", Columns::aligned, true, Wrapping::none},
    {u"split", Columns::aligned, true, Wrapping::none},
    {u"gathered", Columns::centred, true, Wrapping::none},
    {u"gather", Columns::centred, true, Wrapping::none},
    {u"gather*", Columns::centred, true, Wrapping::none},
    {u"array", Columns::specified, false, Wrapping::none},
    {u"equation", Columns::centred, false, Wrapping::row},
    {u"equation*", Columns::centred, false, Wrapping::row},
});

struct Cell {
  MathNodeIndex node;
  std::size_t row;
  std::size_t column;
};

// Column alignment and rules as inline CSS on the cells: browsers ignore columnalign and columnlines.
std::u16string cellStyle(const TeXParser::TableLayout& layout, const Cell& cell, bool ruleAbove, bool ruleBelow) {
  std::u16string style;
  auto add = [&](std::u16string_view declaration) {
    if (!style.empty()) style += u"; ";
    style += declaration;
  };
  switch (layout.columns) {
    case Columns::centred: break;
    case Columns::left:
      add(u"text-align: left");
      if (cell.column > 0) add(u"padding-left: 1em");
      break;
    case Columns::aligned:
      // Pairs of columns meet at the alignment point with no space between them.
      add(cell.column % 2 == 0 ? u"text-align: right; padding-right: 0" : u"text-align: left; padding-left: 0");
      break;
    case Columns::specified: {
      char16_t alignment = cell.column < layout.alignments.size() ? layout.alignments[cell.column] : u'c';
      if (alignment == u'l') add(u"text-align: left");
      if (alignment == u'r') add(u"text-align: right");
      if (cell.column < layout.rules.size() && !layout.rules[cell.column].empty()) {
        add(u"border-left: 1px ");
        style += layout.rules[cell.column];
      }
      if (cell.column + 1 == layout.alignments.size() && !layout.rules.back().empty()) {
        add(u"border-right: 1px ");
        style += layout.rules.back();
      }
      break;
    }
  }
  if (ruleAbove) add(u"border-top: 1px solid");
  if (ruleBelow) add(u"border-bottom: 1px solid");
  return style;
}

}  // namespace

std::u16string TeXParser::environmentName() {
  expect(TeXToken::Kind::open);
  std::u16string name;
  while (peek() && peek()->kind == TeXToken::Kind::character) name += take().text;
  expect(TeXToken::Kind::close);
  return name;
}

MathNodeIndex TeXParser::parseEnvironment() {
  std::u16string name = environmentName();
  const Environment* environment = nullptr;
  for (const Environment& e : environments)
    if (e.name == name) environment = &e;
  if (!environment) refuse();
  TableLayout layout;
  layout.columns = environment->columns;
  layout.displayCells = environment->displayCells;
  if (layout.columns == Columns::specified) {
    expect(TeXToken::Kind::open);
    std::u16string_view rule;
    while (peek() && peek()->kind == TeXToken::Kind::character) {
      std::u16string_view c = take().text;
      if (c == u"|" || c == u":") {
        rule = c == u"|" ? u"solid" : u"dashed";
      } else if (c == u"l" || c == u"c" || c == u"r") {
        layout.rules.push_back(rule);
        layout.alignments.push_back(c[0]);
        rule = {};
      } else {
        refuse();
      }
    }
    expect(TeXToken::Kind::close);
    if (layout.alignments.empty()) refuse();
    layout.rules.push_back(rule);
  }
  MathNodeIndex content;
  if (environment->wrapping == Wrapping::row) {
    content = parseRow();
  } else {
    content = parseTable(layout, false);
  }
  if (!peek() || !peek()->isCommand(u"end")) refuse();
  take();
  if (environmentName() != name) refuse();

  auto fenced = [&](std::u16string_view open, std::u16string_view close) {
    MathNodeIndex row = tree_.add(MathElement::mrow, {}, AtomClass::inner);
    if (!open.empty()) tree_.append(row, operatorNode(std::u16string(open), AtomClass::open));
    tree_.append(row, content);
    if (!close.empty()) tree_.append(row, operatorNode(std::u16string(close), AtomClass::close));
    return row;
  };
  switch (environment->wrapping) {
    case Wrapping::parentheses: return fenced(u"(", u")");
    case Wrapping::brackets: return fenced(u"[", u"]");
    case Wrapping::braces: return fenced(u"{", u"}");
    case Wrapping::bars: return fenced(u"|", u"|");
    case Wrapping::doubleBars: return fenced(u"\u2016", u"\u2016");
    case Wrapping::cases: return fenced(u"{", u"");
    case Wrapping::rightCases: return fenced(u"", u"}");
    case Wrapping::small: {
      MathNodeIndex node = wrap(MathElement::mstyle, content);
      tree_.addAttribute(node, u"scriptlevel", u"1");
      return node;
    }
    default: return content;
  }
}

MathNodeIndex TeXParser::parseSubstack() {
  expect(TeXToken::Kind::open);
  MathNodeIndex table = parseTable(TableLayout{}, true);
  expect(TeXToken::Kind::close);
  return table;
}

// Cells up to \end (or the closing brace of \substack), rows split by \\ and cells by &.
MathNodeIndex TeXParser::parseTable(const TableLayout& layout, bool closedByBrace) {
  Nesting nesting(*this);
  StyleScope scope(*this);
  ++tables_;
  MathNodeIndex table = tree_.add(MathElement::mtable);
  if (layout.displayCells) tree_.addAttribute(table, u"displaystyle", u"true");
  std::vector<Cell> cells;
  std::vector<bool> rulesAbove;  // per row, and one more for a rule after the last row
  bool finished = false;
  while (!finished) {
    bool ruleAbove = false;
    while (peek() && peek()->isCommand(u"hline")) {
      take();
      ruleAbove = true;
    }
    MathNodeIndex row = tree_.add(MathElement::mtr);
    std::size_t firstCell = cells.size();
    std::size_t column = 0;
    while (true) {
      display_ = layout.displayCells;
      MathNodeIndex content = parseRow();
      const TeXToken* token = peek();
      if (!token) refuse();
      cells.push_back({wrap(MathElement::mtd, content), rulesAbove.size(), column++});
      if (token->kind == TeXToken::Kind::alignment) {
        take();
        continue;
      }
      if (token->isCommand(u"\\") || token->isCommand(u"cr")) {
        take();
        if (peek() && peek()->isCharacter(u'[')) {  // extra row space: ignored
          while (peek() && !peek()->isCharacter(u']')) take();
          expectCharacter(u']');
        }
      } else if (closedByBrace ? token->kind == TeXToken::Kind::close : token->isCommand(u"end")) {
        finished = true;
      } else {
        refuse();
      }
      break;
    }
    // TeX drops an empty last row after a final \\.
    bool emptyLast = finished && column == 1 && tree_[cells.back().node].firstChild != noMathNode &&
                     tree_.childCount(tree_[cells.back().node].firstChild) == 0 && !rulesAbove.empty();
    if (emptyLast) {
      cells.pop_back();
      rulesAbove.push_back(ruleAbove);
      break;
    }
    for (std::size_t i = firstCell; i < cells.size(); ++i) tree_.append(row, cells[i].node);
    tree_.append(table, row);
    rulesAbove.push_back(ruleAbove);
  }
  if (rulesAbove.size() == cells.back().row + 1) rulesAbove.push_back(false);
  for (const Cell& cell : cells) {
    std::u16string style = cellStyle(layout, cell, rulesAbove[cell.row],
                                     cell.row + 2 == rulesAbove.size() && rulesAbove.back());
    if (!style.empty()) tree_.addAttribute(cell.node, u"style", style);
  }
  --tables_;
  return table;
}

// The formula centred in a full-width row, its tag at the right, and an empty cell as wide as
// the tag's on the left to keep the centre.
MathNodeIndex TeXParser::taggedFormula(MathNodeIndex formula) {
  std::size_t tenths = 10 + 6 * tag_->size();
  std::u16string width;
  for (char c : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "em") width += static_cast<char16_t>(c);
  MathNodeIndex table = tree_.add(MathElement::mtable);
  tree_.addAttribute(table, u"displaystyle", u"true");
  tree_.addAttribute(table, u"style", u"width: 100%");
  MathNodeIndex row = tree_.add(MathElement::mtr);
  MathNodeIndex before = tree_.add(MathElement::mtd);
  tree_.addAttribute(before, u"style", u"width: " + width + u"; padding: 0");
  MathNodeIndex tag = wrap(MathElement::mtd, tree_.add(MathElement::mtext, *tag_));
  tree_.addAttribute(tag, u"style", u"width: " + width + u"; padding: 0; text-align: right");
  tree_.append(row, before);
  tree_.append(row, wrap(MathElement::mtd, formula));
  tree_.append(row, tag);
  tree_.append(table, row);
  return table;
}
