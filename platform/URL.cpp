#include "platform/URL.hpp"

#include <uriparser/Uri.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/Text.hpp"

namespace {

constexpr bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

constexpr bool isAllowedAnywhere(unsigned char c) {
  if (isUnreserved(c)) return true;
  switch (c) {
    case ':':
    case '/':
    case '?':
    case '#':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%': return true;
    default: return false;
  }
}

constexpr auto allowedAnywhere = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = isAllowedAnywhere(static_cast<unsigned char>(c));
  return table;
}();

void appendEscape(std::string& out, unsigned char c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(hex[c >> 4]);
  out.push_back(hex[c & 15]);
}

// Where the authority of "scheme://authority" ends, or 0 when there is none.
std::size_t authorityEnd(std::string_view text) {
  std::size_t marker = text.find("://");
  if (marker == std::string_view::npos) return 0;
  for (std::size_t i = 0; i < marker; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return 0;
  }
  std::size_t end = text.find_first_of("/?#", marker + 3);
  return end == std::string_view::npos ? text.size() : end;
}

// Percent-encodes what RFC 3986 never allows; brackets stay only in the authority (IPv6 hosts),
// and only the first "#" starts a fragment.
std::string encodingInvalidCharacters(std::string_view text) {
  // Most URLs need nothing encoded: one table look-up per byte, then a copy.
  auto allowed = [](char c) { return allowedAnywhere[static_cast<unsigned char>(c)]; };
  if (std::all_of(text.begin(), text.end(), allowed) && std::count(text.begin(), text.end(), '#') <= 1)
    return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t authority = authorityEnd(text);
  bool seenHash = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool keep = allowedAnywhere[c] || ((c == '[' || c == ']') && i < authority);
    if (c == '#') {
      keep = !seenHash;
      seenHash = true;
    }
    if (keep)
      out.push_back(static_cast<char>(c));
    else
      appendEscape(out, c);
  }
  return out;
}

struct ParsedUri {
  UriUriA uri{};
  bool ok = false;
  explicit ParsedUri(const std::string& text) {
    const char* error = nullptr;
    ok = uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &error) == URI_SUCCESS;
  }
  ~ParsedUri() { uriFreeUriMembersA(&uri); }
  ParsedUri(const ParsedUri&) = delete;
  ParsedUri& operator=(const ParsedUri&) = delete;
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

URL::URL(std::string s) : shared_(new Shared{{1}, std::move(s)}) {}

URL::URL(const URL& other) noexcept : shared_(other.shared_) {
  if (shared_) shared_->references.fetch_add(1, std::memory_order_relaxed);
}

URL::URL(URL&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}

URL& URL::operator=(URL other) noexcept {
  std::swap(shared_, other.shared_);
  return *this;
}

URL::~URL() {
  if (shared_ && shared_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
}

std::optional<URL> URL::parse(std::string_view utf8) {
  std::string encoded = encodingInvalidCharacters(utf8);
  ParsedUri parsed(encoded);
  if (!parsed.ok) return std::nullopt;
  return URL(std::move(encoded));
}

std::optional<URL> URL::parse(std::u16string_view text) { return parse(Text::toUTF8(text)); }

URL URL::fileURL(std::string_view absolutePath, bool isDirectory) {
  std::string path = percentEncodedPath(absolutePath);
  if (isDirectory && (path.empty() || path.back() != '/')) path.push_back('/');
  return URL("file://" + path);
}

std::optional<std::string> URL::scheme() const {
  ParsedUri parsed(shared_->text);
  if (!parsed.ok || parsed.uri.scheme.first == nullptr) return std::nullopt;
  return std::string(parsed.uri.scheme.first, parsed.uri.scheme.afterLast);
}

bool URL::isFileURL() const {
  auto s = scheme();
  return s && Text::toUTF8(Text::lowercased(Text::fromUTF8(*s))) == "file";
}

std::string URL::path() const {
  ParsedUri parsed(shared_->text);
  if (!parsed.ok) return "";
  std::string path;
  if (parsed.uri.absolutePath || parsed.uri.hostText.first != nullptr) path = "/";
  for (UriPathSegmentA* s = parsed.uri.pathHead; s != nullptr; s = s->next) {
    path.append(s->text.first, s->text.afterLast);
    if (s->next != nullptr) path.push_back('/');
  }
  return percentDecoded(path).value_or(path);
}

std::optional<URL> URL::resolved(const URL& base) const {
  ParsedUri reference(shared_->text);
  ParsedUri baseUri(base.shared_->text);
  if (!reference.ok || !baseUri.ok) return std::nullopt;
  UriUriA result{};
  if (uriAddBaseUriA(&result, &reference.uri, &baseUri.uri) != URI_SUCCESS) {
    uriFreeUriMembersA(&result);
    return std::nullopt;
  }
  int length = 0;
  std::optional<URL> url;
  if (uriToStringCharsRequiredA(&result, &length) == URI_SUCCESS) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (uriToStringA(text.data(), &result, length + 1, nullptr) == URI_SUCCESS) {
      text.resize(static_cast<std::size_t>(length));
      url = URL(std::move(text));
    }
  }
  uriFreeUriMembersA(&result);
  return url;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  if (!Text::decodeUTF8Strict(out) && !out.empty()) return std::nullopt;
  return out;
}

std::string percentEncodedPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (unsigned char c : path) {
    if (isUnreserved(c) || c == '/')
      out.push_back(static_cast<char>(c));
    else
      appendEscape(out, c);
  }
  return out;
}
