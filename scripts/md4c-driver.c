/* Renders one Markdown file to standard output with md4c's HTML renderer, for comparison runs. */
#include <md4c-html.h>
#include <stdio.h>
#include <stdlib.h>

static void emit(const MD_CHAR* text, MD_SIZE size, void* out) { fwrite(text, 1, size, (FILE*)out); }

int main(int argc, char** argv) {
  FILE* in = argc > 1 ? fopen(argv[1], "rb") : NULL;
  if (in == NULL) return 1;
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  if (text == NULL || fread(text, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  int failed = md_html(text, (MD_SIZE)size, emit, stdout, MD_DIALECT_GITHUB | MD_FLAG_LATEXMATHSPANS, 0);
  free(text);
  return failed ? 1 : 0;
}
