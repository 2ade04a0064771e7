/*
 * Tests the salary (TfmPrnFormK) and bonus (TfmPrnFormS) print-item windows by driving their
 * handlers, mouse and keyboard directly. Each test then checks three things: the grids, the shared
 * edit buffers and live layouts, and the settings file at IniFilePath. SetUp loads the layout with
 * a fresh temporary settings file, and edits reach the file only through a successful bbOkClick.
 * sgSelectCell takes group, column, row and sgRowMoved takes group, from, to; column 0 is the drag
 * handle and column 1 the label. ScriptedMessages answers the next message boxes and records what
 * they asked.
 */
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_form_s.h"

#include "common/qstring_printer.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Everything that payslips and the main grid read of the layouts: the live keys and the buffers' use flags.
QStringList LayoutState() {
    QStringList state;
    auto addLive = [&state](const auto& layout) {
        // Layouts are indexed by pay form from 1 up to and including PayFormCount.
        for (int f = 1; f <= PayFormCount; ++f) {
            for (const QString& key : layout[f]) state << key;
        }
    };
    addLive(KintaiLayout);
    addLive(SikyuLayout);
    addLive(KoujoLayout);
    addLive(SonotaLayout);
    for (TItemGroup group : {igKintai, igSikyu, igKoujo, igSonota}) {
        for (const TEditItems& item : EditItems(group)) {
            state << item.Key + QString::number(item.Use[1]) + QString::number(item.Use[2]) + QString::number(item.Use[3]);
        }
    }
    return state;
}

// Column 1 holds the visible label; column 0 is the drag handle.
QString Label(QTableWidget* grid, int row) {
    return grid->item(row, 1)->text();
}

// Sends a left-button press and release to the viewport of a grid.
void Click(QTableWidget* grid, int pressRow, int pressColumn, int releaseRow) {
    QWidget* viewport = grid->viewport();
    const QPoint press = grid->visualRect(grid->model()->index(pressRow, pressColumn)).center();
    const QPoint release = grid->visualRect(grid->model()->index(releaseRow, pressColumn)).center();
    QMouseEvent down(QEvent::MouseButtonPress, press, viewport->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &down);
    // The move keeps the left button held, so a press on the handle column and a release on
    // another row act as a drag; with pressRow equal to releaseRow it is a plain click.
    QMouseEvent move(QEvent::MouseMove, release, viewport->mapToGlobal(release), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, release, viewport->mapToGlobal(release), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);
}

class PrnFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The settings file sits in the temporary directory and does not exist until a save writes
        // it.
        IniFilePath = dir.filePath(QStringLiteral("Tavenor.ini"));
        Settings = TCommonSettings();
        LoadItemLayout(false);  // a month is open
    }
    // Settings is shared state, so it is reset again to keep one test's labels out of the next.
    void TearDown() override { Settings = TCommonSettings(); }

    QString Ini(const QString& section, const QString& ident) const {
        // The "(missing)" default lets an expectation tell an absent key from an empty value.
        return TIniFile(IniFilePath).ReadString(section, ident, QStringLiteral("(missing)"));
    }

    QTemporaryDir dir;
};

TEST_F(PrnFormTest, MovingPaymentRowThreeToTheTopAndOkSavesAndAppliesIt) {
    TfmPrnFormK form;
    form.show();
    // Moving row 3 to 0 shifts rows 0 to 2 down by one, so 基本給 lands in row 1 and 家族手当 arrives in
    // row 3 from row 2, while row 4 is untouched.
    form.sgRowMoved(igSikyu, 3, 0);
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("固定手当１"));
    EXPECT_EQ(Label(form.sgSikyu, 1), QStringLiteral("基本給"));
    EXPECT_EQ(Label(form.sgSikyu, 3), QStringLiteral("家族手当"));
    EXPECT_EQ(Label(form.sgSikyu, 4), QStringLiteral("固定手当２"));

    form.bbOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QString names = QStringLiteral("KyuyoItemName");
    EXPECT_EQ(Ini(names, QStringLiteral("Sikyu00")), QStringLiteral("F固定手当１"));
    EXPECT_EQ(Ini(names, QStringLiteral("Sikyu01")), QStringLiteral("F基本給"));
    EXPECT_EQ(Ini(names, QStringLiteral("Sikyu03")), QStringLiteral("F家族手当"));
    EXPECT_EQ(Ini(names, QStringLiteral("Sikyu04")), QStringLiteral("F固定手当２"));
    // The use characters move with their rows.
    EXPECT_EQ(Ini(QStringLiteral("KyuyoKeitai1"), QStringLiteral("Sikyu")), QStringLiteral("011100111111110001"));
    EXPECT_EQ(Ini(QStringLiteral("KyuyoKeitai3"), QStringLiteral("Sikyu")), QStringLiteral("011100111111100001"));
    // An unused row is stored in the live layout as a bare "F" and a used one as its full key, so
    // form 1 row 0 (固定手当１, unused for monthly pay) is "F".
    EXPECT_EQ(SikyuLayout[1][0], QStringLiteral("F"));
    EXPECT_EQ(SikyuLayout[1][1], QStringLiteral("F基本給"));
    EXPECT_EQ(SikyuLayout[3][14], QStringLiteral("F"));  // 遅刻早退控除, not for hourly pay
}

TEST_F(PrnFormTest, RenamedItemIsShownByItsLabelAndSavedUnderItsFixedKey) {
    Settings.ItemLabels[27] = QStringLiteral("住宅手当");
    TIniFile(IniFilePath).WriteString(QStringLiteral("KyuyoItemName"), QStringLiteral("Sikyu05"),
                                      QStringLiteral("F住宅手当"));
    TfmPrnFormK form;
    form.show();
    // The row shows the label from Settings.ItemLabels, yet the checks below find the file written
    // with the fixed key "F固定手当１" rather than the "F住宅手当" placed there beforehand.
    EXPECT_EQ(Label(form.sgSikyu, 3), QStringLiteral("住宅手当"));
    form.sgRowMoved(igSikyu, 3, 0);
    form.bbOkClick();
    EXPECT_EQ(Ini(QStringLiteral("KyuyoItemName"), QStringLiteral("Sikyu00")), QStringLiteral("F固定手当１"));
    EXPECT_EQ(Ini(QStringLiteral("KyuyoItemName"), QStringLiteral("Sikyu05")), QStringLiteral("F固定手当１"));
}

TEST_F(PrnFormTest, ResetThenCancelChangesNeitherTheFileNorTheLiveLayout) {
    {
        TfmPrnFormK form;
        form.show();
        form.sgRowMoved(igKoujo, 8, 0);
        form.sgSelectCell(igSonota, 1, 0);
        form.bbOkClick();
    }
    const QByteArray fileBefore = readFileIfExists(IniFilePath);
    const QStringList stateBefore = LayoutState();

    TfmPrnFormK form;
    form.show();
    EXPECT_EQ(Label(form.sgKoujo, 0), QStringLiteral("所得税"));
    // Answers Yes to the confirmation that sbDefaultClick raises.
    ScriptedMessages boxes{mrYes};
    form.sbDefaultClick();
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("項目使用有無と順序の変更を初期状態に戻します。")});
    EXPECT_EQ(boxes.requests().front().type, mtConfirmation);
    EXPECT_EQ(boxes.requests().front().buttons, mbYesNo);
    // The reset restores the default order in the grid at once and turns off the Sonota row
    // enabled above, but only inside the window.
    EXPECT_EQ(Label(form.sgKoujo, 0), QStringLiteral("健康保険料"));
    EXPECT_FALSE(form.IsItemEnabled(igSonota, 0));

    form.bbCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // A cancel after a reset must leave the file byte for byte, and the live layout, as the first
    // window saved them.
    EXPECT_EQ(readFileIfExists(IniFilePath), fileBefore);
    EXPECT_EQ(LayoutState(), stateBefore);
}

TEST_F(PrnFormTest, ResetAnsweredNoKeepsTheEdit) {
    TfmPrnFormS form;
    form.show();
    form.sgRowMoved(igSikyu, 1, 0);
    // Answering No leaves both the grid and the SikyuItems buffer with the moved row on top.
    ScriptedMessages boxes{mrNo};
    form.sbDefaultClick();
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("役員報酬"));
    EXPECT_EQ(SikyuItems[0].Key, QStringLiteral("V役員報酬"));
}

TEST_F(PrnFormTest, EditsOfACancelledWindowNeverReachTheLayout) {
    const QStringList stateBefore = LayoutState();
    TfmPrnFormK form;
    form.show();
    form.sgSelectCell(igSikyu, 1, 3);
    form.sgRowMoved(igKintai, 15, 0);
    form.close();  // closing the window is a cancel
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(LayoutState(), stateBefore);
    // Nothing was saved, so the file was never created.
    EXPECT_FALSE(QFile::exists(IniFilePath));

    // The next showing starts again from the settings file.
    form.show();
    // The row 15 move and the row 3 toggle made before the close are gone.
    EXPECT_EQ(Label(form.sgKintai, 0), QStringLiteral("所定労働日数"));
    EXPECT_FALSE(form.IsItemEnabled(igSikyu, 3));
}

TEST_F(PrnFormTest, ClickingAnUnusedRowOnTheDailyTabUsesItForDailyPayOnly) {
    TfmPrnFormK form;
    form.show();
    // Tab index 1 is pay form 2, the daily one, as CurrentPayForm confirms.
    form.TabControl->setCurrentIndex(1);
    EXPECT_EQ(form.CurrentPayForm(), 2);
    EXPECT_FALSE(form.IsItemEnabled(igSikyu, 3));
    form.sgSelectCell(igSikyu, 1, 3);
    EXPECT_TRUE(form.IsItemEnabled(igSikyu, 3));
    form.sgSelectCell(igSikyu, 0, 4);  // the handle column toggles nothing
    EXPECT_FALSE(form.IsItemEnabled(igSikyu, 4));
    form.bbOkClick();
    // Only the form 2 string changes: its fourth character goes from 0 to 1, while form 1 keeps
    // "111000...".
    EXPECT_EQ(Ini(QStringLiteral("KyuyoKeitai1"), QStringLiteral("Sikyu")), QStringLiteral("111000111111110001"));
    EXPECT_EQ(Ini(QStringLiteral("KyuyoKeitai2"), QStringLiteral("Sikyu")), QStringLiteral("111100111111110001"));
    EXPECT_EQ(SikyuLayout[2][3], QStringLiteral("F固定手当１"));
    EXPECT_EQ(SikyuLayout[1][3], QStringLiteral("F"));
}

TEST_F(PrnFormTest, MouseTogglesLabelsAndDragsRowsByTheirHandle) {
    TfmPrnFormK form;
    form.show();
    // Tab index 2 selects pay form 3, so clicks on labels toggle only Use[3].
    form.TabControl->setCurrentIndex(2);
    // A press and release on the same label cell toggle its use, while the form 1 and form 2 flags
    // of row 12 stay on.
    Click(form.sgKintai, 12, 1, 12);
    EXPECT_TRUE(KintaiItems[12].Use[3]);
    EXPECT_TRUE(KintaiItems[12].Use[1] && KintaiItems[12].Use[2]);
    Click(form.sgKintai, 12, 1, 12);
    EXPECT_FALSE(KintaiItems[12].Use[3]);
    // Selecting the next label with the keyboard toggles it as well.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form.sgKintai, &down);
    EXPECT_EQ(form.sgKintai->currentRow(), 13);
    EXPECT_TRUE(KintaiItems[13].Use[3]);

    // Pressing the handle of row 8 and releasing on row 2 moves that row there and shifts rows 2
    // to 7 down by one.
    Click(form.sgKoujo, 8, 0, 2);  // drag 所得税 up to row 2
    EXPECT_EQ(KoujoItems[2].Key, QStringLiteral("F所得税"));
    EXPECT_EQ(KoujoItems[3].Key, QStringLiteral("F厚生年金保険"));
    EXPECT_EQ(Label(form.sgKoujo, 2), QStringLiteral("所得税"));
    // Rows 0 to 9 are all used for form 3, so the move leaves the first ten characters of the use
    // string unchanged.
    EXPECT_EQ(UseString(igKoujo, 3), QStringLiteral("111111111100010001"));  // all of rows 0..9 are used
}

// Selecting a label, by mouse or keyboard, leaves every handle and label where it was.
TEST_F(PrnFormTest, SelectingALabelKeepsTheHandlesAndLabelsInView) {
    TfmPrnFormK form;
    form.resize(form.sizeHint());
    form.show();
    QTableWidget* grid = form.sgSikyu;
    // Rect taken before any selection; if selecting had scrolled the grid, row 2's rect would
    // differ after the key press.
    const QRect labelBefore = grid->visualRect(grid->model()->index(2, 1));
    Click(grid, 2, 1, 2);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->visualRect(grid->model()->index(2, 1)), labelBefore);

    const QImage image = grid->viewport()->grab().toImage();
    const QRect handle = grid->visualRect(grid->model()->index(2, 0));
    // Sampled two pixels inside the handle's left edge, on its centre line.
    EXPECT_EQ(QColor(image.pixel(handle.left() + 2, handle.center().y())), RowHandleColor);
    QSet<QRgb> labelColours;  // the label's text, not an empty fill
    // Scans the label's centre line, bounded by the image width because the rect may run past the
    // viewport.
    for (int x = labelBefore.left(); x < std::min(labelBefore.right(), image.width()); ++x) {
        labelColours.insert(image.pixel(x, labelBefore.center().y()));
    }
    // More than one colour means text was drawn over the fill.
    EXPECT_GT(labelColours.size(), 1);
}

TEST_F(PrnFormTest, BasicPayRowTakesTheWordOfThePayFormTab) {
    TfmPrnFormK form;
    form.show();
    // The row 0 label follows the current tab: 基本給, 日給計 and 時給計 for tabs 0, 1 and 2.
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("基本給"));
    form.TabControl->setCurrentIndex(1);
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("日給計"));
    form.TabControl->setCurrentIndex(2);
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("時給計"));
    // The word travels with the row after a move, and switching back to tab 0 relabels it in its
    // new place.
    form.sgRowMoved(igSikyu, 0, 5);
    EXPECT_EQ(Label(form.sgSikyu, 5), QStringLiteral("時給計"));
    form.TabControl->setCurrentIndex(0);
    EXPECT_EQ(Label(form.sgSikyu, 5), QStringLiteral("基本給"));
}

TEST_F(PrnFormTest, BonusLayoutOkEmptiesTheAttendanceAndSavesOnlyItsOwnSections) {
    const QString salaryBefore = KintaiLayout[1][1];
    ASSERT_EQ(salaryBefore, QStringLiteral("V出勤日数"));
    TfmPrnFormS form;
    form.show();
    // The bonus window has no attendance grid.
    EXPECT_EQ(form.sgKintai, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("賞与明細書印刷項目の設定"));
    EXPECT_EQ(Label(form.sgSikyu, 0), QStringLiteral("賞与"));
    form.bbOkClick();
    // OK in the bonus window fills every attendance row of every pay form in the live layout with
    // a bare "F".
    for (int f = 1; f <= PayFormCount; ++f) {
        for (int row = 0; row < KintaiRowCount; ++row) EXPECT_EQ(KintaiLayout[f][row], QStringLiteral("F"));
    }
    EXPECT_EQ(SikyuLayout[2][0], QStringLiteral("V賞与"));
    EXPECT_EQ(Ini(QStringLiteral("SyoyoKeitai1"), QStringLiteral("Sikyu")), QStringLiteral("111000100011111111"));
    // Only the bonus sections are written; the salary item-name section has no keys.
    EXPECT_TRUE(iniKeys(IniFilePath, QStringLiteral("KyuyoItemName")).isEmpty());
}

TEST_F(PrnFormTest, FailedSaveSaysSoAndAppliesNothing) {
    // The parent directory does not exist, so writing the settings file fails.
    IniFilePath = dir.filePath(QStringLiteral("missing/Tavenor.ini"));
    const QStringList stateBefore = LayoutState();
    TfmPrnFormK form;
    form.show();
    form.sgSelectCell(igSonota, 1, 1);
    ScriptedMessages boxes{mrOk};
    form.bbOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("設定ファイルに書き込み出来ません。")});
    // The window stays open after the error, so the user can retry or cancel.
    EXPECT_TRUE(form.isVisible());
    // The Sonota toggle did not reach the live layout.
    EXPECT_EQ(SonotaLayout[1][1], QStringLiteral("F"));
    // Rejecting afterwards restores the buffers edited before the failed save.
    form.reject();
    EXPECT_EQ(LayoutState(), stateBefore);
}

TEST_F(PrnFormTest, CellsArePaintedInTheColoursOfTheirUse) {
    TfmPrnFormK form;
    form.resize(form.sizeHint());
    form.show();
    // The viewport is grabbed once, after sizing to the hint, so that the sampled cells are on
    // screen.
    const QImage image = form.sgSikyu->viewport()->grab().toImage();
    auto colourAt = [&](int row, int column) {
        const QRect cell = form.sgSikyu->visualRect(form.sgSikyu->model()->index(row, column));
        // Samples eight pixels in and one below the cell top, away from the text, clamped to the
        // image width.
        return QColor(image.pixel(std::min(cell.left() + 8, image.width() - 1), cell.top() + 1));
    };
    EXPECT_EQ(colourAt(3, 0), RowHandleColor);
    EXPECT_EQ(colourAt(3, 1), DisabledItemColor);  // 固定手当１, not used for monthly pay
    // A label in use for the current form is painted in the palette's Base colour.
    EXPECT_EQ(colourAt(0, 1), form.sgSikyu->palette().color(QPalette::Base));
}

}  // namespace
