#!/usr/bin/env bash
# Takes a screenshot of the X display whenever the window test drops NAME.ready into the
# folder, then answers with NAME.done. Runs until it is killed.
dir=$1
while :; do
  for ready in "$dir"/*.ready; do
    [ -e "$ready" ] || continue
    name=$(basename "$ready" .ready)
    import -window root -display "${DISPLAY:-:0}" "$dir/$name.png" || true
    rm -f "$ready"
    touch "$dir/$name.done"
  done
  sleep 0.1
done
