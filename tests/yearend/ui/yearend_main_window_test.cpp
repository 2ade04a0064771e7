// The main window of the year-end program with a year loaded: sorting and check marks, drawing of the lines,
// the commands' refusals, the entry forms of both record formats, the settings and company dialogs, saving and
// the close sequence.

#include "yearend/ui/fm_main.h"
#include "yearend_print/ui/fm_inji.h"

#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"
#include "shared/ui/program_body.h"
#include "yearend/core/employee_lines.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/fm_option.h"
#include "yearend/ui/program_start.h"

#include "common/modal_windows.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "form_support.h"
#include "yearend/year_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString ThisYear = QStringLiteral("令和08年給与･賞与.dat");

struct TPerson {
    const char* name;
    const char* department;
    int payType;
    int status;
    int withholdingStatus;
};

// slot 1..5
const TPerson People[] = {
    {"山田 太郎", "営業部", 1, 1, wsCalculated},
    {"佐藤 花子", "総務部", 2, 1, wsUnprocessed},
    {"伊藤 誠", "営業部", 1, 3, wsCalculated},  // retired
    {"鈴木 一郎", "製造部", 3, 1, wsNotAdjusted},
    {"高橋 美咲", "総務部", 1, 1, wsCalculated},
};

class YearEndMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        PrepareFixtureFolders();
        WritePayFile(yearFile(), [](int) {
            PeriodHeader.CompanyName.setText(QStringLiteral("株式会社ペルモラ"));
            int slot = 0;
            for (const TPerson& p : People) {
                ++slot;
                TEmployeeRecord& e = PutEmployee(slot, QStringLiteral("ID%1").arg(slot), QString::fromUtf8(p.name));
                e.Department.setText(QString::fromUtf8(p.department));
                e.PayType = static_cast<uint8_t>(p.payType);
                e.Status = static_cast<uint8_t>(p.status);
                PutAmounts(slot, 250000, 36000, 5000);
            }
            return true;
        });
        OpenYear(yearFile());
        ASSERT_TRUE(LoadYearRecords());
        for (int slot = 1; slot <= 5; ++slot) WithholdingRecords[slot].Status = static_cast<uint8_t>(People[slot - 1].withholdingStatus);
        SaveWithholdingFile();
        ClearWithholdingBuffers();
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与･賞与"));

        static int started = 0;
        TYearEndStartOptions options;
        options.InstanceName = QStringLiteral("TavenorGWindowTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++started);
        program_ = std::make_unique<TYearEndProgram>(options);
        ScriptedFiles files;
        files.answer(DataFolder + yearFile());
        ScriptedMessages none;
        ASSERT_TRUE(program_->Start());
        window = program_->MainWindow();
        ASSERT_TRUE(WaitUntil([this] { return !window->YearNotLoaded; }));
    }

    void TearDown() override {
        // The window goes without its questions.
        if (window) window->YearNotLoaded = true;
        program_.reset();
    }

    // The yearly pay data file of the year loaded.
    virtual QString yearFile() const { return ThisYear; }

    QStringList slotsInList() const {
        QStringList found;
        for (int i = 0; i < window->ListBox->count(); ++i) found << window->ListBox->item(i)->text().mid(1, 3);
        return found;
    }

    QStringList checkedSlots() const {
        QStringList found;
        for (int i = 0; i < window->ListBox->count(); ++i) {
            if (window->ListBox->item(i)->checkState() == Qt::Checked) found << window->ListBox->item(i)->text().mid(1, 3);
        }
        return found;
    }

    // The withholding file changes on disk, outside the program: 摘要 line 1 of 佐藤 becomes summary. Returns
    // the file's bytes.
    static QByteArray changeOnDisk(const QString& summary) {
        std::unique_ptr<TWithholdingData> data = ReadWithholdingFile(WithholdingPath);
        data->Records[2].Summary[1].setText(summary);
        const QByteArray image = WithholdingFileImage(*data, true);
        writeFile(WithholdingPath, image);
        return image;
    }

    static QString changedOnDiskQuestion() {
        return QStringLiteral("ファイル[%1]は読み込んだ後に変更されています。\r変更されているデータ: 002 佐藤 花子\r\r"
                              "上書き保存しますか？\r「いいえ」を選ぶとファイルのデータを読み込み直します"
                              "(入力した内容は失われます)。")
            .arg(WithholdingPath);
    }

    FreshHome home_;
    std::unique_ptr<TYearEndProgram> program_;
    TfmMain* window = nullptr;
};

TEST_F(YearEndMainWindowTest, SortingKeepsTheMarksOfTheSameEmployees) {
    EXPECT_EQ(slotsInList(), (QStringList{"001", "002", "003", "004", "005"}));
    EXPECT_EQ(checkedSlots(), (QStringList{"001", "003", "005"}));
    window->ListBox->item(1)->setCheckState(Qt::Checked);  // 佐藤 by hand

    window->HeadCtrlSectionClick(2);  // 部署名: 営業部, 製造部, 総務部 in the collation's order
    EXPECT_EQ(slotsInList(), (QStringList{"001", "003", "004", "002", "005"}));
    EXPECT_EQ(window->SortMode, lmDepartment);
    EXPECT_EQ(window->ListBox->currentRow(), 0);
    window->HeadCtrlSectionClick(4);  // 支給形態: 月給, 日給, 時間給
    EXPECT_EQ(slotsInList(), (QStringList{"001", "003", "005", "002", "004"}));
    window->HeadCtrlSectionClick(5);  // 源泉税計算 does not sort
    EXPECT_EQ(window->SortMode, lmPayType);
    window->HeadCtrlSectionClick(0);
    EXPECT_EQ(slotsInList(), (QStringList{"001", "002", "003", "004", "005"}));
    EXPECT_EQ(checkedSlots(), (QStringList{"001", "002", "003", "005"}));
}

TEST_F(YearEndMainWindowTest, TheSelectionCommandAlternates) {
    window->mnAllOnOffPClick();
    EXPECT_TRUE(checkedSlots().isEmpty());
    EXPECT_EQ(window->mnAllOnOffP->text(), QStringLiteral("対象社員をチェック"));
    window->mnAllOnOffPClick();
    EXPECT_EQ(checkedSlots(), (QStringList{"001", "003", "005"}));
    EXPECT_EQ(window->mnAllOnOffP->text(), QStringLiteral("全てのチェックを解除"));
}

TEST_F(YearEndMainWindowTest, CommandsWithoutTheirEmployees) {
    window->mnAllOnOffPClick();  // nothing checked
    ScriptedMessages messages({mrOk, mrOk});
    window->mnPrintClick(199);
    window->ListBox->setCurrentRow(-1);
    window->ListBox->clearSelection();
    window->btDataInputClick();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("印刷対象者が選択されていません。\r"
                                                            "(No欄のチェックボックスをチェックして選択します)"),
                                             QStringLiteral("処理の対象者が選択されていません。")}));
    // With employees checked the print command opens the slip print dialog over them.
    ScriptedMessages none;
    window->mnAllOnOffPClick();
    QString caption;
    int employees = 0;
    WhenModal<TfmInji>([&](TfmInji* dialog) {
        caption = dialog->windowTitle();
        employees = dialog->EmployeeCount;
        dialog->btCancel->click();
    });
    window->mnPrintClick(599);
    EXPECT_EQ(caption, QStringLiteral("給与支払報告書の印刷"));
    EXPECT_GT(employees, 0);
}

TEST_F(YearEndMainWindowTest, TheEntryCommandOpensTheFormOfTheLinesEmployee) {
    TfmDataEdit2::AutoCalcWarned = false;
    ScriptedMessages warning({mrOk});
    window->ListBox->setCurrentRow(0);
    WhenModal<TfmDataEdit2>([this](TfmDataEdit2* form) {
        EXPECT_EQ(form->EditSlot, 1);
        EXPECT_EQ(form->pnSimei->text(), QStringLiteral("山田 太郎"));
        // The list follows the form to the next employee.
        form->sbNextData->click();
        EXPECT_EQ(form->pnSimei->text(), QStringLiteral("佐藤 花子"));
        EXPECT_EQ(window->ListBox->currentRow(), 1);
        form->edJusyo1->setText(QStringLiteral("東京都港区"));
        QString notice;
        CatchNotice(notice);
        form->btAutoCalcClick();
        EXPECT_EQ(notice, QStringLiteral("源泉徴収税額等の計算完了"));
        WhenModal<TfmFamily>([](TfmFamily* family) {
            EXPECT_EQ(family->EditSlot, 2);
            family->Hai.Name->setText(QStringLiteral("佐藤 一郎"));
            family->bbCancel->click();
        });
        form->btFamily->click();
        form->btCancel->click();
    });
    window->btDataInputClick();

    EXPECT_TRUE(warning.allAnswered());
    const TWithholdingRecord& r = WithholdingRecords[2];
    EXPECT_EQ(r.Address1.text(), QStringLiteral("東京都港区"));
    EXPECT_EQ(r.Spouse.Name.text(), QStringLiteral("佐藤 一郎"));
    EXPECT_EQ(r.PayTotal, 15 * 250000);
    EXPECT_EQ(r.Status, wsCalculated);
    // The list comes back on the form's last employee, now computed and checked.
    EXPECT_EQ(window->ListBox->currentRow(), 1);
    EXPECT_EQ(StatusWordOfEmployeeLine(window->ListBox->item(1)->text()), QStringLiteral("済み"));
    EXPECT_EQ(checkedSlots(), (QStringList{"001", "002", "003", "005"}));
    EXPECT_TRUE(WithholdingDataChanged());
}

// A year of the 500-byte records opens the old entry form.
class YearEndOldFormatMainWindowTest : public YearEndMainWindowTest {
protected:
    QString yearFile() const override { return QStringLiteral("平成27年給与･賞与.dat"); }
};

TEST_F(YearEndOldFormatMainWindowTest, TheEntryCommandOpensTheOldForm) {
    window->ListBox->setCurrentRow(3);
    WhenModal<yearend::TfmDataEdit>([](yearend::TfmDataEdit* form) {
        EXPECT_EQ(form->EditSlot, 4);
        EXPECT_EQ(form->pnSimei->text(), QStringLiteral("鈴木 一郎"));
        form->edJusyo1->setText(QStringLiteral("大阪市北区"));
        form->btCancel->click();
    });
    window->btDataInputClick();
    EXPECT_EQ(WithholdingRecordsOld[4].Address1.text(), QStringLiteral("大阪市北区"));
    EXPECT_TRUE(WithholdingRecords[4].Address1.isEmpty());
    EXPECT_EQ(window->ListBox->currentRow(), 3);
}

TEST_F(YearEndMainWindowTest, LinesAreDrawnByTheirPlaceAndEmployee) {
    QImage image(600, 16, QImage::Format_RGB32);
    auto backgroundOf = [&](int index, bool selected) {
        image.fill(Qt::black);
        QPainter painter(&image);
        window->ListBoxDrawItem(painter, index, image.rect(), selected);
        painter.end();
        return QColor(image.pixel(599, 8));
    };
    auto inkOf = [&](int index) {
        // The darkest pixel of the text is its colour (the text is drawn without smoothing against white).
        QColor darkest(Qt::white);
        for (int x = 0; x < 300; ++x) {
            for (int y = 0; y < 16; ++y) {
                const QColor c(image.pixel(x, y));
                if (c.lightness() < darkest.lightness()) darkest = c;
            }
        }
        Q_UNUSED(index);
        return darkest;
    };
    EXPECT_EQ(backgroundOf(0, false), QColor(Qt::white));
    EXPECT_EQ(backgroundOf(1, false), QColor(221, 238, 255));
    EXPECT_EQ(backgroundOf(2, true), QColor(192, 192, 192)) << "the retired employee's selection is silver";
    EXPECT_EQ(backgroundOf(0, true), window->ListBox->palette().color(QPalette::Highlight));
    backgroundOf(2, false);
    EXPECT_GE(inkOf(2).lightness(), 150) << "the retired employee is written in silver";
    backgroundOf(0, false);
    EXPECT_LT(inkOf(0).lightness(), 100);
}

TEST_F(YearEndMainWindowTest, TheHeaderHintsOnlyOverItsSortingSections) {
    window->HeadCtrlMouseMove(10);
    EXPECT_EQ(window->HeadCtrl->toolTip(), QStringLiteral("クリックすると並び替え"));
    EXPECT_EQ(window->HeadCtrl->cursor().shape(), Qt::PointingHandCursor);
    window->HeadCtrlMouseMove(56 + 143 + 144 + 100 + 90 + 5);
    EXPECT_TRUE(window->HeadCtrl->toolTip().isEmpty());
    EXPECT_EQ(window->HeadCtrl->sectionSize(1), 143);
}

// The header is as high as it would be measured from its captions, and the list at least as wide as a line.
TEST_F(YearEndMainWindowTest, TheHeaderAndTheListKeepTheSizesOfTheirTexts) {
    QHeaderView measured(Qt::Horizontal);
    measured.setModel(window->HeadCtrl->model());
    for (int i = 0; i < measured.count(); ++i) {
        measured.model()->setHeaderData(i, Qt::Horizontal, QVariant(), Qt::SizeHintRole);
    }
    measured.setFont(window->HeadCtrl->font());
    EXPECT_EQ(window->HeadCtrl->height(), measured.sizeHint().height());
    const int line = window->ListBox->fontMetrics().horizontalAdvance(FormatEmployeeLine(1));
    EXPECT_GE(window->ListBox->viewport()->width(), line + window->style()->pixelMetric(QStyle::PM_IndicatorWidth));
}

// The tray's pictures are the style's standard icons as the tray draws them.
TEST_F(YearEndMainWindowTest, TheTrayShowsTheStandardIcons) {
    const struct {
        QToolButton* button;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {window->sbWrite, QStyle::SP_DialogSaveButton},     {window->btDataInput, QStyle::SP_FileDialogDetailedView},
        {window->sbGensen, QStyle::SP_FileIcon},            {window->sbKanpukin, QStyle::SP_FileLinkIcon},
        {window->sbPrnSiharai, QStyle::SP_DriveFDIcon},
    };
    for (const auto& b : buttons) {
        const QSize size = b.button->iconSize();
        auto pictureOf = [size](const QIcon& icon) {
            return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage shown = pictureOf(b.button->icon());
        EXPECT_FALSE(shown.isNull()) << b.button->objectName().toStdString();
        EXPECT_EQ(shown, pictureOf(window->style()->standardIcon(b.icon))) << b.button->objectName().toStdString();
    }
}

TEST_F(YearEndMainWindowTest, CompanyInformationIsKeptInMemoryUntilSaved) {
    QTimer::singleShot(0, [] {
        EXPECT_EQ(fmCorpInfo->pnSyamei->text(), QStringLiteral("株式会社ペルモラ"));
        fmCorpInfo->edJusyo1->setText(QStringLiteral("  東京都 千代田区  "));
        fmCorpInfo->edTelNo->setText(QStringLiteral("03-1111-2222 "));
        fmCorpInfo->bbOkClick();
    });
    window->mnCorpInfoClick();
    EXPECT_EQ(WithholdingHeader.Address1.text(), QStringLiteral("東京都 千代田区"));
    EXPECT_EQ(WithholdingHeader.Phone.text(), QStringLiteral("03-1111-2222"));
    EXPECT_EQ(window->StsBar->text(), QStringLiteral("株式会社ペルモラ 令和8年分"));
    EXPECT_TRUE(WithholdingDataChanged());

    QTimer::singleShot(0, [] {
        fmCorpInfo->edJusyo1->setText(QStringLiteral("別の住所"));
        fmCorpInfo->reject();
    });
    window->mnCorpInfoClick();
    EXPECT_EQ(WithholdingHeader.Address1.text(), QStringLiteral("東京都 千代田区"));
}

TEST_F(YearEndMainWindowTest, TheCloseSequenceOffersToSave) {
    WithholdingRecords[2].Status = wsCalculated;
    {
        ScriptedMessages cancel({mrCancel});
        EXPECT_FALSE(window->close());
        EXPECT_EQ(cancel.texts(), QStringList(QStringLiteral("データが変更されています。保存しますか？")));
        EXPECT_EQ(cancel.requests()[0].buttons, mbYesNoCancel);
        EXPECT_TRUE(window->isVisible());
    }
    {
        // Yes saves (the notice closes itself) and asks again, finding nothing changed.
        ScriptedMessages yes({mrYes});
        EXPECT_TRUE(window->close());
        EXPECT_EQ(yes.texts().size(), 1);
    }
    EXPECT_EQ(ReadWithholdingFile(WithholdingPath)->Records[2].Status, wsCalculated);
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("MainFormSX"), 0), window->width());
    EXPECT_TRUE(iniKeys(ini.FileName(), QStringLiteral("Window")).contains(QStringLiteral("MainFormPY"), Qt::CaseInsensitive));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("PreViewBtn"), false));
}

// A settings file that refuses the window's place is said once on closing, and the window closes all the same.
TEST_F(YearEndMainWindowTest, PlacementThatCannotBeStoredIsShownOnClosing) {
    // A folder where the settings file should be: every write of it fails.
    ASSERT_TRUE(QFile::remove(IniFilePath));
    ASSERT_TRUE(QDir().mkpath(IniFilePath));
    ScriptedMessages messages({mrOk});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("設定ファイルに書き込み出来ません。")));
    EXPECT_EQ(messages.requests().at(0).type, mtError);
}

// Every column of the list is in view at the window's first width, and the user can make it wider.
TEST_F(YearEndMainWindowTest, TheWindowShowsEveryColumnAndGrowsWider) {
    EXPECT_LE(window->HeadCtrl->length(), window->ListBox->viewport()->width());
    const int width = window->width();
    window->resize(width + 300, window->height());
    EXPECT_TRUE(WaitUntil([&] { return window->width() == width + 300; }));
}

TEST_F(YearEndMainWindowTest, AfterSavingClosingAsksNothing) {
    WithholdingRecords[1].Summary[1].setText(QStringLiteral("摘要"));
    EXPECT_TRUE(window->mnSaveFileClick());
    ScriptedMessages none;
    EXPECT_TRUE(window->close());
}

// The file changed on disk since it was loaded: the save says what changed and asks. キャンセル writes and
// reads nothing, いいえ reads the file again in place of what was typed, はい writes over it.
TEST_F(YearEndMainWindowTest, ASaveOverAFileChangedOnDiskAsksFirst) {
    WithholdingRecords[1].OtherIncome = 5;  // typed here
    QByteArray onDisk = changeOnDisk(QStringLiteral("復元された摘要"));
    {
        ScriptedMessages cancel({mrCancel});
        EXPECT_FALSE(window->mnSaveFileClick());
        EXPECT_EQ(cancel.texts(), QStringList(changedOnDiskQuestion()));
        EXPECT_EQ(cancel.requests()[0].type, mtWarning);
        EXPECT_EQ(cancel.requests()[0].buttons, mbYesNoCancel);
    }
    EXPECT_EQ(readFile(WithholdingPath), onDisk);
    // Compared as a copy: the field of the packed record is not aligned.
    EXPECT_EQ(static_cast<int>(WithholdingRecords[1].OtherIncome), 5);
    {
        ScriptedMessages reload({mrNo});
        EXPECT_TRUE(window->mnSaveFileClick());
        EXPECT_EQ(reload.texts(), QStringList(changedOnDiskQuestion()));
    }
    EXPECT_EQ(readFile(WithholdingPath), onDisk);
    EXPECT_EQ(static_cast<int>(WithholdingRecords[1].OtherIncome), 0);
    EXPECT_EQ(WithholdingRecords[2].Summary[1].text(), QStringLiteral("復元された摘要"));
    EXPECT_FALSE(WithholdingDataChanged());
    EXPECT_EQ(checkedSlots(), (QStringList{"001", "003", "005"})) << "the list shows the year read again";

    WithholdingRecords[1].OtherIncome = 6;
    changeOnDisk(QStringLiteral("もう一度"));
    {
        ScriptedMessages overwrite({mrYes});
        EXPECT_TRUE(window->mnSaveFileClick());
        EXPECT_EQ(overwrite.texts(), QStringList(changedOnDiskQuestion()));
    }
    EXPECT_EQ(static_cast<int>(ReadWithholdingFile(WithholdingPath)->Records[1].OtherIncome), 6);
    EXPECT_EQ(ReadWithholdingFile(WithholdingPath)->Records[2].Summary[1].text(), QStringLiteral("復元された摘要"));
    // What it wrote is what it knows of the file now: the next save asks nothing.
    ScriptedMessages none;
    EXPECT_TRUE(window->mnSaveFileClick());
}

// The close's save asks the same: reading the file again lets the window close and keeps the file, キャンセル
// keeps the window open.
TEST_F(YearEndMainWindowTest, ClosingAfterAChangeOnDiskKeepsTheFileWhenAsked) {
    WithholdingRecords[1].OtherIncome = 5;
    const QByteArray onDisk = changeOnDisk(QStringLiteral("復元された摘要"));
    const QString saveQuestion = QStringLiteral("データが変更されています。保存しますか？");
    {
        ScriptedMessages cancel({mrYes, mrCancel});
        EXPECT_FALSE(window->close());
        EXPECT_EQ(cancel.texts(), QStringList({saveQuestion, changedOnDiskQuestion()}));
        EXPECT_TRUE(window->isVisible());
    }
    {
        ScriptedMessages reload({mrYes, mrNo});
        EXPECT_TRUE(window->close());
        EXPECT_EQ(reload.texts(), QStringList({saveQuestion, changedOnDiskQuestion()}));
    }
    EXPECT_EQ(readFile(WithholdingPath), onDisk);
}

// A file damaged on disk (one byte short) is named before the save: いいえ keeps the file and what was typed,
// はい writes over it. Closing asks the same after its own question; いいえ there keeps the window open.
TEST_F(YearEndMainWindowTest, ASaveOverADamagedFileNamesItAndWritesWhenAsked) {
    const QByteArray damaged = readFile(WithholdingPath).chopped(1);
    const QString saveQuestion = QStringLiteral("データが変更されています。保存しますか？");
    const QString damagedQuestion =
        QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。\r\r上書き保存しますか？").arg(WithholdingPath);
    auto typedOnDisk = [] { return static_cast<int>(ReadWithholdingFile(WithholdingPath)->Records[1].OtherIncome); };
    WithholdingRecords[1].OtherIncome = 5;
    writeFile(WithholdingPath, damaged);
    {
        ScriptedMessages keep({mrNo});
        EXPECT_FALSE(window->mnSaveFileClick());
        EXPECT_EQ(keep.texts(), QStringList(damagedQuestion));
        EXPECT_EQ(keep.requests()[0].type, mtWarning);
        EXPECT_EQ(keep.requests()[0].buttons, mbYesNo);
    }
    EXPECT_EQ(readFile(WithholdingPath), damaged);
    EXPECT_EQ(static_cast<int>(WithholdingRecords[1].OtherIncome), 5);
    {
        ScriptedMessages overwrite({mrYes});
        EXPECT_TRUE(window->mnSaveFileClick());
        EXPECT_EQ(overwrite.texts(), QStringList(damagedQuestion));
    }
    EXPECT_EQ(typedOnDisk(), 5);

    WithholdingRecords[1].OtherIncome = 6;
    writeFile(WithholdingPath, damaged);
    {
        ScriptedMessages keep({mrYes, mrNo});
        EXPECT_FALSE(window->close());
        EXPECT_EQ(keep.texts(), QStringList({saveQuestion, damagedQuestion}));
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(readFile(WithholdingPath), damaged);
    {
        ScriptedMessages overwrite({mrYes, mrYes});
        EXPECT_TRUE(window->close());
        EXPECT_EQ(overwrite.texts(), QStringList({saveQuestion, damagedQuestion}));
    }
    EXPECT_EQ(typedOnDisk(), 6);
}

// With nothing typed there is nothing to save: closing asks nothing and leaves a file changed on disk as it is.
TEST_F(YearEndMainWindowTest, ClosingWithNothingTypedLeavesANewerFileAlone) {
    const QByteArray onDisk = changeOnDisk(QStringLiteral("復元された摘要"));
    ScriptedMessages none;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile(WithholdingPath), onDisk);
}

// The same for a file damaged on disk: nothing of the user's is lost, so nothing is asked.
TEST_F(YearEndMainWindowTest, ClosingWithNothingTypedLeavesADamagedFileAlone) {
    const QByteArray damaged = readFile(WithholdingPath).chopped(1);
    writeFile(WithholdingPath, damaged);
    ScriptedMessages none;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile(WithholdingPath), damaged);
}

TEST_F(YearEndMainWindowTest, TheOptionsWindowWritesWhatItKeeps) {
    TIniFile(IniFilePath).WriteInteger(QStringLiteral("Option"), QStringLiteral("YubinDat"), 7);
    TIniFile(IniFilePath).WriteInteger(QStringLiteral("Option"), QStringLiteral("InputOverN"), 0);
    LoadWithholdingSettings(TIniFile(IniFilePath), WithholdingSettings);
    QTimer::singleShot(0, [] {
        EXPECT_EQ(fmOption->edSyubetu->text(), QStringLiteral("給与･賞与"));
        EXPECT_TRUE(fmOption->cbPrnLine->isChecked());
        // Typed past 12 bytes, the text is cut without half a character.
        fmOption->edSyubetu->setText(QStringLiteral("給与賞与手当ABC"));
        EXPECT_EQ(fmOption->edSyubetu->text(), QStringLiteral("給与賞与手当"));
        fmOption->edSyubetu->setText(QStringLiteral("A給与賞与手当"));
        EXPECT_EQ(fmOption->edSyubetu->text(), QStringLiteral("A給与賞与手"));
        fmOption->cbHasuuCut->setChecked(false);
        fmOption->btSysSaveClick();
    });
    window->mnConfigClick();
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QString()), QStringLiteral("A給与賞与手"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("HasuuCut"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("YubinDat"), -1), 0);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("InputOverN"), true));
    EXPECT_FALSE(iniKeys(ini.FileName(), QStringLiteral("Option")).contains(QStringLiteral("PrAdjustH"), Qt::CaseInsensitive));
    EXPECT_FALSE(WithholdingSettings.HasuuCut);
}

// The options change once the settings file holds them: a file that cannot be written (read-only) shows its
// error and keeps the window open with nothing changed; キャンセル changes nothing either.
TEST_F(YearEndMainWindowTest, TheOptionsChangeOnlyWhenTheSettingsFileTakesThem) {
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    LoadWithholdingSettings(TIniFile(IniFilePath), WithholdingSettings);
    const TWithholdingSettings before = WithholdingSettings;
    const QByteArray onDisk = readFile(IniFilePath);
    auto chooseOtherOptions = [] {
        fmOption->edSyubetu->setText(QStringLiteral("賞与"));
        fmOption->cbPrnLine->setChecked(false);
        fmOption->cbHasuuCut->setChecked(false);
    };
    auto expectOptionsAsBefore = [&] {
        EXPECT_EQ(WithholdingSettings.Syubetu, before.Syubetu);
        EXPECT_EQ(WithholdingSettings.PrintLine, before.PrintLine);
        EXPECT_EQ(WithholdingSettings.HasuuCut, before.HasuuCut);
        EXPECT_EQ(readFile(IniFilePath), onDisk);
    };

    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QTimer::singleShot(0, [&] {
        chooseOtherOptions();
        {
            ScriptedMessages error({mrOk});
            fmOption->btSysSaveClick();
            EXPECT_EQ(error.texts(), QStringList(QStringLiteral("ファイル[%1]に書き込めません。").arg(IniFilePath)));
            ASSERT_EQ(error.requests().size(), 1u);
            EXPECT_EQ(error.requests()[0].type, mtError);
        }
        EXPECT_TRUE(fmOption->isVisible());
        expectOptionsAsBefore();
        fmOption->btCancel->click();
    });
    window->mnConfigClick();
    expectOptionsAsBefore();

    // Writable again: キャンセル after a change keeps the options, OK then stores them.
    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QTimer::singleShot(0, [&] {
        chooseOtherOptions();
        fmOption->btCancel->click();
    });
    window->mnConfigClick();
    expectOptionsAsBefore();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(fmOption->edSyubetu->text(), QStringLiteral("給与"));  // shown as kept, not as typed before
        chooseOtherOptions();
        fmOption->btSysSaveClick();
    });
    window->mnConfigClick();
    EXPECT_EQ(WithholdingSettings.Syubetu, QStringLiteral("賞与"));
    EXPECT_FALSE(WithholdingSettings.PrintLine);
    EXPECT_FALSE(WithholdingSettings.HasuuCut);
    EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QString()),
              QStringLiteral("賞与"));
}

// The list of a year as a clerk sees it. The picture goes to $TAVENOR_SCREENSHOT, or beside the test program
// (scripts/screenshot.sh --yearend takes it under Xvfb).
TEST_F(YearEndMainWindowTest, PictureOfTheListOfAYear) {
    window->ListBox->setCurrentRow(1);
    QCoreApplication::processEvents();
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QPixmap picture = offscreen ? window->grab() : window->screen()->grabWindow(0);
    QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT");
    if (path.isEmpty()) path = QCoreApplication::applicationDirPath() + QStringLiteral("/yearend-main-window.png");
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

}  // namespace
