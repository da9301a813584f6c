#!/usr/bin/env bash
# Runs a real dock, Plank, under Xvfb on a private session bus in a throw-away home, with one
# launcher whose Icon= is the picture quorvel-dock publishes at its stable path; then changes the
# icon with `quorvel-dock set` and shows that the dock follows live. Writes the two screenshots
# side by side to docs/dock-plank.png (or the file given) and fails when the dock did not change.
#   scripts/real-dock.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh plank xvfb imagemagick dbus-daemon libnss-wrapper
output=${1:-docs/dock-plank.png}
build=${QUORVEL_BUILD_DIR:-build/release}
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" >/dev/null
dock=$PWD/$build/tools/quorvel-dock
bundle_id=$(sed -n '/CFBundleIdentifier/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' "$build/Quorvel.app/Contents/Info.plist")

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap "exit 1" TERM INT

# The throw-away home; the user database entry points at it too (nss_wrapper), since the plug-in
# reads its settings below the home folder the database gives.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
export XDG_CACHE_HOME=$scratch/home/.cache XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME/plank/dock1/launchers" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '%s:x:%d:%d::%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$HOME" >"$scratch/passwd"
printf '%s:x:%d:\n' "$(id -gn)" "$(id -g)" >"$scratch/group"
quorvel() {
  LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD=$scratch/passwd NSS_WRAPPER_GROUP=$scratch/group exec "$dock" "$@"
}

read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --config-file tests/desktop/bus.conf --fork \
  --print-address=1 --print-pid=1 | paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS
pids+=("$bus_pid")
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 640x200x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
# Plank's settings from a key file in the scratch home: larger icons, for the picture.
export DISPLAY=$display GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '[net/launchpad/plank/docks/dock1]\nicon-size=96\nzoom-enabled=false\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The Dock publishes the first picture; the launcher points at its stable path.
(quorvel set --light 1f8a70 --dark 1f8a70 >/dev/null)
quorvel --publish >"$scratch/dock.log" 2>&1 &
pids+=($!)
picture=$XDG_DATA_HOME/quorvel/$bundle_id.png
for _ in $(seq 100); do [[ -f $picture ]] && break; sleep 0.1; done
cat >"$XDG_DATA_HOME/applications/$bundle_id.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Quorvel
Exec=true
Icon=$picture
ENTRY
printf '[PlankDockItemPreferences]\nLauncher=file://%s\n' "$XDG_DATA_HOME/applications/$bundle_id.desktop" \
  >"$XDG_CONFIG_HOME/plank/dock1/launchers/quorvel.dockitem"
plank >"$scratch/plank.log" 2>&1 &
pids+=($!)
sleep 4

shot() { import -display "$display" -window root -crop 640x200+0+0 +repage "$1"; }
shot "$scratch/before.png"
(quorvel set --light d9480f --dark d9480f >/dev/null)
sleep 1.5
shot "$scratch/after.png"
difference=$(compare -metric AE "$scratch/before.png" "$scratch/after.png" null: 2>&1 || true)
echo "real-dock: $difference pixels changed after quorvel-dock set"
trimmed() { convert "$1" -trim +repage -bordercolor black -border 12 "$2"; }
trimmed "$scratch/before.png" "$scratch/before-trim.png"
trimmed "$scratch/after.png" "$scratch/after-trim.png"
convert "$scratch/before-trim.png" "$scratch/after-trim.png" +append "$output"
echo "real-dock: wrote $output"
[[ ${difference%% *} =~ ^[0-9]+$ ]] && ((${difference%% *} > 100)) || {
  echo "real-dock: the dock did not follow" >&2
  exit 1
}
