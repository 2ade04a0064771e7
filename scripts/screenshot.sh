#!/usr/bin/env bash
# Takes a screenshot of Tavenor's main window under Xvfb, in a fresh temporary home folder.
# Usage: scripts/screenshot.sh [output.png]          the program as it starts, with no data
#        scripts/screenshot.sh --grid [output.png]   a month of five employees in the grid, set up by the main
#                                                    window's test (build the fm_main_test target first)
#        scripts/screenshot.sh --yearend [output.png]
#                                                    TavenorG with a year of five employees loaded, set up by its
#                                                    main window's test (build yearend_main_window_test first)
# The build folder is build/ unless BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
grid=false
if [ "${1:-}" = "--grid" ]; then
  grid=true
  shift
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ "${1:-}" = "--yearend" ]; then
  out=${2:-$build/yearend-main-window.png}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 700x560x24" \
    "$build/tests/yearend_main_window_test" --gtest_filter=YearEndMainWindowTest.PictureOfTheListOfAYear >/dev/null
  echo "$out"
  exit 0
fi

if $grid; then
  out=${1:-$build/main-grid.png}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 1024x700x24" \
    "$build/tests/fm_main_test" --gtest_filter=MainGridWindowTest.PictureOfAMonthWithFiveEmployees >/dev/null
  echo "$out"
  exit 0
fi

out=${1:-$build/main-window.png}
mkdir -p "$home/Korvane/TavenorHome/Data" "$home/fb"
HOME=$home xvfb-run -a -s "-screen 0 1024x700x24 -fbdir $home/fb" sh -c \
  "$build/bin/Tavenor & sleep 4; cp \"\$HOME/fb/Xvfb_screen0\" \"\$HOME/shot.xwd\"; kill \$!"
python3 scripts/xwd2png.py "$home/shot.xwd" "$out"
echo "$out"
