// The preview service's side of a Quick Look request: requests, replies, the principal class.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.hpp"
#include "platform/URL.hpp"

struct UTType {
  std::string identifier;
  static const UTType html;
  bool operator==(const UTType&) const = default;
};

struct QLFilePreviewRequest {
  URL fileURL;
};

class QLPreviewReply {
 public:
  enum class StringEncoding { utf8 };
  using DataCreation = std::function<std::string(QLPreviewReply&)>;

  QLPreviewReply(UTType contentType, CGSize contentSize, DataCreation dataCreation)
      : contentType(std::move(contentType)), contentSize(contentSize), dataCreation_(std::move(dataCreation)) {}

  UTType contentType;
  CGSize contentSize;
  StringEncoding stringEncoding = StringEncoding::utf8;
  std::string title;

  // Asks the data callback for the reply's bytes.
  std::string data() { return dataCreation_(*this); }

 private:
  DataCreation dataCreation_;
};

class QLPreviewProvider {
 public:
  virtual ~QLPreviewProvider() = default;
};

class QLPreviewingController {
 public:
  virtual ~QLPreviewingController() = default;
  // Runs to the end on the calling worker thread; file errors leave as std::system_error.
  virtual QLPreviewReply providePreview(const QLFilePreviewRequest& request) = 0;
};

// The extension's principal class, as its bundle configuration names it; defined by the extension.
std::unique_ptr<QLPreviewingController> NSExtensionPrincipalClass();

// The host side of the preview service: turns the command line into preview requests, runs each
// in its own task on a pool of worker threads, and writes each reply's data.
int NSExtensionMain(int argc, char** argv);
