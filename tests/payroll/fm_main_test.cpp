// The main window: era names and the caption of the open period, saving a period, the change test, the
// questions on closing, the tool bar and the online manual.

#include "payroll/fm_main.h"
#include "payroll/main_window_logic.h"
#include "payroll/toolbar_icons.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/online.h"
#include "shared/fm_notice.h"
#include "shared/period_data.h"
#include "shared/settings_folder.h"
#include "shared/system_log.h"
#include "shared/year_file.h"

#include "common/scripted_messages.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A home folder of its own for one test, so that each test starts without settings and data.
class FreshHome {
public:
    FreshHome() : previous_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toLocal8Bit()); }
    ~FreshHome() { qputenv("HOME", previous_); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

QByteArray bytesOf(const void* data, size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<int>(size));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void sendMouse(QWidget* widget, QEvent::Type type) {
    const QPointF inside(10, 10);
    QMouseEvent event(type, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Counts how often the window reported that it closed.
struct ClosedCounter {
    explicit ClosedCounter(TfmMain* window) {
        QObject::connect(window, &TfmMain::closed, [this] { ++count; });
    }
    int count = 0;
};

void clickImage(QWidget* image) {
    sendMouse(image, QEvent::MouseButtonPress);
    sendMouse(image, QEvent::MouseButtonRelease);
}

// ---- era names, today's file and the caption ----

TEST(EraNames, NewEraFrom2019AndItsNameFromTheSettings) {
    DeriveEraNames(QDate(2018, 12, 31), QStringLiteral("新元"));
    EXPECT_EQ(EraNames[0], QStringLiteral("平成"));
    EXPECT_EQ(EraNames[1], QStringLiteral("平成"));  // before 2019 the setting does not count

    DeriveEraNames(QDate(2019, 1, 10), QString());
    EXPECT_EQ(EraNames[1], QStringLiteral("令和"));

    DeriveEraNames(QDate(2026, 12, 14), QStringLiteral("新元"));
    EXPECT_EQ(EraNames[0], QStringLiteral("平成"));
    EXPECT_EQ(EraNames[1], QStringLiteral("新元"));
}

TEST(EraNames, TodaysEraAndYearlyFile) {
    DeriveEraNames(QDate(2026, 1, 1), QString());
    struct Case {
        QDate today;
        const char* era;
        const char* yearText;
        const char* fileName;
    };
    const Case cases[] = {
        {QDate(2018, 6, 1), "平成", "30", "平成30年給与･賞与.dat"},
        {QDate(2019, 4, 30), "平成", "31", "平成31年給与･賞与.dat"},
        {QDate(2019, 5, 1), "令和", "01", "平成31年給与･賞与.dat"},  // 2019 is held whole as 平成31
        {QDate(2019, 12, 31), "令和", "01", "平成31年給与･賞与.dat"},
        {QDate(2020, 1, 1), "令和", "02", "令和02年給与･賞与.dat"},
        {QDate(2026, 12, 14), "令和", "08", "令和08年給与･賞与.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const TEraInfo era = TodayEraOf(c.today);
        EXPECT_EQ(era.Era, QString::fromUtf8(c.era));
        EXPECT_EQ(era.YearText, QString::fromUtf8(c.yearText));
        EXPECT_EQ(CurrentYearDataFileName(c.today, era), QString::fromUtf8(c.fileName));
    }
}

TEST(PeriodCaption, EraOfTheYear2019AndBonusNames) {
    EraNames[0] = QStringLiteral("平成");
    EraNames[1] = QStringLiteral("令和");
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    struct Case {
        const char* era;
        int year;
        int period;
        int bonusMonth;
        const char* text;
    };
    const Case cases[] = {
        {"平成", 31, 4, 0, "平成31年4月分給与"},
        {"平成", 31, 5, 0, "令和1年5月分給与"},
        {"平成", 31, 12, 0, "令和1年12月分給与"},
        {"平成", 31, 13, 6, "令和1年・夏期賞与"},   // paid in June of the new era
        {"平成", 31, 13, 4, "平成31年・夏期賞与"},
        {"平成", 31, 14, 0, "平成31年・冬期賞与"},  // no payment month yet
        {"平成", 31, 15, 12, "令和1年・決算賞与"},
        {"平成", 30, 6, 0, "平成30年6月分給与"},
        {"令和", 8, 12, 0, "令和8年12月分給与"},
        {"令和", 8, 15, 0, "令和8年・決算賞与"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        std::memset(&YearHeader, 0, sizeof YearHeader);
        if (c.period > 12) YearHeader.BonusMonth[c.period - 12] = c.bonusMonth;
        EXPECT_EQ(OpenPeriodText(), QString::fromUtf8(c.text));
    }
    PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
    EXPECT_EQ(MainWindowCaption(ProductTitle), QStringLiteral("Pelmora 【有限会社テスト 令和8年・決算賞与】"));
    Settings = TCommonSettings();
}

// ---- the window ----

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationName(ProductTitle);
        ASSERT_TRUE(PrepareSettingsFolder());
        CurrentSel = TCurrentSelection();
    }

    // The window after its creation (the data folder is new, so the takeover of old data is offered).
    std::unique_ptr<TfmMain> createWindow() {
        ScriptedMessages messages({mrNo});
        auto window = std::make_unique<TfmMain>(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
        EXPECT_TRUE(messages.allAnswered());
        return window;
    }

    // The window after its first activation, open on today's month of the current year's file.
    std::unique_ptr<TfmMain> openWindow() {
        auto window = createWindow();
        ScriptedMessages none;
        window->FormActivate();
        EXPECT_FALSE(window->NoDataLoaded);
        return window;
    }

    // Saves the open period's records as they are into the file.
    static void saveAsTheyAre(TfmMain& window) { window.SavePeriodData(CurrentSel.Path); }

    // Loads period p of the current file into memory.
    static void loadPeriod(int period) {
        CurrentSel.Period = period;
        const QByteArray image = ReadYearFileImage(CurrentSel.Path);
        LoadYearHeader(image, YearHeader);
        LoadPeriodBlock(image, period);
    }

    FreshHome home_;
};

TEST_F(MainWindowTest, CreationMakesTheDataFolderAndTheCurrentYearsFile) {
    auto window = createWindow();
    EXPECT_EQ(window->TablesLoaded, 3);
    EXPECT_EQ(DataFolder, SettingsFolder + QStringLiteral("Data/"));
    EXPECT_EQ(ProgramFolder, QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
    EXPECT_EQ(CurrentSel.Path, DataFolder + CurrentYearDataFileName(QDate::currentDate(), TodayEra));
    EXPECT_EQ(readFile(CurrentSel.Path), QByteArray(YearFileSize, '\0'));
    EXPECT_EQ(window->StrGrid->columnCount(), 101);
    EXPECT_TRUE(window->RowEnabled[1][0] && window->RowEnabled[52][4]);
    EXPECT_FALSE(window->RowEnabled[53][1]);

    // The data folder exists now: no second offer, and the file is left as it is.
    QByteArray marked = readFile(CurrentSel.Path);
    marked[200] = 7;
    WriteYearFileImage(CurrentSel.Path, marked);
    ScriptedMessages none;
    TfmMain second(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
    EXPECT_EQ(readFile(CurrentSel.Path), marked);
}

TEST_F(MainWindowTest, FirstActivationOpensThePeriodAndLogsTheStart) {
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("テスト商事"));
    auto window = openWindow();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(CurrentSel.Period, today.month());
    EXPECT_EQ(window->windowTitle(), MainWindowCaption(ProductTitle));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Pelmora 【")));
    EXPECT_EQ(window->VersionText, QStringLiteral("1.12"));
    EXPECT_EQ(Settings.CorpName, QStringLiteral("テスト商事"));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->sbPrnFormK->isEnabled());
    EXPECT_FALSE(window->sbPrnFormS->isEnabled());

    const QString log = cp932::decode(readFile(SystemLogFilePath()));
    EXPECT_EQ(log.count(QStringLiteral("Pelmoraを起動")), 1);
    window->FormActivate();  // later activations do nothing
    EXPECT_EQ(cp932::decode(readFile(SystemLogFilePath())).count(QStringLiteral("Pelmoraを起動")), 1);
}

TEST_F(MainWindowTest, WindowPlacementComesFromAndGoesToTheSettingsFile) {
    {
        TIniFile ini(IniFilePath);
        ini.WriteString(QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("wsNormal"));
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Pos_X"), 30);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Pos_Y"), 40);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Width"), 900);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Height"), 600);
    }
    auto window = openWindow();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(window->size(), QSize(900, 600));

    window->move(50, 60);
    window->resize(1000, 700);
    ScriptedMessages quit({mrYes});
    window->close();
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("State"), QString()), QStringLiteral("wsNormal"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Pos_X"), 0), 50);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Pos_Y"), 0), 60);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Width"), 0), 1000);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Height"), 0), 700);
}

TEST_F(MainWindowTest, SaveWritesTheHeaderAndOnlyTheOpenPeriodsBlock) {
    auto window = openWindow();
    QByteArray before(YearFileSize, '\0');
    for (int i = 0; i < before.size(); ++i) before[i] = static_cast<char>(i % 251 + 1);
    WriteYearFileImage(CurrentSel.Path, before);

    loadPeriod(14);
    YearHeader.BonusMonth[2] = 12;
    YearHeader.BonusDay[2] = 10;
    PeriodHeader.CompanyName.setText(QStringLiteral("テスト商事"));
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    Payments[1].Amount[psBasicPay] = 300000;
    Deductions[100].Amount[dsIncomeTax] = 1234;
    window->SavePeriodData(CurrentSel.Path);

    const QByteArray after = readFile(CurrentSel.Path);
    ASSERT_EQ(after.size(), YearFileSize);
    EXPECT_TRUE(YearHeader.HasData[14]);
    EXPECT_EQ(after.left(128), bytesOf(&YearHeader, sizeof YearHeader));
    const int block = YearFilePeriodOffset(13);
    QByteArray records = bytesOf(&PeriodHeader, sizeof PeriodHeader) + bytesOf(&Employees, sizeof Employees) +
                         bytesOf(&Attendance, sizeof Attendance) + bytesOf(&Payments, sizeof Payments) +
                         bytesOf(&Deductions, sizeof Deductions);
    EXPECT_EQ(after.mid(block, 118800), records);
    EXPECT_EQ(after.mid(128, block - 128), before.mid(128, block - 128));
    EXPECT_EQ(after.mid(block + 118800), before.mid(block + 118800));
}

TEST_F(MainWindowTest, SavingFromTheImageShowsTheNotice) {
    auto window = openWindow();
    window->show();
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    QString notice;
    QTimer::singleShot(200, [&notice] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<TfmNotice*>(widget); shown && shown->isVisible()) {
                notice = shown->pnMessage->text();
            }
        }
    });
    clickImage(window->imFileSave);
    EXPECT_EQ(notice, QStringLiteral("データファイルに保存しました。"));
    loadPeriod(CurrentSel.Period);
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
    EXPECT_TRUE(YearHeader.HasData[CurrentSel.Period]);
}

TEST_F(MainWindowTest, SaveFailureIsShownAndReported) {
    auto window = openWindow();
    CurrentSel.Path = DataFolder + QStringLiteral("無い年給与･賞与.dat");
    ScriptedMessages error({mrOk});
    EXPECT_FALSE(window->sbFileSaveClick(nullptr));
    ASSERT_EQ(error.texts().size(), 1);
    EXPECT_EQ(error.requests()[0].type, mtError);
    EXPECT_FALSE(QFile::exists(CurrentSel.Path));
}

TEST_F(MainWindowTest, ChangeTest) {
    auto window = openWindow();
    struct Case {
        const char* name;
        int period;
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", 5, [] {}, false},
        {"employee name", 5, [] { Employees[2].Name.setText(QStringLiteral("佐藤花子")); }, true},
        {"bytes after the name's text", 5, [] { std::memset(Employees[2].Name.bytes + 6, 'x', 11); }, false},
        {"bytes after the bank's text", 5, [] { std::memset(Employees[2].BankName.bytes + 4, 'x', 21); }, false},
        {"bytes after the company's text", 5, [] { std::memset(PeriodHeader.CompanyName.bytes + 10, 'x', 34); }, false},
        {"bytes after the id's text", 5, [] { Employees[2].Id.bytes[13] = 'x'; }, true},
        {"attendance", 5, [] { Attendance[2].Value[atWorkDays] = 20; }, true},
        {"manual flag", 5, [] { Deductions[2].Manual[8] = true; }, true},
        {"slot 100", 5, [] { Payments[100].Amount[psOther1] = 1; }, true},
        {"scheduled days and hours of a month", 5, [] { PeriodHeader.ScheduledDays = 21; PeriodHeader.ScheduledHours = 168; }, true},
        {"scheduled days and hours of a bonus", 13, [] { PeriodHeader.ScheduledDays = 21; PeriodHeader.ScheduledHours = 168; }, false},
        {"payday of a bonus", 13, [] { PeriodHeader.Payday = 25; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadPeriod(c.period);
        PeriodHeader.CompanyName.setText(QStringLiteral("テスト商事"));
        Employees[2].Id.setText(QStringLiteral("260101_090000"));
        Employees[2].Name.setText(QStringLiteral("佐藤花"));
        Employees[2].BankName.setText(QStringLiteral("北銀"));
        saveAsTheyAre(*window);
        c.change();

        ScriptedMessages messages({mrCancel});
        bool changed = !c.changed;
        const int answer = window->ConfirmSaveIfChanged(true, changed);
        EXPECT_EQ(changed, c.changed);
        if (c.changed) {
            EXPECT_EQ(answer, mrCancel);
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(messages.texts()[0], QStringLiteral("データが変更されています。保存しますか？"));
            EXPECT_EQ(messages.requests()[0].type, mtWarning);
            EXPECT_EQ(messages.requests()[0].buttons, mbYesNoCancel);
        } else {
            EXPECT_EQ(answer, mrNo);
            EXPECT_TRUE(messages.texts().isEmpty());
        }
        // Without asking, a change is only reported.
        ScriptedMessages none;
        EXPECT_EQ(window->ConfirmSaveIfChanged(false, changed), mrNo);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(MainWindowTest, ChangeTestIgnoresBytesAfterTheStoredText) {
    auto window = openWindow();
    loadPeriod(3);
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    saveAsTheyAre(*window);
    // The name was shortened and saved without the change test: the stored name keeps its old tail.
    Employees[1].Name.setText(QStringLiteral("山田"));
    saveAsTheyAre(*window);
    QByteArray stored = readFile(CurrentSel.Path);
    ASSERT_EQ(stored.mid(YearFilePeriodOffset(2) + 400 + 28 + 4, 4), cp932::encode(QStringLiteral("太郎")));

    loadPeriod(3);
    bool changed = true;
    ScriptedMessages none;
    EXPECT_EQ(window->ConfirmSaveIfChanged(true, changed), mrNo);
    EXPECT_FALSE(changed);
}

TEST_F(MainWindowTest, PeriodNeverSavedCountsAsChangedWhenItHoldsData) {
    auto window = openWindow();
    CurrentSel.Period = 7;
    ClearPeriodRecords();
    bool changed = true;
    EXPECT_EQ(window->ConfirmSaveIfChanged(false, changed), mrNo);
    EXPECT_FALSE(changed);
    Employees[1].Id.setText(QStringLiteral("260101_090000"));  // carried over from June
    EXPECT_EQ(window->ConfirmSaveIfChanged(false, changed), mrNo);
    EXPECT_TRUE(changed);
}

TEST_F(MainWindowTest, CloseSavesOnYesTestsAgainAndAsksToQuit) {
    auto window = openWindow();
    ClosedCounter closed(window.get());
    Employees[1].Name.setText(QStringLiteral("山田太郎"));

    ScriptedMessages messages({mrYes, mrYes});
    window->close();
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("データが変更されています。保存しますか？"),
                                             QStringLiteral("Pelmoraを終了しますか？")}));
    EXPECT_EQ(messages.requests()[1].type, mtConfirmation);
    EXPECT_EQ(messages.requests()[1].buttons, mbYesNo);
    EXPECT_EQ(closed.count, 1);
    loadPeriod(CurrentSel.Period);
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
}

TEST_F(MainWindowTest, CloseStaysOpenOnCancelOrWhenTheQuitIsDeclined) {
    auto window = openWindow();
    ClosedCounter closed(window.get());
    const QByteArray before = readFile(CurrentSel.Path);
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    {
        ScriptedMessages messages({mrCancel});
        window->close();
        EXPECT_EQ(messages.texts().size(), 1);
    }
    {
        ScriptedMessages messages({mrNo, mrNo});
        window->close();
        EXPECT_EQ(messages.texts().size(), 2);
    }
    EXPECT_EQ(closed.count, 0);
    EXPECT_EQ(readFile(CurrentSel.Path), before);
    {
        ScriptedMessages messages({mrNo, mrYes});
        window->close();
    }
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(readFile(CurrentSel.Path), before);
}

TEST_F(MainWindowTest, ReturnImageReopensTheSelectionInsteadOfQuitting) {
    auto window = openWindow();
    window->show();
    ClosedCounter closed(window.get());
    {
        ScriptedMessages none;  // nothing changed: neither the save nor the quit question
        clickImage(window->imReturn);
    }
    EXPECT_EQ(closed.count, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ReturnToSelection);
    EXPECT_EQ(window->windowTitle(), MainWindowCaption(ProductTitle));
    {
        ScriptedMessages quit({mrYes});
        window->close();
        EXPECT_EQ(quit.texts(), QStringList(QStringLiteral("Pelmoraを終了しますか？")));
    }
    EXPECT_EQ(closed.count, 1);
}

TEST_F(MainWindowTest, AfterARestoreClosingAsksNothingAndKeepsThePlacement) {
    auto window = openWindow();
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    window->SkipCloseSave = true;
    ClosedCounter closed(window.get());
    ScriptedMessages none;
    window->close();
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(TIniFile(IniFilePath).SectionExists(QStringLiteral("Window")));
}

TEST_F(MainWindowTest, ClosingBeforeAPeriodIsOpenAsksNothing) {
    auto window = createWindow();
    ClosedCounter closed(window.get());
    ScriptedMessages none;
    window->close();
    EXPECT_EQ(closed.count, 1);
}

TEST_F(MainWindowTest, ToolBarPanelsOpenOneAtATime) {
    auto window = openWindow();
    window->show();
    struct Panel {
        TImage* image;
        QFrame* panel;
        int bitmap;
    };
    const Panel panels[] = {
        {window->imSetup, window->pnSetup, 4},
        {window->imPrint, window->pnPrint, 6},
        {window->imDataEdit, window->pnDataEdit, 8},
        {window->imInformation, window->pnInformation, 12},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        clickImage(p.image);
        EXPECT_EQ(p.image->Tag, 1);
        EXPECT_TRUE(p.panel->isVisible());
        EXPECT_EQ(p.panel->pos(), p.image->mapTo(window->centralWidget(), QPoint(0, 40)));
        EXPECT_EQ(p.image->pixmap().toImage(), window->ImageList[p.bitmap + 1].toImage());
        for (const Panel& other : panels) {
            if (other.image == p.image) continue;
            EXPECT_FALSE(other.panel->isVisible());
            EXPECT_EQ(other.image->Tag, 0);
        }
    }
    clickImage(window->imInformation);  // the open panel's image closes it
    EXPECT_FALSE(window->pnInformation->isVisible());
    EXPECT_EQ(window->imInformation->pixmap().toImage(), window->ImageList[12].toImage());

    clickImage(window->imPrint);
    window->sbKinsyuList->click();  // every command closes the panels first
    EXPECT_FALSE(window->pnPrint->isVisible());
    EXPECT_EQ(window->imPrint->Tag, 0);
}

TEST_F(MainWindowTest, ToolBarImagesShowThePressedLookWhileHeldDown) {
    auto window = openWindow();
    for (TImage* image : {window->imFileSave, window->imSyainEdit, window->imSetup, window->imPrint,
                          window->imDataEdit, window->imReturn, window->imInformation}) {
        EXPECT_FALSE(image->pixmap().isNull());
    }
    EXPECT_EQ(window->imReturn->pixmap().toImage(), window->ImageList[10].toImage());
    clickImage(window->imPrint);
    sendMouse(window->imSyainEdit, QEvent::MouseButtonPress);
    EXPECT_EQ(window->imSyainEdit->pixmap().toImage(), window->ImageList[3].toImage());
    EXPECT_FALSE(window->pnPrint->isVisible());  // pressing another image closes the panel
    sendMouse(window->imSyainEdit, QEvent::MouseButtonRelease);
    EXPECT_EQ(window->imSyainEdit->pixmap().toImage(), window->ImageList[2].toImage());
}

TEST_F(MainWindowTest, PanelButtonsCarryTheirCaptions) {
    auto window = createWindow();
    const std::pair<const char*, const char*> buttons[] = {
        {"sbConfig", "共通設定"},          {"sbPrnFormK", "給与明細印刷項目"},  {"sbPrnFormS", "賞与明細印刷項目"},
        {"sbDaicho", "給与台帳/月別一覧"}, {"sbMeisaihyo", "給与/賞与明細書"},  {"sbKyuyoDaicho", "社員別給与台帳"},
        {"sbKyuyoIchiran", "月別給与/賞与一覧"}, {"sbFuriList", "給与/賞与振込一覧"},
        {"sbKinsyuList", "給与/賞与支払金種表"}, {"sbDataEdit", "個別入力"}, {"sbKintaiInport", "勤怠インポート"},
        {"sbShowLog", "操作履歴(ｼｽﾃﾑﾛｸﾞ表示)"}, {"sbVerInfo", "バージョン情報"}, {"sbManual", "オンラインマニュアル"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* button = window->findChild<QToolButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    }
}

TEST_F(MainWindowTest, BonusPeriodEnablesOnlyTheBonusLayout) {
    auto window = openWindow();
    loadPeriod(13);
    window->ApplyPeriodSelection();
    EXPECT_FALSE(window->sbPrnFormK->isEnabled());
    EXPECT_TRUE(window->sbPrnFormS->isEnabled());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("・夏期賞与】")));
}

TEST_F(MainWindowTest, FirstActivationRefusesWithoutTheTables) {
    QTemporaryDir emptyProgramFolder;
    std::unique_ptr<TfmMain> window;
    {
        ScriptedMessages takeover({mrNo});
        window = std::make_unique<TfmMain>(emptyProgramFolder.path() + QLatin1Char('/'));
    }
    EXPECT_EQ(window->TablesLoaded, 0);
    ClosedCounter closed(window.get());
    ScriptedMessages messages({mrOk});
    window->FormActivate();
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("必要な表データファイルが足りません。")));
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(QFile::exists(SystemLogFilePath()));
}

TEST_F(MainWindowTest, DamagedTableIsReportedAndRefused) {
    QTemporaryDir programFolder;
    const QString folder = programFolder.path() + QLatin1Char('/');
    for (const char* name : {"税額表(給与).dat", "税額表(賞与).dat", "健康保険料額表.dat"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(name), folder + QString::fromUtf8(name)));
    }
    QFile bonus(folder + QStringLiteral("税額表(賞与).dat"));
    ASSERT_TRUE(bonus.open(QIODevice::ReadWrite));
    ASSERT_TRUE(bonus.resize(1000));
    bonus.close();

    std::unique_ptr<TfmMain> window;
    {
        ScriptedMessages error({mrOk});
        window = std::make_unique<TfmMain>(folder);
        ASSERT_EQ(error.texts().size(), 1);
        EXPECT_TRUE(error.texts()[0].contains(QStringLiteral("税額表(賞与).dat")));
    }
    EXPECT_EQ(window->TablesLoaded, 1);
    ScriptedMessages refusal({mrOk});
    window->FormActivate();
    EXPECT_EQ(refusal.texts(), QStringList(QStringLiteral("必要な表データファイルが足りません。")));
}

TEST_F(MainWindowTest, OnlineManual) {
    auto window = openWindow();
    struct Case {
        const char* name;
        bool connects;
        bool opens;
        bool opened;
        bool message;
    };
    const Case cases[] = {
        {"connected", true, true, true, false},
        {"no connection", false, true, false, true},
        {"no browser", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QUrl> tested;
        QList<QUrl> opened;
        SetOnlineHook({[&](const QUrl& url) { tested << url; return c.connects; },
                       [&](const QUrl& url) { opened << url; return c.opens; }});
        ScriptedMessages messages;
        if (c.message) messages.add(mrOk);
        window->sbManual->click();
        SetOnlineHook({});
        EXPECT_EQ(tested, QList<QUrl>({QUrl(QStringLiteral("http://support.tavenor.example/manual/quillet_pay8/index.htm"))}));
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.tavenor.example/manual/payroll/")));
        }
        EXPECT_EQ(messages.texts(), c.message ? QStringList(QStringLiteral("インターネットに接続できません。")) : QStringList());
    }
}

// ---- the pictures of the tool bar ----

TEST(ToolbarBitmaps, FourteenDistinctPicturesOfTheImageSize) {
    QList<QImage> images;
    for (int i = 0; i < ToolbarBitmapCount; ++i) {
        const QImage image = ToolbarBitmap(i).toImage();
        EXPECT_EQ(image.size(), ToolbarImageSize);
        for (const QImage& earlier : images) {
            EXPECT_NE(image, earlier) << "bitmap " << i;
        }
        images << image;
    }
    // The pictures are drawn: the symbol and the caption stand out from the ground of their rows.
    for (int i = 0; i < ToolbarBitmapCount; ++i) {
        const QImage& image = images[i];
        auto inkIn = [&image](int left, int right) {
            int ink = 0;
            for (int y = 5; y < 35; ++y) {
                for (int x = left; x < right; ++x) {
                    if (qAbs(qGray(image.pixel(x, y)) - qGray(image.pixel(3, y))) > 60) ++ink;
                }
            }
            return ink;
        };
        EXPECT_GT(inkIn(5, 35), 60) << "symbol of bitmap " << i;
        EXPECT_GT(inkIn(37, 95), 40) << "caption of bitmap " << i;
    }
}

}  // namespace
