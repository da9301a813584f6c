// Realistic code blocks of any size, made by repeating typical snippets with varying names.
#pragma once

#include <string>
#include <string_view>

#include "platform/Text.hpp"

namespace RealisticCode {

inline std::string_view snippet(std::string_view language) {
  if (language == "cpp")
    return R"(#include <vector>
#include "widget/Frame.hpp"

// Lays out the children of a frame, left to right.
template <typename T>
static std::vector<T> layout@(const Frame& frame, double spacing = 4.5) {
  std::vector<T> result;
  for (const auto& child : frame.children()) {
    if (child.isHidden()) continue;  /* hidden children take no room */
    result.push_back(T{child.width() + spacing, 0x1F, "child\t\"@\""});
  }
  return result;
}

)";
  if (language == "python")
    return R"(import os
from typing import Optional

class Loader@(object):
    """Reads settings files.

    Missing files give the defaults.
    """
    def load(self, path: str, retries: int = 3) -> Optional[dict]:
        # Try a few times: the file may be replaced while we read it.
        for attempt in range(retries):
            if not os.path.exists(path):
                return None
            with open(path, 'r') as f:
                return parse(f.read(), name=f"attempt {attempt}", strict=True)
        return None

)";
  if (language == "css")
    return R"(.card-@,
.panel > a:hover {
  margin: 10px 1.5em;
  padding: 0 4px;
  color: #336699;
  transition: opacity 200ms ease-in;
}

@media (max-width: 600px) {
  .card-@ { width: 100%; }
}

)";
  return R"(import { render } from "./view.js";

// Keeps the list in step with the server.
export async function refresh@(list, options = {}) {
  const response = await fetch(`/api/items?page=${options.page ?? 1}`);
  if (!response.ok) {
    throw new Error('request failed: ' + response.status);
  }
  /* the server sends newest first */
  for (const item of (await response.json()).reverse()) {
    list.append(render(item, { highlight: true, depth: 2 }));
  }
  return list.length;
}

)";
}

// About `units` code units of code in the language: the snippet again and again, with '@'
// replaced by a counter so that names differ.
inline std::u16string make(std::string_view language, std::size_t units) {
  std::string out;
  std::string_view text = snippet(language);
  for (std::size_t copy = 0; out.size() < units; ++copy) {
    for (char c : text) {
      if (c == '@') out += std::to_string(copy);
      else out += c;
    }
  }
  return Text::fromUTF8(out);
}

}  // namespace RealisticCode
