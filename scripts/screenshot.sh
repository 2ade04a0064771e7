#!/usr/bin/env bash
# Takes a screenshot of Tavenor's main window under Xvfb, in a fresh temporary home folder.
# Usage: scripts/screenshot.sh [output.png]            the program as it starts, with no data
#        scripts/screenshot.sh --grid [output.png]     a month of five employees in the grid, set up by the main
#                                                      window's test (build the fm_main_test target first)
#        scripts/screenshot.sh --detail [output.png]   the detail entry form of one employee, set up by the
#                                                      form's test (build the fm_data_edit_test target first)
#        scripts/screenshot.sh --settings [output.png] the settings window's company page in April 2026, set up
#                                                      by the window's test (build fm_config_test first)
#        scripts/screenshot.sh --yearend [output.png]  TavenorG with a year of five employees loaded, set up
#                                                      by its main window's test (build yearend_main_window_test first)
#        scripts/screenshot.sh --preview [output.png]  the print preview of two plain-paper payslips, set up by
#                                                      the preview's test (build payslip_preview_test first)
#        scripts/screenshot.sh --list [output.png]     the print preview of the monthly list (月別給与一覧) of five
#                                                      employees (build payslip_preview_test first)
#        scripts/screenshot.sh --slip [output.png]     TavenorG's preview of a 源泉徴収票 (build
#                                                      slip_print_dialog_test first)
#        scripts/screenshot.sh --message [output.png]  a question box with Qt's Japanese buttons, and
#        scripts/screenshot.sh --file-dialog [output.png]  a save dialog in Japanese (build qt_translation_test first)
# The build folder is build/ unless BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# A picture that a test sets up: its test program, its test, the default file name and the screen size.
shot=""
case "${1:-}" in
  --grid) shot="fm_main_test MainGridWindowTest.PictureOfAMonthWithFiveEmployees main-grid.png 1024x700"; shift ;;
  --detail) shot="fm_data_edit_test DetailFormTest.PictureOfAnEmployee detail-entry.png 1024x700"; shift ;;
  --settings) shot="fm_config_test ConfigWindowTest.EveryTextOfTheWindowReadsWhole settings-company-page.png 1366x768"; shift ;;
  --yearend) shot="yearend_main_window_test YearEndMainWindowTest.PictureOfTheListOfAYear yearend-main-window.png 1024x700"; shift ;;
  --slip) shot="slip_print_dialog_test SlipPrintDialogTest.PictureOfTheSlipPreview preview-withholding-slip.png 1024x768"; shift ;;
  --preview) shot="payslip_preview_test PayslipPreviewTest.PictureOfAPlainPaperPayslip preview-payslip.png 1024x768"; shift ;;
  --list) shot="payslip_preview_test PayslipPreviewTest.PictureOfTheMonthlyList preview-monthly-list.png 1024x768"; shift ;;
  --message) shot="qt_translation_test QtTranslationTest.PictureOfAMessageBox message-box.png 1024x700"; shift ;;
  --file-dialog) shot="qt_translation_test QtTranslationTest.PictureOfAFileDialog file-dialog.png 1024x700"; shift ;;
esac
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ -n "$shot" ]; then
  read -r program test name size <<<"$shot"
  out=${1:-$build/$name}
  HOME=$home QT_QPA_PLATFORM=xcb TAVENOR_SCREENSHOT=$(realpath -m "$out") \
    xvfb-run -a -s "-screen 0 ${size}x24" \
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
