// `quorvel-dock set` and `quorvel-dock get`: the Dock icon settings without the editor.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "DockIconSupport/DockIconState.hpp"

struct DockHost;

namespace DockSettingsCommand {

// What `set` asks for; fields left empty keep what the current settings say.
struct SetRequest {
  enum class Mode { colors, accent, original } mode;
  std::optional<DockIconRGB> light, dark;
  std::optional<DockIconArtwork> artwork;
};

// The request, or the message that explains what is wrong with the arguments.
std::variant<SetRequest, std::string> parseSet(std::span<const std::string> arguments);

// The state a request makes from the current one (none when there is no valid file).
DockIconState stateFor(const SetRequest& request, const std::optional<DockIconState>& current);

// Each runs the command and returns the exit status: 0 done, 1 failed (or, for get, no
// settings), 2 bad arguments.
int set(const DockHost& host, std::span<const std::string> arguments);
int get(const DockHost& host, std::span<const std::string> arguments);

}  // namespace DockSettingsCommand
