// URLs as the platform's URL type sees them, parsed by uriparser (RFC 3986).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class URL {
 public:
  // Parses an absolute URL or a relative reference. Characters that RFC 3986 does not allow
  // (spaces, controls, non-ASCII letters, ...) are percent-encoded as UTF-8 first, as current
  // platforms do; only what still does not parse gives no URL.
  static std::optional<URL> parse(std::string_view utf8);
  static std::optional<URL> parse(std::u16string_view text);

  // A file URL for an absolute path; a folder URL ends with "/".
  static URL fileURL(std::string_view absolutePath, bool isDirectory = false);

  // The URL as text (for a relative reference, the reference itself).
  const std::string& absoluteString() const { return *string_; }
  // The scheme as written, without ":"; none for a relative reference.
  std::optional<std::string> scheme() const;
  bool isFileURL() const;
  // The percent-decoded path (undecoded when the escapes are malformed).
  std::string path() const;
  // This reference resolved against a base URL.
  std::optional<URL> resolved(const URL& base) const;

  bool operator==(const URL& other) const { return *string_ == *other.string_; }

 private:
  explicit URL(std::string s) : string_(std::make_shared<const std::string>(std::move(s))) {}
  // Shared: every run of a link's text carries the same URL, and copies must stay cheap.
  std::shared_ptr<const std::string> string_;
};

// Decodes %XX escapes; none when an escape is malformed or the result is not UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);
// Encodes everything but unreserved characters and "/" for use as a URL path.
std::string percentEncodedPath(std::string_view path);
