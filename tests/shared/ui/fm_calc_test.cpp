#include "shared/ui/fm_calc.h"

#include "common/modal_windows.h"
#include "common/scripted_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

void PressKey(QWidget* window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
}

QString Shown(const TfmCalc& calc) {
    return calc.pnDisplay->text();
}

// Shows the calculator and waits for its activation, which clears it.
void ShowActive(TfmCalc& calc) {
    calc.show();
    calc.activateWindow();
    WaitUntil([&] { return calc.isActiveWindow(); });
    ASSERT_TRUE(calc.isActiveWindow());
}

class CalcWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TfmCalc::CalcLeft = -1;
        TfmCalc::CalcTop = -1;
    }
};

TEST_F(CalcWindowTest, KeysRunTheirButtonsAndFlashThem) {
    TfmCalc calc;
    ShowActive(calc);
    for (const auto& [key, text] : std::vector<std::pair<int, QString>>{
             {Qt::Key_1, QStringLiteral("1")}, {Qt::Key_0, QStringLiteral("0")}, {Qt::Key_Slash, QStringLiteral("/")},
             {Qt::Key_4, QStringLiteral("4")}, {Qt::Key_Enter, QString()}}) {
        PressKey(&calc, key, text);
    }
    EXPECT_EQ(Shown(calc), QStringLiteral("2.5"));
    EXPECT_EQ(calc.FlashButton, calc.KeyButton(ckEquals));
    EXPECT_TRUE(calc.KeyButton(ckEquals)->isDown());
    EXPECT_EQ(calc.Timer1->interval(), TfmCalc::KeyFlashMs);
    WaitUntil([&] { return !calc.Timer1->isActive(); });
    EXPECT_FALSE(calc.KeyButton(ckEquals)->isDown());

    PressKey(&calc, Qt::Key_A, QStringLiteral("a"));  // not in the key table
    EXPECT_EQ(Shown(calc), QStringLiteral("2.5"));
    EXPECT_FALSE(calc.Timer1->isActive());

    calc.KeyButton(ckTimes)->click();
    calc.KeyButton(2)->click();
    EXPECT_EQ(calc.Timer1->interval(), TfmCalc::ClickFlashMs);
    calc.KeyButton(ckEquals)->click();
    EXPECT_EQ(Shown(calc), QStringLiteral("5."));
}

TEST_F(CalcWindowTest, EveryActivationClears) {
    TfmCalc calc;
    ShowActive(calc);
    PressKey(&calc, Qt::Key_7, QStringLiteral("7"));
    PressKey(&calc, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(calc.Calc.PendingOp, int(ckPlus));

    QWidget other;
    other.show();
    other.activateWindow();
    WaitUntil([&] { return other.isActiveWindow(); });
    EXPECT_EQ(Shown(calc), QStringLiteral("7."));  // leaving keeps the calculation
    ShowActive(calc);
    EXPECT_EQ(Shown(calc), QStringLiteral("0."));
    EXPECT_EQ(calc.Calc.PendingOp, 0);
    EXPECT_EQ(calc.Value(), 0);
}

TEST_F(CalcWindowTest, DivisionByZeroShowsItsMessageAndTheCalculationGoesOn) {
    TfmCalc calc;
    ShowActive(calc);
    QStringList texts;
    SetMessageHook([&](const MessageRequest& request) {
        texts << request.text;
        EXPECT_EQ(request.type, mtError);
        QEvent away(QEvent::WindowDeactivate);  // the box takes the activation
        QApplication::sendEvent(&calc, &away);
        return mrOk;
    });
    for (int tag : {8, int(ckDivide), 0, int(ckEquals)}) calc.sbKeyClick(calc.KeyButton(tag));
    SetMessageHook({});
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(&calc, &back);
    EXPECT_EQ(texts, QStringList{TCalculator::DivideByZeroMessage()});
    EXPECT_EQ(Shown(calc), QStringLiteral("0."));
    EXPECT_EQ(calc.Calc.FirstOperand, QStringLiteral("8."));
    for (int tag : {4, int(ckEquals)}) calc.sbKeyClick(calc.KeyButton(tag));
    EXPECT_EQ(Shown(calc), QStringLiteral("2."));
}

TEST_F(CalcWindowTest, OkHandsTheValueAndTheWindowKeepsItsPlace) {
    QWidget main;
    main.setObjectName(QStringLiteral("fmMain"));
    main.setGeometry(100, 100, 600, 400);
    main.show();

    QPoint firstPlace;
    QTimer::singleShot(0, [&] {
        auto* calc = qobject_cast<TfmCalc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        WaitUntil([&] { return calc->isActiveWindow(); });
        firstPlace = calc->pos();
        for (int tag : {1, 0, int(ckDivide), 4, int(ckEquals)}) calc->sbKeyClick(calc->KeyButton(tag));
        calc->btOkClick();
    });
    double value = 0;
    EXPECT_TRUE(RunCalculator(&main, value));
    EXPECT_EQ(value, 2.5);
    const QRect frame = main.frameGeometry();
    EXPECT_NEAR(firstPlace.x(), frame.left() + (frame.width() - 165) / 2, 10);
    EXPECT_EQ(TfmCalc::CalcLeft, firstPlace.x());
    EXPECT_EQ(TfmCalc::CalcTop, firstPlace.y());

    QTimer::singleShot(0, [&] {
        auto* calc = qobject_cast<TfmCalc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->pos(), firstPlace);
        calc->btCancelClick();
    });
    EXPECT_FALSE(RunCalculator(&main, value));
    EXPECT_EQ(value, 2.5);
}

}  // namespace
