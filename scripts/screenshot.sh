#!/usr/bin/env bash
# Takes a screenshot of Tavenor's main window under Xvfb, in a fresh temporary home folder.
# Usage: scripts/screenshot.sh [output.png]          the program as it starts, with no data
#        scripts/screenshot.sh --grid [output.png]   a month of five employees in the grid, set up by the main
#                                                    window's test (build the fm_main_test target first)
#        scripts/screenshot.sh --preview [output.png] the print preview of two plain-paper payslips, set up by
#                                                    the preview's test (build payslip_preview_test first)
# The build folder is build/ unless BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
grid=false
preview=false
if [ "${1:-}" = "--grid" ]; then
  grid=true
  shift
elif [ "${1:-}" = "--preview" ]; then
  preview=true
  shift
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if $grid; then
  out=${1:-$build/main-grid.png}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 1024x700x24" \
    "$build/tests/fm_main_test" --gtest_filter=MainGridWindowTest.PictureOfAMonthWithFiveEmployees >/dev/null
  echo "$out"
  exit 0
fi

if $preview; then
  out=${1:-$build/preview-payslip.png}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/payslip_preview_test" --gtest_filter=PayslipPreviewTest.PictureOfAPlainPaperPayslip >/dev/null
  echo "$out"
  exit 0
fi

out=${1:-$build/main-window.png}
mkdir -p "$home/Korvane/TavenorHome/Data" "$home/fb"
HOME=$home xvfb-run -a -s "-screen 0 1024x700x24 -fbdir $home/fb" sh -c \
  "$build/bin/Tavenor & sleep 4; cp \"\$HOME/fb/Xvfb_screen0\" \"\$HOME/shot.xwd\"; kill \$!"
python3 scripts/xwd2png.py "$home/shot.xwd" "$out"
echo "$out"
