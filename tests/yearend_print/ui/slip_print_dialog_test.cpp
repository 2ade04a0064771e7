// The year-end print dialog: sheets and employees counted by kind, the refund notices leaving out the
// employees outside the adjustment, its own printer section per kind, a PDF job, the log event of each kind,
// and the preview showing as many pages as are printed.

#include "yearend_print/ui/fm_inji.h"

#include "yearend_print/slip_fixture.h"
#include "common/modal_windows.h"
#include "common/pdf_text.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"
#include "shared/ui/fm_show_log.h"
#include "yearend/core/withholding_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SlipPrintDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        SettingsFolder = dir.path() + QStringLiteral("/");
        IniFilePath = SettingsFolder + QStringLiteral("Tavenor.ini");
        DataFolder = SettingsFolder;
        OpenSlipYear(QStringLiteral("令和"), 8);
        PutExampleB(1, QStringLiteral("山田太郎"));
        PutExampleB(2, QStringLiteral("鈴木一郎"));
        PutOtsuEmployee(3, QStringLiteral("乙野次郎"));
        PutExampleB(4, QStringLiteral("佐藤花子"));
        WithholdingSettings = TWithholdingSettings();
        Printer().Select(PdfPrinterName);
        if (!fmPreView) fmPreView = new TfmPreView;
    }

    // A dialog of the tag over the checked chosen, shown (not modally) as the caller shows it.
    std::unique_ptr<TfmInji> Open(int tag, const QString& caption, QList<int> checked) {
        auto dialog = std::make_unique<TfmInji>();
        dialog->setWindowTitle(caption);
        dialog->Tag = tag;
        dialog->CheckedSlots = [checked] { return checked; };
        return dialog;
    }
};

TEST_F(SlipPrintDialogTest, CountsSheetsAndEmployeesByKind) {
    struct Case {
        int tag;
        const char* caption;
        const char* counts;
        const char* paper;
    };
    const Case cases[] = {
        {199, "源泉徴収票", " 3枚 [3名]", " Ａ４用紙・横  [297mm×210mm]"},
        {599, "給与支払報告書", " 3枚 [3名]", " Ａ４用紙・横  [297mm×210mm]"},
        {299, "還付金通知書", " 1枚 [2名]", " Ｂ５用紙・縦  [182mm×257mm]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ScriptedMessages messages{mrOk};
        auto dialog = Open(c.tag, QString::fromUtf8(c.caption), {1, 3, 2});
        WhenModal<TfmInji>([](TfmInji* shown) { shown->reject(); });
        dialog->ShowModal();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption) + QStringLiteral("の印刷"));
        EXPECT_EQ(dialog->pnPrnInfo->text(), QString::fromUtf8(c.counts));
        EXPECT_EQ(dialog->pnLType->text(), QString::fromUtf8(c.paper));
        if (c.tag == 299) {
            // The 乙欄 employee gets no refund notice, and is named.
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("乙野次郎")));
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
    }
}

TEST_F(SlipPrintDialogTest, RefundNoticesForNobodyDoNotOpenTheDialog) {
    ScriptedMessages messages{mrOk};
    auto dialog = Open(299, QStringLiteral("還付金通知書"), {3});
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SlipPrintDialogTest, PrintsToPdfWritesItsLogEventAndKeepsItsPrinterSection) {
    // The program's title, set at start-up, is the job's title.
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Pelmora･源泉徴収印刷"));
    ScriptedFiles files;
    const QString pdfPath = dir.filePath(QStringLiteral("slips.pdf"));
    files.answer(pdfPath);
    auto dialog = Open(199, QStringLiteral("源泉徴収票"), {1, 2, 4});
    WhenModal<TfmInji>([](TfmInji* shown) { shown->btOk->click(); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    QCoreApplication::setApplicationName(testName);
    EXPECT_EQ(ReadPdfTitle(pdfPath), QStringLiteral("Pelmora･源泉徴収印刷"));
    const TPdfText pdf = ReadPdfText(pdfPath);
    ASSERT_EQ(pdf.Pages.size(), 3);
    EXPECT_NEAR(pdf.Pages[0].WidthMm, 297, 1);
    EXPECT_TRUE(WordAt(pdf, 3, QStringLiteral("佐藤花子"), 98 - 5, 39));
    QStringList log;
    QString error;
    ASSERT_TRUE(ReadSystemLog(log, error));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("源泉徴収票の印刷"))) << log.last().toStdString();
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo1"), QStringLiteral("DeviceName"), QString()), PdfPrinterName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo2"), QStringLiteral("DeviceName"), QString()), QString());
}

// Each job writes its event to the operation log as one dated line, the text the log viewer shows: the
// withholding slips and the payment reports each their own, the refund notices none.
TEST_F(SlipPrintDialogTest, EachKindWritesItsEventToTheLog) {
    const struct {
        int tag;
        const char* caption;
        const char* event;  // none for the refund notices
    } cases[] = {
        {199, "源泉徴収票", "源泉徴収票の印刷"},
        {599, "給与支払報告書", "給与支払報告書の印刷"},
        {299, "還付金通知書", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QFile::remove(SystemLogFilePath());
        ScriptedFiles files;
        files.answer(dir.filePath(QStringLiteral("%1.pdf").arg(c.tag)));
        ScriptedMessages none;
        auto dialog = Open(c.tag, QString::fromUtf8(c.caption), {1, 2});
        WhenModal<TfmInji>([](TfmInji* shown) { shown->btOk->click(); });
        const QDateTime before = QDateTime::currentDateTime();
        ASSERT_EQ(dialog->ShowModal(), mrOk);
        const QDateTime after = QDateTime::currentDateTime();
        if (c.event == nullptr) {
            EXPECT_FALSE(QFile::exists(SystemLogFilePath()));
            continue;
        }
        const QString event = QString::fromUtf8(c.event);
        const QString line = cp932::decode(readFileIfExists(SystemLogFilePath()));
        const auto lineAt = [&event](const QDateTime& when) {
            return when.toString(QStringLiteral("yyyy/MM/dd hh:mm")) + QStringLiteral("  ") + event + QStringLiteral("\r\n");
        };
        EXPECT_TRUE(line == lineAt(before) || line == lineAt(after)) << line.toStdString();
        TfmShowLog viewer;
        viewer.FormActivate();
        ASSERT_EQ(viewer.ListBox->count(), 1);
        EXPECT_EQ(viewer.ListBox->item(0)->text().mid(18), event);
    }
}

// A slip job stores its printer and the corrections; the next job with the same settings leaves the file alone,
// so a file that may not be written is not reported.
TEST_F(SlipPrintDialogTest, AJobThatKeepsItsSettingsLeavesTheSettingsFileAlone) {
    const auto print = [this](const QString& name) {
        ScriptedFiles files;
        files.answer(dir.filePath(name));
        auto dialog = Open(199, QStringLiteral("源泉徴収票"), {1});
        WhenModal<TfmInji>([](TfmInji* shown) {
            shown->edPrAdjustV->setText(QStringLiteral("1.5"));
            shown->btOk->click();
        });
        return dialog->ShowModal();
    };
    {
        ScriptedMessages none;
        ASSERT_EQ(print(QStringLiteral("first.pdf")), mrOk);
    }
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintInfo1"), QStringLiteral("DeviceName"), QString()), PdfPrinterName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QString()), QStringLiteral("15"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), QString()), QStringLiteral("0"));
    const QByteArray written = readFile(IniFilePath);
    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner));
    {
        ScriptedMessages none;
        EXPECT_EQ(print(QStringLiteral("same.pdf")), mrOk);
        EXPECT_EQ(readFile(IniFilePath), written);
    }
    QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The slip dialog refuses a correction beyond any sheet as the payroll dialog does: the job prints nothing and
// writes nothing into the settings file.
TEST_F(SlipPrintDialogTest, CorrectionBeyondAnySheetPrintsNothing) {
    for (const char* typed : {"1e300", "nan", "-1e39"}) {
        SCOPED_TRACE(typed);
        ScriptedFiles files;
        const QString pdfPath = dir.filePath(QStringLiteral("refused.pdf"));
        files.answer(pdfPath);
        ScriptedMessages messages{mrOk};
        auto dialog = Open(199, QStringLiteral("源泉徴収票"), {1});
        WhenModal<TfmInji>([typed](TfmInji* shown) {
            shown->edPrAdjustV->setText(QString::fromUtf8(typed));
            shown->btOk->click();
        });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("'%1' は正しい浮動小数点値ではありません。").arg(QString::fromUtf8(typed))});
        EXPECT_FALSE(QFile::exists(pdfPath));
        EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), QStringLiteral("none")),
                  QStringLiteral("none"));
    }
}

TEST_F(SlipPrintDialogTest, PreviewShowsAsManyPagesAsArePrinted) {
    ScriptedFiles files;
    const QString pdfPath = dir.filePath(QStringLiteral("notices.pdf"));
    files.answer(pdfPath);
    ScriptedMessages messages{mrOk};
    auto dialog = Open(299, QStringLiteral("還付金通知書"), {1, 2, 3, 4});
    int previewPages = 0;
    WhenModal<TfmInji>([&](TfmInji*) {
        WhenModal<TfmPreView>([&](TfmPreView* preview) {
            previewPages = preview->Job.PageCount;
            preview->sbPrint->click();
        });
        dialog->btPreView->click();
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(ReadPdfText(pdfPath).Pages.size(), 2);
}

// The withholding slip of the worked example in the preview as a clerk sees it. The picture goes to
// $TAVENOR_SCREENSHOT, or beside the test program.
TEST_F(SlipPrintDialogTest, PictureOfTheSlipPreview) {
    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT");
    if (path.isEmpty()) path = QCoreApplication::applicationDirPath() + QStringLiteral("/preview-withholding-slip.png");
    auto dialog = Open(199, QStringLiteral("源泉徴収票"), {1});
    bool saved = false;
    WhenModal<TfmInji>([&](TfmInji*) {
        WhenModal<TfmPreView>([&](TfmPreView* preview) {
            preview->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
            QApplication::processEvents();
            if (!offscreen) {  // a real display paints when the server says so
                QEventLoop painted;
                QTimer::singleShot(500, &painted, &QEventLoop::quit);
                painted.exec();
            }
            const QPixmap picture = offscreen ? preview->grab() : preview->screen()->grabWindow(0);
            saved = picture.save(path);
            preview->sbClose->click();
        });
        dialog->btPreView->click();
        dialog->reject();
    });
    dialog->ShowModal();
    EXPECT_TRUE(saved) << path.toStdString();
}

}  // namespace
