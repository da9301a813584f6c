// quorvel-corpus SIZE [mixed|code|tables|notes]: writes generated Markdown to standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/Corpus.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: quorvel-corpus SIZE [mixed|code|tables|notes]\n", stderr);
    return 2;
  }
  std::size_t size = std::strtoull(argv[1], nullptr, 10);
  std::string kind = argc > 2 ? argv[2] : "mixed";
  Corpus::Variant variant = kind == "code" ? Corpus::Variant::codeHeavy
                            : kind == "tables" ? Corpus::Variant::tableHeavy
                            : kind == "notes"  ? Corpus::Variant::notes
                                               : Corpus::Variant::mixed;
  std::string text = Corpus::generate(size, variant);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
