// URLs as the platform's URL type sees them, parsed by uriparser (RFC 3986).
#pragma once

#include <atomic>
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

  URL(const URL& other) noexcept;
  URL(URL&& other) noexcept;
  URL& operator=(URL other) noexcept;
  ~URL();

  // The URL as text (for a relative reference, the reference itself).
  const std::string& absoluteString() const { return shared_->text; }
  // The scheme as written, without ":"; none for a relative reference.
  std::optional<std::string> scheme() const;
  bool isFileURL() const;
  // The percent-decoded path (undecoded when the escapes are malformed).
  std::string path() const;
  // This reference resolved against a base URL.
  std::optional<URL> resolved(const URL& base) const;

  // Copies of one URL compare without reading the text: the runs of a long link compare often.
  bool operator==(const URL& other) const { return shared_ == other.shared_ || shared_->text == other.shared_->text; }
  // The same for every copy of one parse and different for each parse: the runs of one link
  // share it, two links to the same place do not.
  const void* identity() const { return shared_; }

 private:
  // Shared: every run of a link's text carries the same URL, and copies must stay cheap. One
  // pointer rather than a shared_ptr's two, as a document holds a URL in each of its many runs.
  struct Shared {
    std::atomic<std::size_t> references;
    const std::string text;
  };
  explicit URL(std::string s);
  Shared* shared_;
};

// Decodes %XX escapes; none when an escape is malformed or the result is not UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);
// Encodes everything but unreserved characters and "/" for use as a URL path.
std::string percentEncodedPath(std::string_view path);
