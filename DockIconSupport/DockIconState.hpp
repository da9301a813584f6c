// The Dock icon settings that the host application writes to "DockIcon.json" and the plug-in
// reads at every refresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "DockIconSupport/DockIconChoices.hpp"
#include "DockIconSupport/DockIconRGB.hpp"

struct DockIconState {
  std::int64_t version = 1;  // the only field that may change after construction
  DockIconColorSource source;
  DockIconArtwork artwork;
  bool followsSystemAccent;
  bool darkFollowsSystemAccent;
  DockIconRGB light;
  DockIconRGB dark;

  // The distributed notification the host posts after writing a new file.
  static constexpr std::string_view changedNotification = QUORVEL_HOST_BUNDLE_ID ".dockIconChanged";

  // Files of this many bytes or more are refused unread.
  static constexpr std::size_t maximumFileSize = 4095;

  // Version 1; without darkFollowsSystemAccent, dark appearance follows the accent as light does.
  DockIconState(DockIconColorSource source, DockIconArtwork artwork, bool followsSystemAccent,
                std::optional<bool> darkFollowsSystemAccent, DockIconRGB light, DockIconRGB dark);

  bool usesSystemAccent(bool isDark) const { return isDark ? darkFollowsSystemAccent : followsSystemAccent; }

  // Version 1 and both colours valid; nothing else is examined.
  bool isValid() const;

  // home/Library/Application Support/<bundleIdentifier>/DockIcon.json
  static std::string fileURL(std::string_view home, std::string_view bundleIdentifier);

  // The valid state in the file, or none for every kind of problem. Reads no more than
  // maximumFileSize + 1 bytes and only from a regular file, so a huge file, a device or a FIFO
  // at the path costs nothing.
  static std::optional<DockIconState> read(const std::string& path);

  // Writes the state atomically, creating the folder. An invalid state is silently not written;
  // file errors are thrown as std::system_error.
  void write(const std::string& path) const;

  // Compact JSON, keys in field order, colours as red, green, blue.
  std::string encoded() const;
  // Decodes without validating; none when a required key is missing, null or of the wrong type.
  static std::optional<DockIconState> decoded(std::string_view json);

  friend bool operator==(const DockIconState&, const DockIconState&) = default;
};
