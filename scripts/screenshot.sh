#!/usr/bin/env bash
# Takes a screenshot of Tavenor's main window under Xvfb, in a fresh temporary home folder.
# Usage: scripts/screenshot.sh [output.png]               the program as it starts, with no data
#        scripts/screenshot.sh --grid [output.png]        a month of five employees in the grid, set up by the main
#                                                         window's test (build the fm_main_test target first)
#        scripts/screenshot.sh --message [output.png]     a question box with Qt's Japanese buttons
#        scripts/screenshot.sh --file-dialog [output.png] a save dialog in Japanese (build qt_translation_test first)
# The build folder is build/ unless BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# A picture that a test sets up: its test program, its test and the default file name.
shot=""
case "${1:-}" in
  --grid) shot="fm_main_test MainGridWindowTest.PictureOfAMonthWithFiveEmployees main-grid.png"; shift ;;
  --message) shot="qt_translation_test QtTranslationTest.PictureOfAMessageBox message-box.png"; shift ;;
  --file-dialog) shot="qt_translation_test QtTranslationTest.PictureOfAFileDialog file-dialog.png"; shift ;;
esac
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ -n "$shot" ]; then
  read -r program test name <<<"$shot"
  out=${1:-$build/$name}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 1024x700x24" \
    "$build/tests/$program" --gtest_filter="$test" >/dev/null
  echo "$out"
  exit 0
fi

out=${1:-$build/main-window.png}
mkdir -p "$home/Korvane/TavenorHome/Data" "$home/fb"
HOME=$home xvfb-run -a -s "-screen 0 1024x700x24 -fbdir $home/fb" sh -c \
  "$build/bin/Tavenor & sleep 4; cp \"\$HOME/fb/Xvfb_screen0\" \"\$HOME/shot.xwd\"; kill \$!"
python3 scripts/xwd2png.py "$home/shot.xwd" "$out"
echo "$out"
