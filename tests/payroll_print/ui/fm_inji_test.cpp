// The print dialog: counting and paging of every report, the groups of the monthly list, the pay date, the
// comment and the corrections, the saved printer, and what it does when it cannot print.

#include "payroll_print/core/print_kinds.h"
#include "payroll_print/ui/fm_inji.h"

#include "common/modal_windows.h"
#include "common/pdf_text.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payslip_support.h"
#include "platform/core/ini_file.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/windows_on_demand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class PrintDialogTest : public ::testing::Test {
protected:
    // The dialog as its caller shows it, with the print settings that the program's start reads; unless
    // visible only its show handler runs.
    std::unique_ptr<TfmInji> Shown(int tag, const QList<int>& chosen = {},
                                   const QString& caption = QStringLiteral("給与明細書"), bool visible = false) {
        // The settings are read again from the ini file on each showing, so an Ini call made
        // before Shown takes effect, as it would at the program's start.
        LoadCommonSettings(TIniFile(IniFilePath), Settings);
        auto dialog = std::make_unique<TfmInji>();
        // The dialog asks this callback for the chosen slots, and it returns `chosen` each time.
        dialog->EmployeeListSelection = [chosen] { return chosen; };
        dialog->Tag = tag;
        dialog->setWindowTitle(caption);
        if (visible) {
            dialog->show();
        } else {
            // Only the show handler runs, so the dialog can be inspected without appearing on
            // screen.
            dialog->FormShow();
        }
        return dialog;
    }

    // Fills slots from..to with active employees paid by transfer.
    static void Hire(int from, int to, int status = 1) {
        // Each record is zeroed before it is filled, so PayInCash is 0 and nothing from an earlier
        // use of the slot remains.
        for (int slot = from; slot <= to; ++slot) {
            TEmployeeRecord& employee = Employees[slot];
            std::memset(&employee, 0, sizeof employee);
            employee.Id.setText(QStringLiteral("id%1").arg(slot));
            employee.Name.setText(QStringLiteral("社員%1").arg(slot));
            employee.PayType = 1;
            employee.Status = static_cast<uint8_t>(status);
            employee.Category = 2;
        }
    }

    static void Ini(const QString& section, const QString& key, const QString& value) {
        // Writes a single key to the ini file at IniFilePath.
        TIniFile(IniFilePath).WriteString(section, key, value);
    }

    // The pages of the job that the dialog's preview button shows, taken once the preview is open (it is closed
    // there); 0 when no preview opened.
    static int PreviewedPages(TfmInji& dialog) {
        // The preview is held as fmPreView, so the dialog opens this instance.
        TfmPreView preview;
        HoldWindow(fmPreView, &preview);
        int pages = 0;
        QTimer poll;
        // Once the preview is visible the timer records its job's page count and closes it, which
        // lets btPreViewClick return. If no preview ever opens, pages stays 0.
        WheneverVisible<TfmPreView>(poll, [&pages](TfmPreView* opened) {
            pages = opened->Job.PageCount;
            opened->sbCloseClick();
        });
        dialog.btPreViewClick();
        return pages;
    }

    // Supplies the five employees that the cases start from, and the folder where the PDFs are
    // written.
    TFiveEmployeeMonth month;
};

TEST_F(PrintDialogTest, CountsOfEveryReport) {
    struct Case {
        int tag;
        int inUse;           // slots 1..inUse in use (the fixture has 5)
        int cashPaid;        // slots paid in cash among them
        QList<int> chosen;
        int formType;
        const char* counts;
        int pages;
    };
    // Tag 100 counts ten a page and includes the cash-paid slot: 11 gives two pages. Tag 299 with
    // three chosen takes two sheets on form 3 and three on form 2. Tag 505 needs a second page at
    // 10, because the last page carries the total column. Tag 600 counts only those paid by
    // transfer, thirty a page. Tag 700 counts only the cash-paid slot.
    const Case cases[] = {
        {100, 10, 1, {}, 3, "  1枚 [10名]", 1},
        {100, 11, 1, {}, 3, "  2枚 [11名]", 2},
        {299, 5, 1, {1, 2, 3}, 3, " 2枚 [3名]", 2},
        {299, 5, 1, {1, 2, 3}, 2, " 3枚 [3名]", 3},
        {499, 5, 1, {2, 4}, 3, " 2枚", 2},
        {505, 9, 1, {}, 3, "  1枚 [9名、5月分･給与]", 1},
        {505, 10, 1, {}, 3, "  2枚 [10名、5月分･給与]", 2},  // the last page carries the total column
        {513, 5, 1, {}, 3, "  1枚 [5名、夏期賞与]", 1},
        {515, 5, 1, {}, 3, "  1枚 [5名、特別賞与]", 1},
        {600, 5, 1, {}, 3, "  1枚 [4名]", 1},
        {600, 5, 5, {}, 3, "  1枚 [0名]", 1},  // nobody paid by transfer: still one page
        {600, 31, 0, {}, 3, "  2枚 [31名]", 2},
        {700, 5, 1, {}, 3, "  1枚 [1名]", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The fixture fills slots 1..5, so only slots beyond them need hiring.
        if (c.inUse > 5) Hire(6, c.inUse);
        // The first cashPaid slots are paid in cash and the rest by transfer.
        for (int slot = 1; slot <= c.inUse; ++slot) Employees[slot].PayInCash = slot <= c.cashPaid ? 1 : 0;
        // Written before Shown, which reads the settings again.
        Ini(QStringLiteral("Option"), QStringLiteral("FormType"), QString::number(c.formType));
        auto dialog = Shown(c.tag, c.chosen);
        EXPECT_EQ(dialog->pnPrnInfo->text(), QString::fromUtf8(c.counts));
        EXPECT_EQ(dialog->PageCount, c.pages);
        EXPECT_EQ(dialog->PrintKind, c.tag / 100);
        // The caption passed in is shown with "の印刷" added.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("給与明細書の印刷"));
        // Slots 6 and above are emptied again, so the next case starts from the fixture's five.
        // Counting stops at the first free slot.
        for (int slot = 6; slot <= c.inUse; ++slot) std::memset(&Employees[slot], 0, sizeof(TEmployeeRecord));
    }
}

TEST_F(PrintDialogTest, CountingStopsAtTheFirstFreeSlotAndSkipsThoseNotActive) {
    // Slots 1..3 are counted and slot 5 is not. The roster (100) counts 3 with slot 2 included,
    // and the monthly list (505) counts 2.
    Employees[2].Status = 3;  // left the company: only the roster counts him
    std::memset(&Employees[4], 0, sizeof(TEmployeeRecord));  // slot 5 lies after a free slot
    EXPECT_EQ(Shown(100)->pnPrnInfo->text(), QStringLiteral("  1枚 [3名]"));
    EXPECT_EQ(Shown(505)->pnPrnInfo->text(), QStringLiteral("  1枚 [2名、5月分･給与]"));
}

TEST_F(PrintDialogTest, CoinTableOfEveryoneWithTheCheckBox) {
    auto dialog = Shown(700);
    // For tag 700 the all-employees box is shown and the remarks box is not.
    EXPECT_TRUE(dialog->cbAllPrint->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->cbBikoPrn->isVisibleTo(dialog.get()));
    dialog->cbAllPrint->setChecked(true);
    dialog->RecountClick();
    // With the box checked, the recount covers all five employees, not only the one paid in cash.
    EXPECT_EQ(dialog->pnPrnInfo->text(), QStringLiteral("  1枚 [5名]"));
}

TEST_F(PrintDialogTest, MonthlyListGroupedByCategory) {
    // Only 役員 and パート, and one employee with a category of his own.
    Hire(1, 3);
    Employees[1].Category = 4;
    Employees[2].Category = 1;
    Employees[3].Category = 0;
    Employees[3].CategoryText.setText(QStringLiteral("嘱託"));
    std::memset(&Employees[4], 0, sizeof(TEmployeeRecord));
    auto dialog = Shown(505);
    dialog->rbSyaKbn->setChecked(true);
    dialog->RecountClick();
    // Six groups, and a category of the employee's own becomes group 6. Each group that has
    // employees gets a page of its own: 役員, パート and 嘱託 give three pages. PageEntries is counted
    // from 1.
    EXPECT_EQ(GroupCount, 6);
    EXPECT_EQ(GroupNames[1], QStringLiteral("役員"));
    EXPECT_EQ(GroupNames[6], QStringLiteral("嘱託"));
    EXPECT_EQ(dialog->PageCount, 3);
    EXPECT_EQ(PageEntries[1].GroupName, QStringLiteral("役員"));
    EXPECT_EQ(PageEntries[2].GroupName, QStringLiteral("パート"));
    EXPECT_EQ(PageEntries[3].GroupName, QStringLiteral("嘱託"));
    EXPECT_EQ(PageEntries[2].FirstEmployeeId, Employees[1].Id.text());
    // The パート page starts with slot 1, and it is the last page of its group.
    EXPECT_TRUE(PageEntries[2].LastOfGroup);
}

TEST_F(PrintDialogTest, MonthlyListGroupedByDepartment) {
    // Slots 1..10 go to 製造部 and slots 11 and 12 to 総務部.
    Hire(1, 12);
    for (int slot = 1; slot <= 12; ++slot) {
        Employees[slot].Department.setText(slot <= 10 ? QStringLiteral("製造部") : QStringLiteral("総務部"));
    }
    auto dialog = Shown(505);
    dialog->rbBusyo->setChecked(true);
    dialog->RecountClick();
    EXPECT_EQ(GroupCount, 2);
    // 製造部's ten employees take two pages, and 総務部's two take one, three pages in all.
    EXPECT_EQ(dialog->PageCount, 3);
    EXPECT_EQ(dialog->EmployeeCount, 12);
    EXPECT_EQ(dialog->pnPrnInfo->text(), QStringLiteral("  3枚 [12名、5月分･給与]"));
    // Ten employees take two pages: the second holds only the group's total.
    EXPECT_EQ(PageEntries[1].FirstEmployeeId, QStringLiteral("id1"));
    EXPECT_FALSE(PageEntries[1].LastOfGroup);
    // The second page of 製造部 lists no employee and carries only the group's total.
    EXPECT_EQ(PageEntries[2].FirstEmployeeId, QString());
    EXPECT_TRUE(PageEntries[2].LastOfGroup);
    EXPECT_EQ(PageEntries[3].GroupName, QStringLiteral("総務部"));
    EXPECT_EQ(PageEntries[3].FirstEmployeeId, QStringLiteral("id11"));
}

TEST_F(PrintDialogTest, PayDateAndItsEra) {
    struct Case {
        const char* era;
        int year;
        int period;
        int bonusMonth, bonusDay;
        int payday;
        const char* yy;
        const char* mm;
        const char* dd;
        const char* label;
    };
    // Payday 31 in April comes out as 30. Period 5 of 平成31 comes out as 令和 1, while April stays
    // 平成31. Bonus period 13 with no month set comes out as month 0, day 0. Bonus period 14 of 平成31
    // takes its month 12 and day 10 from the year header. 令和31 keeps 31.
    const Case cases[] = {
        {"令和", 8, 5, 0, 0, 25, " 8", " 5", "25", "令和    年    月    日"},
        {"令和", 8, 4, 0, 0, 31, " 8", " 4", "30", "令和    年    月    日"},
        {"平成", 31, 5, 0, 0, 25, " 1", " 5", "25", "令和    年    月    日"},  // paid in the new era
        {"平成", 31, 4, 0, 0, 25, "31", " 4", "25", "平成    年    月    日"},
        {"令和", 8, 13, 0, 0, 25, " 8", " 0", " 0", "令和    年    月    日"},  // no payment date yet
        {"平成", 31, 14, 12, 10, 25, " 1", "12", "10", "令和    年    月    日"},
        {"令和", 31, 5, 0, 0, 25, "31", " 5", "25", "令和    年    月    日"},  // only 平成 ends with its 31
        {"令和", 31, 13, 7, 10, 25, "31", " 7", "10", "令和    年    月    日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        // Bonus periods keep their month and day at index period − 12 of the year header.
        if (c.period > 12) {
            YearHeader.BonusMonth[c.period - 12] = c.bonusMonth;
            YearHeader.BonusDay[c.period - 12] = c.bonusDay;
        }
        PeriodHeader.Payday = c.payday;
        // Payslip report with slot 1 chosen.
        auto dialog = Shown(299, {1});
        EXPECT_EQ(dialog->edPrnDateYY->text(), QString::fromUtf8(c.yy));
        EXPECT_EQ(dialog->edPrnDateMM->text(), QString::fromUtf8(c.mm));
        EXPECT_EQ(dialog->edPrnDateDD->text(), QString::fromUtf8(c.dd));
        EXPECT_EQ(dialog->lbNengappi1->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(PrintDialogTest, PayDatePrintedOnThePayslip) {
    auto dialog = Shown(299, {1});
    dialog->edPrnDateMM->setText(QStringLiteral("6"));
    dialog->edPrnDateDD->setText(QStringLiteral(" 1"));
    const QString path = month.PdfPath(QStringLiteral("paydate.pdf"));
    ScriptedFiles files;
    files.answer(path);
    ASSERT_TRUE(dialog->btPrintClick());
    // "令和  8", " 6" and " 1" at 10 pt (a single-byte character half of a 3.57 mm cell) on a payslip whose
    // origin is 0.5 mm above the paper's edge.
    constexpr double half = 10 / 2.8 / 2;
    // half = 10 / 2.8 / 2 ≈ 1.786 mm. "令和  8" puts the "8" six half cells after 141, at about
    // 151.7 mm. "6" falls at about 160.8 mm and "1" at about 169.8 mm, all on the line at 36.1 mm.
    constexpr double top = 36.6 - 0.5;
    const TPdfText pdf = ReadPdfText(path);
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("令和"), 141, top));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("8"), 141 + 6 * half, top));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("6"), 159 + half, top));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("1"), 168 + half, top));
}

// 令和8年13月40日 is no pay date: printing, the preview and the pictures name the field and make nothing.
TEST_F(PrintDialogTest, APayDateThatIsNoDayIsRefused) {
    const struct {
        const char *mm, *dd;
        const char* message;
        QLineEdit* TfmInji::*focused;
    } cases[] = {
        {"13", "40", "支給月の入力に誤りがあります。", &TfmInji::edPrnDateMM},
        {"", "25", "支給月の入力に誤りがあります。", &TfmInji::edPrnDateMM},
        {" 2", "29", "支給日の入力に誤りがあります。", &TfmInji::edPrnDateDD},  // 2026
        {" 6", "31", "支給日の入力に誤りがあります。", &TfmInji::edPrnDateDD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto dialog = Shown(299, {1});
        bool folderAsked = false;
        // The assignment inside the return also gives true, so the folder question would go on as
        // if answered.
        dialog->ChoosePictureFolder = [&folderAsked](QString&) { return folderAsked = true; };
        dialog->edPrnDateMM->setText(QString::fromUtf8(c.mm));
        dialog->edPrnDateDD->setText(QString::fromUtf8(c.dd));
        ScriptedFiles noDialog;
        // One answer for each of the three refusals: print, preview and pictures.
        ScriptedMessages messages({mrOk, mrOk, mrOk});
        EXPECT_FALSE(dialog->btPrintClick());
        dialog->btPreViewClick();
        dialog->btCsvFileClick();
        // Every way out shows the same message, asks for no file, asks for no picture folder and
        // leaves the focus on the wrong field.
        EXPECT_EQ(messages.texts(), QStringList(3, QString::fromUtf8(c.message)));
        EXPECT_EQ(messages.requests().front().type, mtError);
        EXPECT_TRUE(noDialog.requests().empty());
        EXPECT_FALSE(folderAsked);
        EXPECT_EQ(dialog->focusWidget(), dialog.get()->*c.focused);
    }
    // The ledger prints today's date: its fields are not its.
    auto ledger = Shown(499, {1});
    ledger->edPrnDateMM->setText(QStringLiteral("13"));
    ScriptedMessages none;
    // Tag 499 does not use the date fields, so month 13 still gives a one-page preview without a
    // message.
    EXPECT_EQ(PreviewedPages(*ledger), 1);
}

TEST_F(PrintDialogTest, APayDateOfTheLeapDayIsADayInALeapYear) {
    // The year is 2024, a leap year, so 29 February is a day and the preview opens without a
    // message.
    CurrentSel.Year = 6;  // 2024
    CurrentSel.Period = 2;
    auto dialog = Shown(299, {1});
    dialog->edPrnDateMM->setText(QStringLiteral(" 2"));
    dialog->edPrnDateDD->setText(QStringLiteral("29"));
    ScriptedMessages none;
    EXPECT_EQ(PreviewedPages(*dialog), 1);
}

TEST_F(PrintDialogTest, PayDateFieldsTakeDigitsAndBlanks) {
    auto dialog = Shown(299, {1});
    QLineEdit* field = dialog->edPrnDateDD;
    field->setText(QStringLiteral("25"));
    auto press = [field](int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field, &event);
    };
    // A letter is ignored, Ctrl+Delete empties the field, and a digit is taken.
    press(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("25"));
    press(Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    press(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(field->text(), QStringLiteral("1"));
}

TEST_F(PrintDialogTest, CommentHasNoSixthLine) {
    auto dialog = Shown(299, {1});
    dialog->mmEditMemo->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    dialog->mmEditMemo->moveCursor(QTextCursor::End);
    // Return on the fifth line adds no line.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(dialog->mmEditMemo, &enter);
    EXPECT_EQ(dialog->mmEditMemo->toPlainText(), QStringLiteral("1\n2\n3\n4\n5"));
    dialog->mmEditMemo->setPlainText(QString(200, QLatin1Char('x')));
    // 200 characters are cut to 170.
    EXPECT_EQ(dialog->mmEditMemo->toPlainText().size(), 170);
    // The remarks instead of the comment: the comment field is not used.
    dialog->cbBikoPrn->setChecked(true);
    // Checking the remarks box disables the comment.
    EXPECT_FALSE(dialog->mmEditMemo->isEnabled());
}

TEST_F(PrintDialogTest, CorrectionsFromAndBackToTheSettingsFile) {
    Ini(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QStringLiteral("15"));
    Ini(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), QStringLiteral("-3"));
    auto dialog = Shown(299, {1});
    // The ini holds tenths of a millimetre, so 15 and -3 show as 1.5 and -0.3, right-aligned in
    // five characters.
    EXPECT_EQ(dialog->edPrAdjustV->text(), QStringLiteral("  1.5"));
    EXPECT_EQ(dialog->edPrAdjustH->text(), QStringLiteral(" -0.3"));
    dialog->sbPosUpClick();
    dialog->sbPosRightClick();
    dialog->sbPosRightClick();
    // Up lowers the vertical correction by 0.1: 1.5 gives 1.4. Each right raises the horizontal
    // one by 0.1: -0.3 gives -0.1.
    EXPECT_EQ(dialog->edPrAdjustV->text(), QStringLiteral("  1.4"));
    EXPECT_EQ(dialog->edPrAdjustH->text(), QStringLiteral(" -0.1"));
    dialog->edPrAdjustH->setText(QStringLiteral("2"));
    EXPECT_TRUE(dialog->edPrAdjustExit(dialog->edPrAdjustH));
    // Leaving the field reformats the typed "2" as "  2.0".
    EXPECT_EQ(dialog->edPrAdjustH->text(), QStringLiteral("  2.0"));

    ScriptedFiles files;
    files.answer(month.PdfPath(QStringLiteral("corrected.pdf")));
    ASSERT_TRUE(dialog->btPrintClick());
    const TIniFile ini(IniFilePath);
    // The corrections are written back in tenths, 14 and 20, together with the form type and the
    // printer's device name, paper size and orientation.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QString()), QStringLiteral("14"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), QString()), QStringLiteral("20"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("FormType"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo"), QStringLiteral("DeviceName"), QString()), PdfPrinterName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo"), QStringLiteral("PaperSize"), QString()), QStringLiteral("9"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo"), QStringLiteral("Orientation"), QString()), QStringLiteral("1"));

    dialog->sbPosResetClick();
    // Reset sets both corrections to zero.
    EXPECT_EQ(dialog->edPrAdjustV->text(), QStringLiteral("  0.0"));
    EXPECT_EQ(dialog->edPrAdjustH->text(), QStringLiteral("  0.0"));
}

// A print job that keeps the printer, the form type and the corrections leaves the settings file alone: a file
// that may not be written is only reported once a setting changed. A job reads the file there once for all of them.
TEST_F(PrintDialogTest, PrinterSettingsAreWrittenOnlyWhenTheyChange) {
    int readings = 0;
    // Shows the dialog, moves the correction up if asked, and prints to `name`. It counts the ini
    // reads made during btPrintClick alone, because the hook is set just before the click.
    const auto print = [this, &readings](const QString& name, bool moveUp) {
        auto dialog = Shown(299, {1});
        if (moveUp) dialog->sbPosUpClick();
        ScriptedFiles files;
        files.answer(month.PdfPath(name));
        readings = 0;
        BeforeIniFileRead = [&readings](const QString&) { ++readings; };
        const bool printed = dialog->btPrintClick();
        BeforeIniFileRead = nullptr;
        return printed;
    };
    {
        ScriptedMessages none;
        ASSERT_TRUE(print(QStringLiteral("first.pdf"), false));
    }
    const QByteArray written = readFile(IniFilePath);
    // From here on the ini file is read-only.
    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner));
    {
        ScriptedMessages none;
        // Nothing changed, so the file keeps its bytes and is read only once.
        ASSERT_TRUE(print(QStringLiteral("same.pdf"), false));
        EXPECT_EQ(readFile(IniFilePath), written);
        EXPECT_EQ(readings, 1);
    }
    {
        ScriptedMessages refused({mrOk});
        // Moving the correction up is a change, so writing is tried. The refusal is reported once,
        // and the print still succeeds.
        EXPECT_TRUE(print(QStringLiteral("moved.pdf"), true));  // printed all the same
        EXPECT_EQ(refused.texts(), QStringList{CannotWriteSettingsFile});
    }
    // Gives write permission back to the file.
    QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The form type chosen in the list becomes the settings' once a print has written it to the settings file: after
// キャンセル, or a print whose settings file cannot be written, the settings and the next showing keep the one
// before.
TEST_F(PrintDialogTest, FormTypeIsKeptOnceTheSettingsFileHoldsIt) {
    const auto chosen = [this](int formType) {
        auto dialog = Shown(299, {1, 2, 3});
        dialog->cbFormType->setCurrentIndex(formType);
        dialog->cbFormTypeChange();
        // For three chosen slots, a one-slip-a-sheet form takes three pages and any other form
        // takes two.
        EXPECT_EQ(dialog->PageCount, IsOneSlipASheet(formType) ? 3 : 2);
        return dialog;
    };
    const auto offeredNext = [] {
        // A fresh dialog, not passed through Shown, so it offers the form type that Settings
        // holds, not the one in the ini file.
        TfmInji next;
        next.Tag = 299;
        next.FormShow();
        return next.cbFormType->currentIndex();
    };
    const auto saved = [] { return TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("FormType"), QString()); };
    Ini(QStringLiteral("Option"), QStringLiteral("FormType"), QStringLiteral("3"));

    // Cancelling after choosing form 5 leaves the settings on 3.
    chosen(5)->btCancel->click();
    EXPECT_EQ(Settings.FormType, 3);
    EXPECT_EQ(offeredNext(), 3);

    {
        auto dialog = chosen(5);
        const QByteArray settingsFile = readFile(IniFilePath);
        // A folder where the settings file should be.
        ASSERT_TRUE(QFile::remove(IniFilePath));
        // A folder takes the ini file's place, so the write after the print fails.
        ASSERT_TRUE(QDir().mkpath(IniFilePath));
        ScriptedFiles files;
        files.answer(month.PdfPath(QStringLiteral("unsaved.pdf")));
        ScriptedMessages refused({mrOk});
        EXPECT_TRUE(dialog->btPrintClick());  // printed on the chosen form all the same
        EXPECT_EQ(refused.texts(), QStringList{CannotWriteSettingsFile});
        // The PDF follows the chosen form 5: three pages, one slip a sheet. The settings keep 3.
        EXPECT_EQ(ReadPdfText(month.PdfPath(QStringLiteral("unsaved.pdf"))).Pages.size(), 3);
        EXPECT_EQ(Settings.FormType, 3);
        ASSERT_TRUE(QDir(IniFilePath).removeRecursively());
        // The folder is removed and the file restored, so the next print can write.
        writeFile(IniFilePath, settingsFile);
    }
    EXPECT_EQ(offeredNext(), 3);

    {
        auto dialog = chosen(5);
        ScriptedFiles files;
        files.answer(month.PdfPath(QStringLiteral("saved.pdf")));
        ASSERT_TRUE(dialog->btPrintClick());
    }
    // Only a print that wrote the file makes 5 the settings' form type and the next dialog's
    // choice.
    EXPECT_EQ(saved(), QStringLiteral("5"));
    EXPECT_EQ(Settings.FormType, 5);
    EXPECT_EQ(offeredNext(), 5);
}

TEST_F(PrintDialogTest, PaperFollowsTheReportAndTheFormType) {
    struct Case {
        int tag;
        int formType;
        int paper;
        int orientation;
    };
    // For tag 299, forms 1 and 5 print on B5 landscape, and forms 3 and 0 on A4 portrait. Other
    // tags print A4 landscape whatever the form type.
    const Case cases[] = {{299, 1, PaperB5, OrientationLandscape}, {299, 5, PaperB5, OrientationLandscape},
                          {299, 3, PaperA4, OrientationPortrait},  {299, 0, PaperA4, OrientationPortrait},
                          {100, 1, PaperA4, OrientationLandscape}, {600, 3, PaperA4, OrientationLandscape}};
    for (const Case& c : cases) {
        Ini(QStringLiteral("Option"), QStringLiteral("FormType"), QString::number(c.formType));
        auto dialog = Shown(c.tag, {1});
        EXPECT_EQ(Printer().PaperSize(), c.paper) << c.tag << " " << c.formType;
        EXPECT_EQ(Printer().Orientation(), c.orientation) << c.tag << " " << c.formType;
        // The form type list is shown only for tag 299; pnLType is shown for every other tag.
        EXPECT_EQ(dialog->cbFormType->isVisibleTo(dialog.get()), c.tag == 299);
        EXPECT_EQ(dialog->pnLType->isVisibleTo(dialog.get()), c.tag != 299);
    }
}

TEST_F(PrintDialogTest, FormTypeOutsideTheListIsTheDefault) {
    // 8 and -1 lie outside the list, so both come out as the default 3.
    for (const char* saved : {"8", "-1"}) {
        Ini(QStringLiteral("Option"), QStringLiteral("FormType"), QString::fromUtf8(saved));
        auto dialog = Shown(299, {1});
        EXPECT_EQ(Settings.FormType, 3) << saved;
        EXPECT_EQ(dialog->cbFormType->currentIndex(), 3) << saved;
    }
}

TEST_F(PrintDialogTest, SavedPrinterThatIsGoneFallsBackWithoutAMessage) {
    // A saved device name that is not found. The dialog shows the PDF printer and selects it
    // without asking anything.
    Ini(QStringLiteral("PrintInfo"), QStringLiteral("DeviceName"), QStringLiteral("Office LaserJet"));
    ScriptedMessages none;
    auto dialog = Shown(299, {1});
    EXPECT_EQ(dialog->pnPrinter->text(), QStringLiteral(" ") + PdfPrinterName);
    EXPECT_EQ(Printer().DeviceName(), PdfPrinterName);
}

TEST_F(PrintDialogTest, SavedPrinterValueThatIsNoNumberIsShown) {
    Ini(QStringLiteral("PrintInfo"), QStringLiteral("DeviceName"), PdfPrinterName);
    Ini(QStringLiteral("PrintInfo"), QStringLiteral("PaperSize"), QStringLiteral("A4"));
    ScriptedMessages messages({mrOk});
    auto dialog = Shown(299, {1});
    // A paper size that is no integer is reported once, and the dialog goes on with A4.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'A4' は正しい整数値ではありません。")});
    EXPECT_EQ(dialog->PageCount, 1);  // the dialog is still usable
    EXPECT_EQ(Printer().PaperSize(), PaperA4);
}

TEST_F(PrintDialogTest, PdfThatCannotBeWrittenIsNotReportedAsPrinted) {
    auto dialog = Shown(299, {1, 2});
    // The folder in the path does not exist, so the PDF cannot be written.
    const QString path = month.PdfPath(QStringLiteral("no such folder/slips.pdf"));
    ScriptedFiles files;
    files.answer(path);
    ScriptedMessages messages({mrOk});
    EXPECT_FALSE(dialog->btPrintClick());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("PDFファイルに書き込めません。\r"))) << messages.texts()[0].toStdString();
    EXPECT_EQ(messages.requests()[0].type, mtError);
    // The failure is an error message beginning with the fixed text and "\r". The dialog ends
    // Rejected, and no file is left behind.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PrintDialogTest, NoEmployeeChosenIsRefusedWithTheListsMessage) {
    for (int tag : {299, 499}) {
        // With nothing chosen, both print and preview are refused for the payslips (299) and for
        // tag 499.
        auto dialog = Shown(tag, {});
        ScriptedFiles noDialog;
        ScriptedMessages messages({mrOk, mrOk});
        EXPECT_FALSE(dialog->btPrintClick());
        dialog->btPreViewClick();
        EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("印刷対象が選択されていません。")));
    }
}

TEST_F(PrintDialogTest, CancelledFileDialogPrintsNothing) {
    // Shown for real, so isVisible below tells whether the dialog closed.
    auto dialog = Shown(299, {1}, QStringLiteral("給与明細書"), true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("給与明細書の印刷"));
    ScriptedFiles files;
    files.cancel();
    ScriptedMessages none;
    EXPECT_FALSE(dialog->btPrintClick());
    EXPECT_TRUE(dialog->isVisible());  // the user may choose again or cancel
    EXPECT_EQ(files.requests().size(), 1u);
    // The file dialog was asked once, and proposed the caption, era, year, month and period as the
    // name.
    EXPECT_EQ(files.requests()[0].options.FileName, QStringLiteral("給与明細書_令和8年5月分給与.pdf"));
    EXPECT_EQ(QDir(month.Folder()).entryList({QStringLiteral("*.pdf")}).size(), 0);
    dialog->hide();
}

TEST_F(PrintDialogTest, CorrectionThatIsNoNumberStopsThePrint) {
    auto dialog = Shown(299, {1});
    // The decimal comma makes "1,5" no floating-point value. The print stops before any file is
    // written.
    dialog->edPrAdjustV->setText(QStringLiteral("1,5"));
    const QString path = month.PdfPath(QStringLiteral("bad.pdf"));
    ScriptedFiles files;
    files.answer(path);
    ScriptedMessages messages({mrOk});
    EXPECT_FALSE(dialog->btPrintClick());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'1,5' は正しい浮動小数点値ではありません。")});
    EXPECT_FALSE(QFile::exists(path));
}

// A correction that is no finite number or lies beyond the long side of an A4 sheet is refused as a wrong number
// is, on leaving the field, by the preview and by the print; nothing is printed and the settings file keeps its
// correction.
TEST_F(PrintDialogTest, CorrectionBeyondAnySheetIsRefused) {
    Ini(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QStringLiteral("15"));
    // Values that are not finite and values beyond ±297 mm, the long side of an A4 sheet, each
    // refused on leaving the field, by the preview and by the print.
    for (const char* typed : {"1e300", "inf", "-inf", "nan", "1e39", "297.1", "-300"}) {
        SCOPED_TRACE(typed);
        auto dialog = Shown(299, {1});
        const QString text = QString::fromUtf8(typed);
        const QStringList refused{QStringLiteral("'%1' は正しい浮動小数点値ではありません。").arg(text)};
        dialog->edPrAdjustV->setText(text);
        {
            ScriptedMessages messages({mrOk});
            EXPECT_FALSE(dialog->edPrAdjustExit(dialog->edPrAdjustV));
            EXPECT_EQ(messages.texts(), refused);
        }
        {
            ScriptedMessages messages({mrOk});
            dialog->btPreViewClick();
            EXPECT_EQ(messages.texts(), refused);
        }
        const QString path = month.PdfPath(QStringLiteral("refused.pdf"));
        ScriptedFiles files;
        files.answer(path);
        ScriptedMessages messages({mrOk});
        EXPECT_FALSE(dialog->btPrintClick());
        EXPECT_EQ(messages.texts(), refused);
        EXPECT_FALSE(QFile::exists(path));
        // After all three refusals the ini file still holds 15.
        EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QString()),
                  QStringLiteral("15"));
    }
}

// Up to the long side of an A4 sheet a correction prints and is kept; the buttons step no further.
TEST_F(PrintDialogTest, CorrectionsUpToASheetsLongSidePrint) {
    auto dialog = Shown(299, {1});
    dialog->edPrAdjustV->setText(QStringLiteral("297"));
    dialog->edPrAdjustH->setText(QStringLiteral("-297"));
    ScriptedMessages none;
    // At 297 and -297, down and left step no further.
    dialog->sbPosDownClick();
    dialog->sbPosLeftClick();
    EXPECT_EQ(dialog->edPrAdjustV->text(), QStringLiteral("297"));
    EXPECT_EQ(dialog->edPrAdjustH->text(), QStringLiteral("-297"));
    dialog->sbPosUpClick();
    // Up steps back inside the range: 297 gives 296.9.
    EXPECT_EQ(dialog->edPrAdjustV->text(), QStringLiteral("296.9"));
    ScriptedFiles files;
    files.answer(month.PdfPath(QStringLiteral("far.pdf")));
    ASSERT_TRUE(dialog->btPrintClick());
    const TIniFile ini(IniFilePath);
    // Both are saved in tenths: 2969 and -2970.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QString()), QStringLiteral("2969"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), QString()), QStringLiteral("-2970"));
}

TEST_F(PrintDialogTest, ReportsWithoutPaintersPrintTheirPagesEmpty) {
    // Slots 6..11 extend the fixture to eleven employees.
    Hire(6, 11);
    for (int tag : {100, 499, 505, 600, 700}) {
        SCOPED_TRACE(tag);
        auto dialog = Shown(tag, {1, 2, 3}, QStringLiteral("社員名簿一覧表"));
        const QString path = month.PdfPath(QStringLiteral("report%1.pdf").arg(tag));
        ScriptedFiles files;
        files.answer(path);
        ASSERT_TRUE(dialog->btPrintClick());
        const TPdfText pdf = ReadPdfText(path);
        // Every report, painted or not, gives a PDF with the dialog's PageCount pages, 297 mm
        // wide.
        EXPECT_EQ(pdf.Pages.size(), dialog->PageCount);
        EXPECT_NEAR(pdf.Pages[0].WidthMm, 297, 0.5);  // A4 landscape
    }
}

}  // namespace
