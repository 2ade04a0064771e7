// The year-end program's forms of the shared small windows.

#include "yearend/ui/small_forms.h"

#include "shared/ui/fm_calc.h"

#include "common/modal_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(YearEndSmallFormsTest, ClipEditTextLeavesTheFieldAlone) {
    QLineEdit field;
    field.setMaxLength(5);
    field.setText(QStringLiteral("あいう"));
    field.setCursorPosition(1);
    EXPECT_EQ(ClipEditText(&field), QStringLiteral("あい"));
    EXPECT_EQ(field.text(), QStringLiteral("あいう"));
    EXPECT_EQ(field.cursorPosition(), 1);
    field.setMaxLength(32767);
    field.setText(QStringLiteral("ｱｲｳ"));
    EXPECT_EQ(ClipEditText(&field), QStringLiteral("ｱｲｳ"));
}

TEST(YearEndSmallFormsTest, TheCalculatorClearsOnC) {
    for (const bool yearEnd : {true, false}) {
        TfmCalc calc(nullptr, yearEnd ? YearEndCalculator : TCalcVariant{});
        calc.FormKeyPress(Qt::Key_1, QStringLiteral("1"));
        calc.FormKeyPress(Qt::Key_2, QStringLiteral("2"));
        EXPECT_EQ(calc.FormKeyPress(Qt::Key_C, QStringLiteral("c")), yearEnd);
        EXPECT_EQ(calc.pnDisplay->text(), yearEnd ? QStringLiteral("0.") : QStringLiteral("12.")) << yearEnd;
        calc.FormKeyPress(Qt::Key_3, QStringLiteral("3"));
        EXPECT_EQ(calc.FormKeyPress(Qt::Key_C, QStringLiteral("C")), yearEnd);
        EXPECT_EQ(calc.Value(), yearEnd ? 0 : 123) << yearEnd;
    }
}

TEST(YearEndSmallFormsTest, TheCalculatorIsCentredOnItsFormAtEveryShow) {
    QWidget form;
    form.setGeometry(100, 100, 600, 400);
    form.show();
    for (const QPoint place : {QPoint(100, 100), QPoint(300, 200)}) {
        form.move(place);
        QTimer::singleShot(0, [&form] {
            auto* calc = qobject_cast<TfmCalc*>(QApplication::activeModalWidget());
            ASSERT_NE(calc, nullptr);
            const QRect owner = form.frameGeometry();
            EXPECT_NEAR(calc->frameGeometry().center().x(), owner.center().x(), 1);
            EXPECT_NEAR(calc->frameGeometry().center().y(), owner.center().y(), 1);
            calc->btCancelClick();
        });
        double value = 0;
        EXPECT_FALSE(RunCalculator(&form, value, YearEndCalculator));
    }
}

// The notice after a save: 250 × 28 pixels centred over the main window, gone by itself when its second and a
// half is up, so that the save gives the window back to the clerk. The about box paints its version lower.
TEST(YearEndSmallFormsTest, NoticeAndAboutBoxOfTheYearEndProgram) {
    QWidget base;
    base.setGeometry(100, 200, 660, 480);
    base.show();
    bool shown = false;
    WhenModal<TfmYearEndNotice>([&](TfmYearEndNotice* notice) {
        shown = true;
        const QRect frame = base.frameGeometry();
        EXPECT_EQ(notice->pnMessage->text(), QStringLiteral("データファイルに保存しました。"));
        EXPECT_EQ(notice->size(), QSize(250, 28));
        EXPECT_EQ(notice->pnMessage->geometry(), QRect(0, 0, 250, 28));
        EXPECT_EQ(notice->pos(), QPoint(frame.left() + (frame.width() - 250) / 2, frame.top() + (frame.height() - 28) / 2));
        EXPECT_TRUE(notice->Timer1->isActive());
        EXPECT_EQ(notice->Timer1->interval(), 1500);
        // Its time is up at once instead of after the second and a half; nothing else closes it.
        notice->Timer1->start(0);
        QTimer::singleShot(3000, notice, [notice] {
            ADD_FAILURE() << "the notice did not close itself";
            notice->reject();
        });
    });
    ShowYearEndNotice(&base, QStringLiteral("データファイルに保存しました。"));
    EXPECT_TRUE(shown);

    TfmYearEndVersion box;
    box.VersionText = QStringLiteral("1.12");
    box.show();
    EXPECT_TRUE(box.NeedPaint);
    EXPECT_EQ(box.PaintBox1->pos(), QPoint(94, 117));
    box.close();
}

}  // namespace
