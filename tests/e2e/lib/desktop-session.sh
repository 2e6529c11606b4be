#!/usr/bin/env bash
# desktop-session.sh MODE COMMAND [ARGS...]
#
# Runs COMMAND in a throw-away desktop session: its own X display (Xvfb),
# its own D-Bus session bus and fresh XDG folders under a temporary HOME, so
# nothing touches the user's keyrings or data and parallel runs do not meet.
# MODE chooses the keychain:
#   unlocked  gnome-keyring with an unlocked login keyring (the normal desktop)
#   locked    gnome-keyring without a usable login keyring: a write raises a
#             password prompt on the display that nobody will answer
#   absent    no Secret Service on the bus at all
# The exit status is COMMAND's. Exports MERCAVOLT_SESSION_DIR (the temp root).
set -euo pipefail

mode=${1:?usage: desktop-session.sh unlocked|locked|absent COMMAND...}
shift
[[ $# -gt 0 ]] || { echo "desktop-session.sh: no command" >&2; exit 2; }

root=$(mktemp -d "${TMPDIR:-/tmp}/mercavolt-session.XXXXXX")
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT

export HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config \
  XDG_CACHE_HOME=$root/cache XDG_RUNTIME_DIR=$root/run MERCAVOLT_SESSION_DIR=$root
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL
# No accessibility bus: it only adds start-up noise and time in a test session.
export NO_AT_BRIDGE=1

# Xvfb picks a free display number itself and writes it to fd 3. It gets
# SIGTERM if this script dies without cleaning up (parent-death signal).
setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$root/display" 2>"$root/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$root/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$root/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$root/display" ]] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$root/display")"

bus_args=()
if [[ "$mode" == absent ]]; then
  # A session bus that can start no services: org.freedesktop.secrets is unknown.
  cat >"$root/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  bus_args=(--config-file="$root/bus.conf")
fi

case "$mode" in
  unlocked) password=mercavolt-session ;;
  locked) password="" ;;  # no login keyring is made from an empty password
  absent) password="" ;;
  *) echo "desktop-session.sh: unknown mode $mode" >&2; exit 2 ;;
esac

set +e
dbus-run-session "${bus_args[@]}" -- bash -c '
  if [[ "$1" != absent ]]; then
    printf %s "$2" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  fi
  shift 2
  "$@"
' desktop-session "$mode" "$password" "$@" 2> >(grep --line-buffered -v "Failed to set fd limit" >&2)
status=$?
set -e
exit "$status"
