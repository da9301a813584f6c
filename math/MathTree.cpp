#include "math/MathTree.hpp"

MathNodeIndex MathTree::add(MathElement element, std::u16string text, AtomClass atom) {
  MathNode node;
  node.element = element;
  node.atom = atom;
  node.text = std::move(text);
  nodes.push_back(std::move(node));
  return static_cast<MathNodeIndex>(nodes.size() - 1);
}

void MathTree::append(MathNodeIndex parent, MathNodeIndex child) {
  MathNode& p = nodes[parent];
  if (p.lastChild == noMathNode) {
    p.firstChild = child;
  } else {
    nodes[p.lastChild].nextSibling = child;
  }
  p.lastChild = child;
}

void MathTree::addAttribute(MathNodeIndex node, std::u16string_view name, std::u16string_view value) {
  std::u16string& attributes = nodes[node].attributes;
  attributes += u' ';
  attributes += name;
  attributes += u"=\"";
  attributes += value;
  attributes += u'"';
}

std::size_t MathTree::childCount(MathNodeIndex node) const {
  std::size_t count = 0;
  for (MathNodeIndex c = nodes[node].firstChild; c != noMathNode; c = nodes[c].nextSibling) ++count;
  return count;
}
