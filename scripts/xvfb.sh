# Sourced helper: a private 24-bit Xvfb display for Wine, and the prefix's wineserver kept
# up for the whole run so that each Windows test program starts fast.
start_private_xvfb() {
  local n
  for n in $(seq 100 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    PELIMO_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$PELIMO_XVFB_PID" 2>/dev/null; then return 0; fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_private_xvfb() {
  if [ -n "${WINEPREFIX:-${PELIMO_WINEPREFIX:-}}" ]; then
    WINEPREFIX=${WINEPREFIX:-$PELIMO_WINEPREFIX} wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=${WINEPREFIX:-$PELIMO_WINEPREFIX} wineserver -w >/dev/null 2>&1 || true
  fi
  [ -n "${PELIMO_XVFB_PID:-}" ] && kill "$PELIMO_XVFB_PID" >/dev/null 2>&1 || true
}
