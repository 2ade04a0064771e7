#!/usr/bin/env bash
# Takes a screenshot of Tavenor's main window under Xvfb, in a fresh temporary home folder.
# Usage: scripts/screenshot.sh [output.png]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/main-window.png}
home=$(mktemp -d)
mkdir -p "$home/Korvane/TavenorHome/Data" "$home/fb"
HOME=$home xvfb-run -a -s "-screen 0 1024x700x24 -fbdir $home/fb" sh -c \
  'build/bin/Tavenor & sleep 4; cp "$HOME/fb/Xvfb_screen0" "$HOME/shot.xwd"; kill $!'
python3 scripts/xwd2png.py "$home/shot.xwd" "$out"
echo "$out"
