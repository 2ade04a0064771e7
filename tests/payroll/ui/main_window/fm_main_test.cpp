// The main window: era names and the caption of the open period, saving a period, the change test, the
// questions on closing, the tool bar and the online manual.

#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/support/five_employees.h"
#include "payroll/support/pay_expectations.h"
#include "payroll/core/settings/health_rate_list.h"
#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/main_window/main_grid_widget.h"
#include "payroll/ui/main_window/toolbar_icons.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll/ui/settings/fm_ken_ritu.h"
#include "payroll/ui/settings/fm_set_pass.h"
#include "payroll/ui/program_start.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "platform/ui/online.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/system_log.h"
#include "shared/core/year_file.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/fm_notice.h"

#include "common/full_disk.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "main_window_support.h"
#include "selection_support.h"
#include "shared/core/program_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The tool bar's pop-up panels with their images and the index of the images' pictures in ImageList.
struct ToolBarPanel {
    TImage* image;
    QFrame* panel;
    int bitmap;
};

std::array<ToolBarPanel, 4> toolBarPanels(TfmMain& window) {
    return {{{window.imSetup, window.pnSetup, 4},
             {window.imPrint, window.pnPrint, 6},
             {window.imDataEdit, window.pnDataEdit, 8},
             {window.imInformation, window.pnInformation, 12}}};
}

QByteArray bytesOf(const void* data, size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<int>(size));
}

void sendMouse(QWidget* widget, QEvent::Type type) {
    const QPointF inside(10, 10);
    QMouseEvent event(type, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A left click at a point of a widget.
void clickAt(QWidget* widget, const QPoint& point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The warnings that Qt wrote while it lived.
class QtWarnings {
public:
    QtWarnings() {
        texts().clear();
        previous_ = qInstallMessageHandler(&QtWarnings::record);
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    static QStringList& texts() {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg) texts() << text;
    }
    QtMessageHandler previous_;
};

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

// A setting that is not a plain era name would carry the yearly files out of the data folder: the built-in name
// stays, and the program is told to log it.
TEST(EraNames, ASettingThatIsNoPlainEraNameIsRefused) {
    const QDate today(2026, 12, 14);
    for (const char* name : {"../../../outside/x", "..", "新/元", "a\\b", "新\x01", "新元号", "新 "}) {
        DeriveEraNames(today, QString::fromUtf8(name));
        EXPECT_EQ(EraNames[1], QStringLiteral("令和")) << name;
        EXPECT_TRUE(IsSinGengouRefused(today, QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(IsSinGengouRefused(today, QString()));
    EXPECT_FALSE(IsSinGengouRefused(today, QStringLiteral("新元")));
    EXPECT_FALSE(IsSinGengouRefused(QDate(2018, 12, 31), QStringLiteral("..")));  // not used before 2019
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
    SetUpProgramData();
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
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        CurrentSel = TCurrentSelection();
    }

    // The window after its creation (the data folder is new, so the takeover of old data is offered),
    // with the period selection windows it opens.
    std::unique_ptr<TfmMain> createWindow(bool firstStart = true) {
        // The hours per day that an earlier run kept, which the start reads for the period selection.
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QStringLiteral("8.00"));
        ScriptedMessages messages;
        if (firstStart) messages.add(mrNo);
        auto window = StartMainWindow();
        EXPECT_TRUE(messages.allAnswered());
        HoldWindow(fmSelData, new TfmSelData(window.get()));
        HoldWindow(fmRefData, new TfmRefData(window.get()));
        HoldWindow(fmInpDlg, new TfmInpDlg(window.get()));
        return window;
    }

    // Confirms today's month in the period selection as soon as it shows. The month is new and nothing can
    // be carried over, so the reference window warns once and closes itself.
    static void confirmSelectionWhenShown() {
        ConfirmPeriodSelectionWhenShown();
    }

    // The window after its first activation, open on today's month of the current year's file.
    std::unique_ptr<TfmMain> openWindow() {
        auto window = createWindow();
        ScriptedMessages nothingToCarryOver({mrOk});
        confirmSelectionWhenShown();
        window->FormActivate();
        EXPECT_FALSE(window->NoDataLoaded);
        EXPECT_TRUE(nothingToCarryOver.allAnswered());
        saveAsTheyAre(*window);  // the new month as saved, so that closing finds nothing changed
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
    EXPECT_EQ(window->StrGrid->ColCount(), 101);
    EXPECT_TRUE(window->RowTables.RowEnabled[1][0] && window->RowTables.RowEnabled[55][4]);

    // The data folder exists now: no second offer, and the file is left as it is.
    QByteArray marked = readFile(CurrentSel.Path);
    marked[200] = 7;
    WriteYearFileImage(CurrentSel.Path, marked);
    ScriptedMessages none;
    StartMainWindow();
    EXPECT_EQ(readFile(CurrentSel.Path), marked);
}

// The set-up has set what the windows read; the windows themselves change none of it.
TEST_F(MainWindowTest, MakingTheWindowsChangesNoProcessWideData) {
    auto window = createWindow();
    const TCurrentSelection selection = CurrentSel;
    const QString eras[] = {EraNames[0], EraNames[1]};
    const TEraInfo today = TodayEra;
    const QString folders[] = {DataFolder, ProgramFolder, IniFilePath};
    const int rates = HealthRateList.Lines.size();
    const QByteArray header = bytesOf(&YearHeader, sizeof YearHeader);
    const QByteArray employees = bytesOf(&Employees, sizeof Employees);
    EXPECT_GT(rates, 0);

    TPayrollStart start;
    start.TablesLoaded = window->TablesLoaded;
    TfmMain second(start);
    for (QWidget* made : {static_cast<QWidget*>(new TfmConfig(&second)), static_cast<QWidget*>(new TfmKenRitu(&second)),
                          static_cast<QWidget*>(new TfmSetPass(&second)), static_cast<QWidget*>(new TfmMembList(&second)),
                          static_cast<QWidget*>(new TfmMembEdit(&second)), static_cast<QWidget*>(new TfmKenhoHyo(&second)),
                          static_cast<QWidget*>(new TfmDataEdit(&second))}) {
        SCOPED_TRACE(made->objectName().toStdString());
        EXPECT_EQ(CurrentSel.Path, selection.Path);
        EXPECT_EQ(CurrentSel.Period, selection.Period);
        EXPECT_EQ(EraNames[0], eras[0]);
        EXPECT_EQ(EraNames[1], eras[1]);
        EXPECT_EQ(TodayEra.Era, today.Era);
        EXPECT_EQ(TodayEra.YearText, today.YearText);
        EXPECT_EQ(DataFolder, folders[0]);
        EXPECT_EQ(ProgramFolder, folders[1]);
        EXPECT_EQ(IniFilePath, folders[2]);
        EXPECT_EQ(HealthRateList.Lines.size(), rates);
        EXPECT_EQ(bytesOf(&YearHeader, sizeof YearHeader), header);
        EXPECT_EQ(bytesOf(&Employees, sizeof Employees), employees);
    }
    // No window names itself: only the program's holder of windows does.
    for (const void* global : {static_cast<const void*>(fmConfig), static_cast<const void*>(fmKenRitu),
                               static_cast<const void*>(fmSetPass), static_cast<const void*>(fmMembList),
                               static_cast<const void*>(fmMembEdit), static_cast<const void*>(fmKenhoHyo),
                               static_cast<const void*>(fmDataEdit)}) {
        EXPECT_EQ(global, nullptr);
    }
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

// A save onto a disk that fills up part of the way through says that the disk is full (a short write tells no
// cause of its own); the file keeps what was saved before.
TEST_F(MainWindowTest, ASaveOntoAFullDiskSaysTheDiskIsFull) {
    auto window = openWindow();
    const QByteArray before = readFile(CurrentSel.Path);
    ScriptedMessages error({mrOk});
    {
        const QScopedValueRollback full(Disk, DiskWithRoomFor(4096));
        EXPECT_FALSE(window->sbFileSaveClick(nullptr));
    }
    EXPECT_EQ(error.texts(), QStringList(QStringLiteral("ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。")
                                             .arg(CurrentSel.Path)));
    EXPECT_EQ(readFile(CurrentSel.Path), before);
}

// A period counts as saved (its HasData, which the selection reads to load it rather than start it anew, and
// which every later save writes) only once the file holds it: a save onto a full disk leaves the flag as the file
// has it, and the file of a save that succeeds holds the flag with the period.
TEST_F(MainWindowTest, APeriodCountsAsSavedOnlyOnceTheFileHoldsIt) {
    auto window = openWindow();
    loadPeriod(14);  // the winter bonus, never saved
    ASSERT_FALSE(YearHeader.HasData[14]);
    PeriodHeader.CompanyName.setText(QStringLiteral("テスト商事"));
    const QByteArray before = readFile(CurrentSel.Path);
    {
        const QScopedValueRollback full(Disk, DiskWithRoomFor(4096));
        EXPECT_THROW(window->SavePeriodData(CurrentSel.Path), YearFileError);
    }
    EXPECT_FALSE(YearHeader.HasData[14]);
    EXPECT_EQ(readFile(CurrentSel.Path), before);

    window->SavePeriodData(CurrentSel.Path);
    EXPECT_TRUE(YearHeader.HasData[14]);
    TYearFileHeader stored;
    LoadYearHeader(readFile(CurrentSel.Path), stored);
    EXPECT_TRUE(stored.HasData[14]);
    EXPECT_EQ(ReadPeriodHeader(CurrentSel.Path, 14).CompanyName.text(), QStringLiteral("テスト商事"));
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
        {"slot 100", 5, [] { Employees[100].Department.setText(QStringLiteral("営業")); }, true},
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
        Employees[2].Status = 1;
        Employees[2].PayType = 1;
        // A bonus without salary in the month before would ask about entering the tax by hand: the tax is
        // entered by hand already.
        if (c.period > 12) Deductions[2].Manual[dsIncomeTax + 1] = true;
        // The grid is rebuilt after every change of the records, as the windows that change them do.
        window->imSyainEdit_Click(nullptr);
        ASSERT_TRUE(window->sbFileSaveClick(nullptr));
        c.change();
        window->imSyainEdit_Click(nullptr);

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
        confirmSelectionWhenShown();
        clickImage(window->imReturn);
    }
    EXPECT_EQ(closed.count, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(fmSelData->Tag, 0);
    EXPECT_EQ(window->windowTitle(), MainWindowCaption(ProductTitle));
    {
        ScriptedMessages quit({mrYes});
        window->close();
        EXPECT_EQ(quit.texts(), QStringList(QStringLiteral("Pelmoraを終了しますか？")));
    }
    EXPECT_EQ(closed.count, 1);
}

TEST_F(MainWindowTest, PlacementThatCannotBeStoredIsShownOnceOnClosing) {
    auto window = openWindow();
    // A folder where the settings file should be: each of the keys would fail.
    ASSERT_TRUE(QFile::remove(IniFilePath));
    ASSERT_TRUE(QDir().mkpath(IniFilePath));
    ScriptedMessages messages({mrYes, mrOk});
    window->close();
    EXPECT_EQ(messages.texts(), (QStringList{ProductTitle + QStringLiteral("を終了しますか？"),
                                             QStringLiteral("設定ファイルに書き込み出来ません。")}));
    EXPECT_EQ(messages.requests().at(1).type, mtError);
}

// The copy of a yearly file that a save cut short left behind is removed when the data folder is opened.
TEST_F(MainWindowTest, CreationRemovesTheCopiesOfSavesCutShort) {
    auto first = createWindow();
    const QString stale = CurrentSel.Path + QStringLiteral(".saving");
    writeOldFile(stale, QByteArray(YearFileSize, 'x'));
    writeFile(DataFolder + QStringLiteral("メモ.txt"), "note");
    ScriptedMessages none;
    StartMainWindow();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(DataFolder + QStringLiteral("メモ.txt")));
    EXPECT_EQ(readFile(CurrentSel.Path), QByteArray(YearFileSize, '\0'));
}

TEST_F(MainWindowTest, AfterARestoreClosingAsksNothingAndKeepsThePlacement) {
    auto window = openWindow();
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    window->SkipCloseSave = true;
    ClosedCounter closed(window.get());
    ScriptedMessages none;
    window->close();
    EXPECT_EQ(closed.count, 1);
    EXPECT_TRUE(iniKeys(IniFilePath, QStringLiteral("Window")).isEmpty());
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
    const std::array<ToolBarPanel, 4> panels = toolBarPanels(*window);
    for (const ToolBarPanel& p : panels) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        clickImage(p.image);
        EXPECT_EQ(p.image->Tag, 1);
        EXPECT_TRUE(p.panel->isVisible());
        EXPECT_EQ(p.panel->pos(), p.image->mapTo(window->centralWidget(), QPoint(0, 40)));
        // Every caption of the panel reads whole.
        for (const QToolButton* button : p.panel->findChildren<QToolButton*>()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            EXPECT_GE(button->height(), button->sizeHint().height()) << button->objectName().toStdString();
            EXPECT_TRUE(p.panel->rect().contains(button->geometry())) << button->objectName().toStdString();
        }
        EXPECT_EQ(p.image->pixmap().toImage(), window->ImageList[p.bitmap + 1].toImage());
        for (const ToolBarPanel& other : panels) {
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
        window = StartMainWindow(emptyProgramFolder.path() + QLatin1Char('/'));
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
        window = StartMainWindow(folder);
        ASSERT_EQ(error.texts().size(), 1);
        EXPECT_TRUE(error.texts()[0].contains(QStringLiteral("税額表(賞与).dat")));
    }
    EXPECT_EQ(window->TablesLoaded, 1);
    ScriptedMessages refusal({mrOk});
    window->FormActivate();
    EXPECT_EQ(refusal.texts(), QStringList(QStringLiteral("必要な表データファイルが足りません。")));
}

// The further bands of the salary table are not required: without them the program starts, says so naming the
// file, and the tax above the table file goes to hand entry. A damaged one is refused like the tables.
TEST_F(MainWindowTest, FurtherSalaryBandsMayBeMissingButNotDamaged) {
    QTemporaryDir programFolder;
    const QString folder = programFolder.path() + QLatin1Char('/');
    for (const char* name : {"税額表(給与).dat", "税額表(賞与).dat", "健康保険料額表.dat"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(name), folder + QString::fromUtf8(name)));
    }
    SalaryTaxBands.KouBandCount = 6;
    {
        ScriptedMessages messages({mrOk, mrNo});
        const std::unique_ptr<TfmMain> window = StartMainWindow(folder);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->TablesLoaded, 3);
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_EQ(messages.texts()[0], QStringLiteral("ファイル[%1税額表(給与・高額).dat]が見つかりません。\r"
                                                      "｢社保控除後計｣の金額が[税額表(給与).dat]の範囲を超える社員の所得税は"
                                                      "自動計算されず、手入力が必要になります。").arg(folder));
        EXPECT_EQ(messages.requests().front().type, mtWarning);
    }
    EXPECT_EQ(SalaryTaxBands.KouBandCount, 0) << "no bands from an earlier start stay";

    const QString bands = folder + QStringLiteral("税額表(給与・高額).dat");
    writeFile(bands, readFile(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QStringLiteral("税額表(給与・高額).dat")).left(900));
    std::unique_ptr<TfmMain> window;
    {
        ScriptedMessages error({mrOk});
        window = StartMainWindow(folder);
        EXPECT_EQ(error.texts(), QStringList(QStringLiteral("ファイル[%1]を読み込めません。").arg(bands)));
    }
    EXPECT_NE(window->TablesLoaded, 3);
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

    // The program's own test, with the module of its folder: one that is missing or damaged is named.
    QTemporaryDir programFolder;
    ProgramFolder = programFolder.path() + QLatin1Char('/');
    const QString module = ProgramFolder + QStringLiteral("libtavenor_connection_test.so");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        if (damaged) writeFile(module, QByteArray(4096, '\x7f'));
        QList<QUrl> opened;
        SetOnlineHook({{}, [&](const QUrl& url) { opened << url; return true; }});
        ScriptedMessages messages({mrOk});
        window->sbManual->click();
        SetOnlineHook({});
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("オンラインマニュアル用のモジュール[%1]%2").arg(
                                        module, damaged ? QStringLiteral("を読み込めません。") : QStringLiteral("が見つかりません。"))));
        EXPECT_EQ(messages.requests().front().type, mtError);
    }
}

// ---- the grid ----

// A month of the current year's file with employees in the grid: the window is open, the layouts of the
// settings file have the variable items entered (変動手当１・２ for every pay form, 変動控除１, その他１).
class MainGridWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Settings = TCommonSettings();
        Settings.AutoSelect = false;
        TIniFile ini(IniFilePath);
        for (int form = 1; form <= PayFormCount; ++form) {
            const QString section = QStringLiteral("KyuyoKeitai%1").arg(form);
            QString payments = DefaultUseString(TLayoutKind::Salary, igSikyu, form);
            payments[14] = QLatin1Char('1');
            payments[15] = QLatin1Char('1');
            QString deductions = DefaultUseString(TLayoutKind::Salary, igKoujo, form);
            deductions[14] = QLatin1Char('1');
            ini.WriteString(section, QStringLiteral("Sikyu"), payments);
            ini.WriteString(section, QStringLiteral("Koujo"), deductions);
            ini.WriteString(section, QStringLiteral("Sonota"), QStringLiteral("100"));
        }
    }
    void TearDown() override { Settings = TCommonSettings(); }

    // Opens month 5 with the employees put into memory by the test.
    std::unique_ptr<TfmMain> openMonth(const std::function<void()>& employees, int period = 5) {
        const TCommonSettings chosen = Settings;  // the test's settings, in place of those the start read
        auto window = openWindow();
        Settings = chosen;
        loadPeriod(period);
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
        employees();
        window->ApplyPeriodSelection();
        window->Timer2Timer();
        return window;
    }

    static TEmployeeRecord& hire(int slot, const char* name, int payType, int status = 1) {
        TEmployeeRecord& employee = Employees[slot];
        std::memset(&employee, 0, sizeof employee);
        employee.Id.setText(QStringLiteral("2605%1").arg(slot, 2, 10, QLatin1Char('0')));
        employee.Name.setText(QString::fromUtf8(name));
        employee.PayType = static_cast<uint8_t>(payType);
        employee.Status = static_cast<uint8_t>(status);
        employee.EmploymentInsured = true;
        return employee;
    }

    // The grid row of an item below row after, 0 when it has none.
    static int rowOf(const TfmMain& window, const char* label, int after = 0) {
        for (int row = after + 1; row < window.StrGrid->RowCount(); ++row) {
            if (window.StrGrid->Cells(0, row) == QString::fromUtf8(label)) return row;
        }
        return 0;
    }

    // The field of the detail entry form in the visible row with the label.
    static QLineEdit* detailEdit(const TfmDataEdit& form, const char* label) {
        for (int i = 0; i < form.RowLabels.size(); ++i) {
            if (!form.RowLabels[i]->isHidden() && form.RowLabels[i]->text() == QString::fromUtf8(label)) {
                return form.RowEdits[i];
            }
        }
        ADD_FAILURE() << "no row " << label;
        return form.RowEdits.first();
    }

    // Types text into a cell (as the cell editor leaves it) and moves to another cell of the column.
    static void typeAndLeave(TfmMain& window, int col, int row, const QString& text, int nextRow) {
        window.StrGrid->SelectCell(col, row);
        window.StrGrid->SetCells(col, row, text);
        window.StrGrid->SelectCell(col, nextRow);
    }
};

TEST_F(MainGridWindowTest, OneColumnPerActiveEmployeeAndOneRowPerEnteredItem) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1);
        hire(2, "伊藤 誠", 1, 2);  // 休職
        hire(3, "高橋 美咲", 3);
        Attendance[1].Value[atWorkDays] = 20;
        Payments[3].Amount[psVariableAllowance1] = 1234567;
    });
    TStringGrid* grid = window->StrGrid;
    EXPECT_EQ(grid->ColCount(), 101);
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("山田 太郎"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("高橋 美咲"));  // the employee on leave has no column
    EXPECT_EQ(grid->Cells(3, 0), QString());
    EXPECT_EQ(grid->RowCount(), 1 + 13 + 2 + 1 + 1);
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("出勤日数"));
    EXPECT_EQ(grid->Cells(0, 17), QStringLiteral("その他１"));
    EXPECT_EQ(grid->Cells(1, rowOf(*window, "出勤日数")), QStringLiteral(" 20.00"));
    EXPECT_EQ(grid->Cells(2, rowOf(*window, "変動手当１")), QStringLiteral("1,234,567"));
    EXPECT_EQ(grid->Cells(3, 1), QString());

    // Lateness is not entered by hourly employees: not editable in their column, and drawn without text.
    const int lateness = rowOf(*window, "遅刻早退回数");
    EXPECT_TRUE(grid->item(lateness - 1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(lateness - 1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);  // no employee
    EXPECT_TRUE(window->imDataEdit->isEnabled());

    // The grid starts on the first cell.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(window->GridCol, 1);
    EXPECT_EQ(window->GridRow, 1);
}

TEST_F(MainGridWindowTest, DisabledCellsAreDrawnInTheDisabledColourWithoutText) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1);
        hire(2, "高橋 美咲", 3);
        Attendance[2].Value[atLatenessCount] = 8;
    });
    const int lateness = rowOf(*window, "遅刻早退回数");
    const QRect rect(0, 0, 100, 24);
    QImage image(rect.size(), QImage::Format_RGB32);
    auto draw = [&](int col, int row) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(window->StrGrid->font());
        window->StrGridDrawCell(painter, col, row, rect, false);
    };
    draw(2, lateness);
    EXPECT_EQ(image.pixelColor(50, 12), DisabledItemColor);
    EXPECT_EQ(image.pixelColor(90, 12), DisabledItemColor);
    QSet<QRgb> colours;
    for (int x = 0; x < rect.width(); ++x) colours.insert(image.pixel(x, 12));
    EXPECT_EQ(colours.size(), 1);  // no text

    draw(1, lateness);
    EXPECT_EQ(image.pixelColor(3, 12), window->StrGrid->palette().color(QPalette::Base));
    colours.clear();
    for (int x = 0; x < rect.width(); ++x) colours.insert(image.pixel(x, 12));
    EXPECT_GT(colours.size(), 1);  // its text
}

TEST_F(MainGridWindowTest, TypedCellsAreCheckedAndReformattedWhenLeft) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    Settings.TimeStyle = 0;
    const int money = rowOf(*window, "変動手当１");
    const int hours = rowOf(*window, "実働時間");
    const int days = rowOf(*window, "出勤日数");
    TStringGrid* grid = window->StrGrid;
    ScriptedMessages none;
    typeAndLeave(*window, 1, hours, QStringLiteral("1:30"), days);
    EXPECT_EQ(grid->Cells(1, hours), QStringLiteral("  1.50"));
    typeAndLeave(*window, 1, days, QStringLiteral("3.5"), hours);
    EXPECT_EQ(grid->Cells(1, days), QStringLiteral("  3.50"));
    typeAndLeave(*window, 1, money, QStringLiteral("250000"), days);
    EXPECT_EQ(grid->Cells(1, money), QStringLiteral("250,000"));
}

// An hours row renamed in the settings file (普通残業時間 as 早出) is shown, typed and kept in hours and minutes.
TEST_F(MainGridWindowTest, AnHoursRowRenamedInTheSettingsFileStaysAnHoursRow) {
    auto window = openMonth([] {
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("inFutZan"), QStringLiteral("早出"));
        LoadCommonSettings(TIniFile(IniFilePath), Settings);
        Settings.AutoSelect = false;
        Settings.TimeStyle = 1;
        hire(1, "山田 太郎", 1);
        Attendance[1].Value[atNormalOvertime] = 1.5;
    });
    const int early = rowOf(*window, "早出");
    const int days = rowOf(*window, "出勤日数");
    ASSERT_NE(early, 0);
    TStringGrid* grid = window->StrGrid;
    EXPECT_EQ(grid->Cells(1, early), QStringLiteral("  1:30"));

    ScriptedMessages none;
    grid->SelectCell(1, early);
    EXPECT_FALSE(window->StrGridKeyPress(QLatin1Char(':')));  // left to the cell editor
    grid->SelectCell(1, days);
    EXPECT_EQ(grid->Cells(1, early), QStringLiteral("  1:30"));
    typeAndLeave(*window, 1, early, QStringLiteral("2:15"), days);
    EXPECT_EQ(grid->Cells(1, early), QStringLiteral("  2:15"));
}

TEST_F(MainGridWindowTest, TypingIntoTheCellEditorAndEnter) {
    Settings.TimeStyle = 0;
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    Settings.AutoSelect = true;
    window->show();
    const int hours = rowOf(*window, "実働時間");
    TStringGrid* grid = window->StrGrid;
    grid->SelectCell(1, hours);
    QLineEdit* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);  // with AutoSelect the editor opens on the cell, its text selected
    EXPECT_EQ(editor->selectedText(), grid->Cells(1, hours));

    auto type = [](QWidget* target, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    };
    type(editor, Qt::Key_1, QStringLiteral("1"));
    type(editor, Qt::Key_A, QStringLiteral("a"));  // refused
    type(editor, Qt::Key_Colon, QStringLiteral(":"));
    type(editor, Qt::Key_3, QStringLiteral("3"));
    type(editor, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(editor->text(), QStringLiteral("1:30"));
    type(editor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Row(), hours + 1);
    EXPECT_EQ(grid->Cells(1, hours), QStringLiteral("  1.50"));

    // The arrow keys leave the cell as well.
    ASSERT_NE(grid->Editor(), nullptr);
    grid->Editor()->setText(QStringLiteral("2:15"));
    type(grid->Editor(), Qt::Key_Up, QString());
    EXPECT_EQ(grid->Row(), hours);
    EXPECT_EQ(grid->Cells(1, hours + 1), QStringLiteral("  2.25"));

    // A money row takes no ":".
    const int money = rowOf(*window, "変動手当１");
    grid->SelectCell(1, money);
    ASSERT_NE(grid->Editor(), nullptr);
    grid->Editor()->clear();
    type(grid->Editor(), Qt::Key_Colon, QStringLiteral(":"));
    type(grid->Editor(), Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("5"));
}

// A typing mistake costs nothing: whichever way the cell is left, the message is shown, the cell keeps the value
// it had and the selection stays on it for the correction; saving stops there as well.
TEST_F(MainGridWindowTest, AWrongEntryKeepsTheCellsValueAndTheSelection) {
    auto window = openMonth([] {
        Settings.AutoSelect = true;
        Settings.TimeStyle = 1;
        hire(1, "山田 太郎", 1);
        Attendance[1].Value[atWorkedHours] = 12.5;
        Payments[1].Amount[psVariableAllowance1] = 250000;
    });
    window->show();
    TStringGrid* grid = window->StrGrid;
    const int hours = rowOf(*window, "実働時間");
    const int money = rowOf(*window, "変動手当１");
    const int days = rowOf(*window, "出勤日数");
    const QString tooManyMinutes = QStringLiteral("分の入力が59を超えています。");
    const QString tooLarge = QStringLiteral("入力した数値が上限を超えました。");
    struct Case {
        const char* how;
        int row;
        const char* typed;
        const QString& message;
        const char* kept;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", hours, "7:75", tooManyMinutes, " 12:30", [&] { sendKey(grid->Editor(), Qt::Key_Return, "\r"); }},
        {"an arrow key", hours, "7:75", tooManyMinutes, " 12:30", [&] { sendKey(grid->Editor(), Qt::Key_Down, {}); }},
        {"a click on another cell", money, "12345678", tooLarge, "250,000",
         [&] { clickAt(grid->viewport(), grid->visualRect(grid->model()->index(days - 1, 0)).center()); }},
        {"the save", money, "12345678", tooLarge, "250,000", [&] { EXPECT_FALSE(window->sbFileSaveClick(nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        grid->SelectCell(1, c.row);
        ASSERT_NE(grid->Editor(), nullptr);
        grid->Editor()->setText(QString::fromUtf8(c.typed));
        ScriptedMessages refused({mrOk});
        c.leave();
        EXPECT_EQ(refused.texts(), QStringList(c.message));
        EXPECT_EQ(grid->Cells(1, c.row), QString::fromUtf8(c.kept));
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(window->GridRow, c.row);
        EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(c.row - 1, 0)));
        EXPECT_FALSE(grid->selectionModel()->isSelected(grid->model()->index(days - 1, 0)));
        ASSERT_NE(grid->Editor(), nullptr);  // open again for the correction
    }
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 12.5);

    // Corrected, the entry is taken and the cursor moves on.
    ScriptedMessages none;
    grid->SelectCell(1, hours);
    grid->Editor()->setText(QStringLiteral("7:45"));
    sendKey(grid->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(1, hours), QStringLiteral("  7:45"));
    EXPECT_NE(grid->Row(), hours);
}

// Clicking into the cell just selected and typing replaces its text, as entering any entry field does; typing
// and leaving cells goes by the rules of Qt's item views (no complaint on the error output).
TEST_F(MainGridWindowTest, ClickingTheSelectedCellAndTypingReplacesItsText) {
    Settings.TimeStyle = 0;
    auto window = openMonth([] {
        Settings.AutoSelect = true;
        hire(1, "山田 太郎", 1);
        Attendance[1].Value[atAbsenceDays] = 20;
    });
    window->show();
    TStringGrid* grid = window->StrGrid;
    const int absence = rowOf(*window, "欠勤日数");
    QtWarnings warnings;
    ScriptedMessages none;
    grid->SelectCell(1, absence);
    QLineEdit* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    clickAt(editor, QPoint(3, editor->height() / 2));  // left of the padded figure
    sendKey(editor, Qt::Key_Minus, QStringLiteral("-"));
    sendKey(editor, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(editor->text(), QStringLiteral("-5"));
    clickAt(editor, QPoint(3, editor->height() / 2));  // a second click places the caret
    sendKey(editor, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(editor->text(), QStringLiteral("1-5"));
    editor->setText(QStringLiteral("-5"));
    sendKey(editor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(1, absence), QStringLiteral(" -5.00"));
    sendKey(grid->Editor(), Qt::Key_Up, {});
    sendKey(grid->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(warnings.texts(), QStringList());
}

// Full-width digits count as digits in the cells, typed on the grid or in the cell editor; a paste and the input
// method's text pass the same check as typing.
TEST_F(MainGridWindowTest, CellsTakeFullWidthDigitsAndCheckPastes) {
    Settings.TimeStyle = 1;
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    window->show();
    TStringGrid* grid = window->StrGrid;
    const int money = rowOf(*window, "変動手当１");
    const int hours = rowOf(*window, "実働時間");
    ScriptedMessages none;

    grid->SelectCell(1, money);
    ASSERT_EQ(grid->Editor(), nullptr);  // without AutoSelect the first key opens the editor
    sendKey(grid, Qt::Key_unknown, QStringLiteral("１"));
    ASSERT_NE(grid->Editor(), nullptr);
    for (const char* typed : {"２", "ｘ", "０"}) sendKey(grid->Editor(), Qt::Key_unknown, QString::fromUtf8(typed));
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("120"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3,4.5:6円"));
    sendKey(grid->Editor(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("1203456"));
    sendKey(grid->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(1, money), QStringLiteral("1,203,456"));

    grid->SelectCell(1, hours);
    grid->ShowEditor();
    ASSERT_NE(grid->Editor(), nullptr);
    sendKey(grid->Editor(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);  // an hours row takes ":" and "."
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("34.5:6"));
    grid->Editor()->clear();
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("７：３０じかん"));
    QCoreApplication::sendEvent(grid->Editor(), &committed);
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("7:30"));
    sendKey(grid->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(1, hours), QStringLiteral("  7:30"));
}

TEST_F(MainGridWindowTest, EnterOnTheLastEditableRowWrapsToTheFirst) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1);
        hire(2, "高橋 美咲", 3);
    });
    TStringGrid* grid = window->StrGrid;
    const int last = grid->RowCount() - 1;
    grid->SelectCell(1, last);
    EXPECT_TRUE(window->StrGridKeyPress(QLatin1Char('\r')));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(window->GridRow, 1);

    // In the hourly column Enter passes over the lateness rows.
    grid->SelectCell(2, rowOf(*window, "休日深夜残業"));
    window->StrGridKeyPress(QLatin1Char('\r'));
    EXPECT_EQ(grid->Row(), rowOf(*window, "有休残日数"));

    // The key as the grid receives it.
    grid->SelectCell(1, last);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(MainGridWindowTest, RemainingPaidLeaveFollowsThePreviousMonth) {
    // April holds employee 1 with 10 days left; employee 2 joined in May.
    auto window = openMonth([] { hire(1, "山田 太郎", 1); }, 4);
    Attendance[1].Value[atPaidLeaveLeft] = 10;
    window->SavePeriodData(CurrentSel.Path);

    loadPeriod(5);
    hire(1, "山田 太郎", 1);
    hire(2, "佐藤 花子", 2);
    Attendance[1].Value[atPaidLeaveLeft] = 10;
    Attendance[2].Value[atPaidLeaveLeft] = 5;
    window->ApplyPeriodSelection();
    window->Timer2Timer();
    const int taken = rowOf(*window, "有休日数");
    const int left = rowOf(*window, "有休残日数");
    const int days = rowOf(*window, "出勤日数");
    ScriptedMessages none;
    typeAndLeave(*window, 1, taken, QStringLiteral("1"), days);
    EXPECT_EQ(window->StrGrid->Cells(1, left), QStringLiteral("  9.00"));
    typeAndLeave(*window, 1, taken, QStringLiteral("2.5"), days);
    EXPECT_EQ(window->StrGrid->Cells(1, left), QStringLiteral("  7.50"));

    typeAndLeave(*window, 2, taken, QStringLiteral("1"), days);  // not in April: nothing to go by
    EXPECT_EQ(window->StrGrid->Cells(2, left), QStringLiteral("  5.00"));
}

TEST_F(MainGridWindowTest, CommitCopiesTheGridIntoTheRecordsAndRecalculates) {
    auto window = openMonth([] {
        TEmployeeRecord& yamada = hire(1, "山田 太郎", 1);
        yamada.BasicPay = 300000;
        hire(2, "伊藤 誠", 1, 2);
        Payments[2].Amount[psBasicPay] = 99;  // an employee on leave is paid nothing
    });
    ScriptedMessages none;
    typeAndLeave(*window, 1, rowOf(*window, "出勤日数"), QStringLiteral("18"), 1);
    window->StrGrid->SelectCell(1, rowOf(*window, "変動手当１"));
    window->StrGrid->SetCells(1, rowOf(*window, "変動手当１"), QStringLiteral("5000"));  // still being edited
    ASSERT_TRUE(window->CommitGridAndRecalc());
    EXPECT_EQ(window->StrGrid->Cells(1, rowOf(*window, "変動手当１")), QStringLiteral("  5,000"));
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 18);
    EXPECT_EQ(Payments[1].Amount[psVariableAllowance1], 5000);
    EXPECT_EQ(Payments[1].Amount[psTotal], 305000);
    EXPECT_EQ(Payments[2].Amount[psBasicPay], 0);

    // Saving writes what the grid holds.
    ASSERT_TRUE(window->sbFileSaveClick(nullptr));
    loadPeriod(5);
    EXPECT_EQ(Payments[1].Amount[psVariableAllowance1], 5000);
}

// The button 給与台帳/月別一覧 of the set-up panel closes the panel and opens the item selection of the ledger
// and the list; a cancelled choice leaves the settings file alone, OK writes it.
TEST_F(MainGridWindowTest, LedgerAndListButtonOpensTheItemSelection) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    window->show();
    HoldWindow(fmPrnItem, new TfmPrnItem(window.get()));
    const auto daichoAdd = [] {
        return TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("DaichoAdd"), QStringLiteral("none"));
    };

    // What was typed reaches the records before the window opens, and the grid goes back to its first cell.
    const int allowance = rowOf(*window, "変動手当１");
    ASSERT_GT(allowance, 1);
    ScriptedMessages none;
    typeAndLeave(*window, 1, allowance, QStringLiteral("5000"), allowance + 1);
    QString caption;
    int typedAmount = 0;
    WhenModal<TfmPrnItem>([&caption, &typedAmount](TfmPrnItem* items) {
        caption = items->windowTitle();
        typedAmount = Payments[1].Amount[psVariableAllowance1];
        items->cbAddItem[0]->setChecked(true);
        items->bbCancel->click();
    });
    clickImage(window->imSetup);
    window->sbDaicho->click();
    EXPECT_EQ(caption, QStringLiteral("給与台帳/月別一覧の印刷項目"));
    EXPECT_EQ(typedAmount, 5000);
    EXPECT_EQ(window->StrGrid->Row(), 1);
    EXPECT_EQ(window->StrGrid->Col(), 1);
    EXPECT_FALSE(window->pnSetup->isVisible());
    EXPECT_EQ(daichoAdd(), QStringLiteral("none"));

    bool uncheckedAgain = false;
    WhenModal<TfmPrnItem>([&uncheckedAgain](TfmPrnItem* items) {
        uncheckedAgain = !items->cbAddItem[0]->isChecked();
        items->cbAddItem[0]->setChecked(true);
        items->cbDelItem[0]->setChecked(true);
        items->bbOk->click();
    });
    window->sbDaicho->click();
    EXPECT_TRUE(uncheckedAgain);
    EXPECT_EQ(daichoAdd(), QStringLiteral("100000000000000"));
    fmPrnItem = nullptr;  // goes with the window
}

// The settings let a variable deduction take the name of a variable allowance: the grid shows the name in
// both groups, and each row keeps its own amount.
TEST_F(MainGridWindowTest, RowsOfOneLabelInTwoGroupsKeepTheirOwnAmounts) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1).BasicPay = 300000;
        Settings.ItemLabels[36] = QStringLiteral("変動手当１");  // 変動控除１
    });
    const int allowance = rowOf(*window, "変動手当１");
    const int deduction = rowOf(*window, "変動手当１", allowance);
    ASSERT_GT(allowance, 0);
    ASSERT_GT(deduction, allowance);
    ScriptedMessages none;
    typeAndLeave(*window, 1, allowance, QStringLiteral("5000"), deduction);
    typeAndLeave(*window, 1, deduction, QStringLiteral("2000"), allowance);
    ASSERT_TRUE(window->sbFileSaveClick(nullptr));

    auto expectBoth = [&] {
        EXPECT_EQ(Payments[1].Amount[psVariableAllowance1], 5000);
        EXPECT_EQ(Deductions[1].Amount[dsVariableDeduction1], 2000);
        EXPECT_EQ(Payments[1].Amount[psTotal], 305000);
        EXPECT_EQ(Deductions[1].Amount[dsTotal] - Deductions[1].Amount[dsSocialTotal] -
                      Deductions[1].Amount[dsIncomeTax] - Deductions[1].Amount[dsResidentTax],
                  2000);
    };
    expectBoth();
    // Read back, the grid shows each amount in its own row.
    loadPeriod(5);
    expectBoth();
    window->ApplyPeriodSelection();
    EXPECT_EQ(window->StrGrid->Cells(1, allowance), QStringLiteral("  5,000"));
    EXPECT_EQ(window->StrGrid->Cells(1, deduction), QStringLiteral("  2,000"));
}

TEST_F(MainGridWindowTest, BonusPeriodShowsTheBonusLayout) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); Payments[1].Amount[psBasicPay] = 450000; }, 13);
    EXPECT_EQ(window->StrGrid->RowCount(), 3);
    EXPECT_EQ(window->StrGrid->Cells(0, 1), QStringLiteral("賞与"));
    EXPECT_EQ(window->StrGrid->Cells(0, 2), QStringLiteral("役員報酬"));
    EXPECT_EQ(window->StrGrid->Cells(1, 1), QStringLiteral("450,000"));
    EXPECT_EQ(KintaiLayout[1][1], QStringLiteral("F"));

    // Back in a month the salary layout is live again.
    loadPeriod(6);
    window->ApplyPeriodSelection();
    EXPECT_EQ(KintaiLayout[1][1], QStringLiteral("V出勤日数"));
    EXPECT_EQ(window->StrGrid->Cells(0, 1), QStringLiteral("出勤日数"));
}

TEST_F(MainGridWindowTest, BonusEntriesAreStoredAndAnUndeterminedTaxCanBeEnteredByHand) {
    // No salary was paid in the month before the bonus, so its income tax is not computed.
    auto window = openMonth([] { hire(1, "山田 太郎", 1); }, 13);
    window->StrGrid->SetCells(1, 1, QStringLiteral("450,000"));
    {
        ScriptedMessages messages({mrYes, mrOk});
        EXPECT_TRUE(window->CommitGridAndRecalc());
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("下記の何れかの例外に該当する為、所得税が自動計算されません。")));
        EXPECT_TRUE(messages.texts()[0].endsWith(QStringLiteral("該当する社員の所得税を手入力モードに変更しますか？")));
        EXPECT_EQ(messages.texts()[1], QStringLiteral("該当社員の所得税計算を手入力モードに変更しました。\r"
                                                      "詳細入力画面にて該当社員の確認と入力を行って下さい。"));
    }
    EXPECT_EQ(Payments[1].Amount[psBasicPay], 450000);
    EXPECT_EQ(Payments[1].Amount[psTotal], 450000);
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 0);
    EXPECT_TRUE(Deductions[1].Manual[dsIncomeTax + 1]);

    // Entered by hand now: nothing more to ask.
    ScriptedMessages none;
    EXPECT_TRUE(window->CommitGridAndRecalc());
}

// A month whose pay lies beyond the shipped tables: the clerk is told who and may switch the tax to hand entry.
TEST_F(MainGridWindowTest, MonthlyTaxBeyondTheShippedTablesIsOfferedForHandEntry) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1).BasicPay = 2500000;
        Employees[1].Code.setText(QStringLiteral("001"));
        hire(2, "佐藤 花子", 1).BasicPay = 300000;
        Employees[2].Code.setText(QStringLiteral("002"));
    });
    {
        ScriptedMessages none;
        EXPECT_TRUE(window->CommitGridAndRecalc());
    }
    EXPECT_GT(Deductions[1].Amount[dsIncomeTax], 700000);

    const TMonthlyTaxBands shipped = SalaryTaxBands;
    SalaryTaxBands = TMonthlyTaxBands{};  // as when the file of the further bands is not there
    const QString question = QStringLiteral(
        "ファイル[税額表(給与・高額).dat]が無い為、｢社保控除後計｣の金額が[税額表(給与).dat]の範囲を超える下記の社員の"
        "所得税が自動計算されません。\r"
        "ユーザーによる所得税の計算と入力が必要です。\r"
        "　001　山田 太郎\r"
        "\r該当する社員の所得税を手入力モードに変更しますか？");
    {
        ScriptedMessages messages({mrNo});
        EXPECT_TRUE(window->CommitGridAndRecalc());
        EXPECT_EQ(messages.texts(), QStringList(question));
        EXPECT_EQ(messages.requests().front().type, mtWarning);
    }
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 0) << "no made-up figure";
    EXPECT_FALSE(Deductions[1].Manual[dsIncomeTax + 1]);
    EXPECT_GT(Deductions[2].Amount[dsIncomeTax], 0);

    // Declined for this pay: opening his detail entry, leaving it with 戻る and saving ask no more.
    HoldWindow(fmDataEdit, new TfmDataEdit(window.get()));
    {
        ScriptedMessages none;
        bool shown = false;
        WhenModal<TfmDataEdit>([&shown](TfmDataEdit* form) {
            shown = form->EditSlot == 1;
            form->btFormCloseClick();
        });
        window->GridCol = 1;
        window->sbDataEditClick(nullptr);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(window->sbFileSaveClick(nullptr));
    }

    // Another pay is asked about again.
    const int allowance = rowOf(*window, "変動手当１");
    typeAndLeave(*window, 1, allowance, QStringLiteral("10000"), allowance + 1);
    {
        ScriptedMessages messages({mrYes, mrOk});
        EXPECT_TRUE(window->CommitGridAndRecalc());
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_EQ(messages.texts()[0], question);
        EXPECT_EQ(messages.texts()[1], QStringLiteral("該当社員の所得税計算を手入力モードに変更しました。\r"
                                                      "詳細入力画面にて該当社員の確認と入力を行って下さい。"));
    }
    EXPECT_TRUE(Deductions[1].Manual[dsIncomeTax + 1]);
    EXPECT_FALSE(Deductions[2].Manual[dsIncomeTax + 1]);
    {
        ScriptedMessages none;  // entered by hand now: nothing more to ask
        EXPECT_TRUE(window->CommitGridAndRecalc());
    }
    SalaryTaxBands = shipped;
}

// With the further bands missing, a register of 70 employees with a high pay asks in a box whose buttons stay
// on the screen.
TEST_F(MainGridWindowTest, TheQuestionOnTaxBeyondTheTablesStaysOnTheScreenForMany) {
    auto window = openMonth([] {
        for (int slot = 1; slot <= 70; ++slot) hire(slot, "高橋 美咲", 1).BasicPay = 2500000;
    });
    const TMonthlyTaxBands shipped = SalaryTaxBands;
    SalaryTaxBands = TMonthlyTaxBands{};
    QRect box;
    QRect screen;
    WhenModal<QMessageBox>([&](QMessageBox* question) {
        box = question->frameGeometry();
        screen = question->screen()->availableGeometry();
        question->button(QMessageBox::No)->click();
    });
    EXPECT_TRUE(window->CommitGridAndRecalc());
    SalaryTaxBands = shipped;
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(screen.contains(box)) << box.height() << " px high on " << screen.height();
}

TEST_F(MainGridWindowTest, FiveEmployeesEnteredInTheGridSurviveARestartWithTheirHandComputedPay) {
    five_employees::PrepareMonth();
    {
        TIniFile ini(IniFilePath);
        ASSERT_TRUE(StoreItemLayout(ini, TLayoutKind::Salary));
    }
    auto window = openMonth([] {
        five_employees::PrepareMonth();
        five_employees::HireEmployees();
    });
    TStringGrid* grid = window->StrGrid;
    ASSERT_EQ(grid->Cells(five_employees::ActiveCount, 0), QStringLiteral("月給 五郎"));
    ASSERT_EQ(grid->Cells(five_employees::ActiveCount + 1, 0), QString());  // the employee on leave has no column

    for (const five_employees::TTypedCell& cell : five_employees::TypedCells()) {
        const int row = rowOf(*window, cell.Label.toUtf8().constData());
        ASSERT_GT(row, 0) << cell.Label.toStdString();
        if (!(grid->item(row - 1, cell.Slot - 1)->flags() & Qt::ItemIsEditable)) continue;  // not his to enter
        typeAndLeave(*window, cell.Slot, row, cell.Text, row == 1 ? 2 : 1);
    }
    ASSERT_TRUE(window->sbFileSaveClick(nullptr));

    auto expectHandComputed = [] {
        ExpectFiveEmployeesPay();
        EXPECT_EQ(Attendance[3].Value[atWorkedHours], 150.5);
    };
    expectHandComputed();
    const auto attendance = Attendance;
    const auto payments = Payments;
    const auto deductions = Deductions;

    // The program ends and starts again; the user opens May.
    window.reset();
    ClearPeriodRecords();
    CurrentSel = TCurrentSelection();
    const TCommonSettings chosen = Settings;  // the test's settings, in place of those the start read
    window = createWindow(false);
    Settings = chosen;
    {
        ScriptedMessages none;
        ConfirmPeriodSelectionWhenShown(QStringLiteral("21"), QStringLiteral("168:00"), 5);
        window->FormActivate();
    }
    ASSERT_EQ(CurrentSel.Period, 5);
    EXPECT_EQ(window->StrGrid->Cells(1, rowOf(*window, "普通残業時間")), QStringLiteral(" 12:30"));
    ASSERT_TRUE(window->CommitGridAndRecalc());
    EXPECT_EQ(std::memcmp(&Attendance, &attendance, sizeof attendance), 0);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
    expectHandComputed();
}

// An other item may bear the name of an attendance item: its row is no attendance row and keeps its amount.
TEST_F(MainGridWindowTest, AnOtherItemNamedLikeThePaidLeaveKeepsItsAmount) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); }, 4);
    Attendance[1].Value[atPaidLeaveLeft] = 10;
    window->SavePeriodData(CurrentSel.Path);

    loadPeriod(5);
    hire(1, "山田 太郎", 1);
    Settings.ItemLabels[39] = QStringLiteral("有休残日数");  // その他１
    window->ApplyPeriodSelection();
    window->Timer2Timer();
    const int taken = rowOf(*window, "有休日数");
    const int left = rowOf(*window, "有休残日数");
    const int other = rowOf(*window, "有休残日数", left);
    ASSERT_GT(other, left);
    ScriptedMessages none;
    typeAndLeave(*window, 1, other, QStringLiteral("1500"), taken);
    typeAndLeave(*window, 1, taken, QStringLiteral("1"), other);
    EXPECT_EQ(window->StrGrid->Cells(1, left), QStringLiteral("  9.00"));
    EXPECT_EQ(window->StrGrid->Cells(1, other), QStringLiteral("  1,500"));
    ASSERT_TRUE(window->CommitGridAndRecalc());
    EXPECT_EQ(Payments[1].Amount[psOther1], 1500);
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 9);
}

TEST_F(MainGridWindowTest, SwitchingPeriodsLeavesTheNewPeriodsRemainingPaidLeaveAlone) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); Attendance[1].Value[atPaidLeaveLeft] = 10; }, 3);
    saveAsTheyAre(*window);
    loadPeriod(4);  // April, saved with a new grant of 20 days entered by hand
    hire(1, "山田 太郎", 1);
    Attendance[1].Value[atPaidLeaveLeft] = 20;
    saveAsTheyAre(*window);

    loadPeriod(3);
    window->ApplyPeriodSelection();
    window->Timer2Timer();
    window->StrGrid->SelectCell(1, rowOf(*window, "有休日数"));  // the cursor rests on March's 有休日数
    loadPeriod(4);
    window->ApplyPeriodSelection();
    window->Timer2Timer();

    ScriptedMessages none;
    ASSERT_TRUE(window->CommitGridAndRecalc());
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 20);
}

TEST_F(MainGridWindowTest, ClosingWhenTheGridCannotBeCommittedKeepsTheWindowOpen) {
    auto window = openMonth([] {
        TEmployeeRecord& e = hire(1, "山田 太郎", 1);
        e.BasicPay = 2000000000;
        e.PositionAllowance = 200000000;  // 支給合計 leaves the range of the amounts
    });
    ClosedCounter closed(window.get());
    ScriptedMessages error({mrOk});
    window->close();
    EXPECT_EQ(closed.count, 0);
    ASSERT_EQ(error.texts().size(), 1);  // the error only: neither the save nor the quit question
    EXPECT_EQ(error.requests()[0].type, mtError);
}

TEST_F(MainGridWindowTest, LayoutWindowRebuildsTheGridAfterOk) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    HoldWindow(fmPrnFormK, new TfmPrnFormK(window.get()));
    const int rowsBefore = window->StrGrid->RowCount();

    // Cancel: the grid stays.
    QTimer::singleShot(0, [] { fmPrnFormK->reject(); });
    window->sbPrnFormClick(window->sbPrnFormK);
    EXPECT_EQ(window->StrGrid->RowCount(), rowsBefore);

    // OK after making 変動手当３ entered for monthly employees.
    QTimer::singleShot(0, [] {
        fmPrnFormK->sgSelectCell(igSikyu, 1, 16);
        fmPrnFormK->bbOkClick();
    });
    window->sbPrnFormClick(window->sbPrnFormK);
    EXPECT_EQ(window->StrGrid->RowCount(), rowsBefore + 1);
    EXPECT_NE(rowOf(*window, "変動手当３"), 0);
    EXPECT_EQ(window->StrGrid->Row(), 1);
    delete fmPrnFormK;
    fmPrnFormK = nullptr;
}

TEST_F(MainGridWindowTest, HeaderOfAnEmployeeOpensHisDetailEntry) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1);
        hire(2, "高橋 美咲", 3);
    });
    QHeaderView* header = window->StrGrid->horizontalHeader();
    const int secondColumn = header->sectionViewportPosition(1) + 10;
    const int emptyColumn = header->sectionViewportPosition(2) + 10;

    window->StrGridMouseMove(secondColumn);
    EXPECT_EQ(header->viewport()->cursor().shape(), Qt::PointingHandCursor);
    window->StrGridMouseMove(emptyColumn);
    EXPECT_EQ(header->viewport()->cursor().shape(), Qt::ArrowCursor);

    // A wrong entry in the cell being edited is corrected first: the form does not open.
    HoldWindow(fmDataEdit, new TfmDataEdit(window.get()));
    const int allowance = rowOf(*window, "変動手当１");
    window->StrGrid->SelectCell(1, allowance);
    window->StrGrid->SetCells(1, allowance, QStringLiteral("12345678"));
    {
        ScriptedMessages limit({mrOk});
        window->StrGridMouseUp(secondColumn);
        EXPECT_EQ(limit.texts(), QStringList(QStringLiteral("入力した数値が上限を超えました。")));
    }
    EXPECT_EQ(window->StrGrid->Cells(1, allowance), QStringLiteral("      0"));

    // The grid is committed and recalculated before the detail entry opens, the cell being edited first. The
    // form shows the employee of the column; the grid is built again from what the form stored.
    window->StrGrid->SetCells(1, allowance, QStringLiteral("1500"));
    int shownSlot = 0;
    QString caption;
    int committedBeforeShowing = -1;
    {
        ScriptedMessages none;
        WhenModal<TfmDataEdit>([&](TfmDataEdit* form) {
            shownSlot = form->EditSlot;
            caption = form->windowTitle();
            committedBeforeShowing = Payments[1].Amount[psVariableAllowance1];
            QLineEdit* edit = detailEdit(*form, "変動手当１");
            form->InputItemEnter(edit);
            edit->setText(QStringLiteral("7000"));
            form->InputItemExit(edit);
            form->btFormCloseClick();
        });
        window->StrGridMouseUp(secondColumn);
    }
    EXPECT_EQ(shownSlot, 2);
    EXPECT_EQ(caption, QStringLiteral("詳細入力画面 【高橋 美咲】"));
    EXPECT_EQ(committedBeforeShowing, 1500);
    EXPECT_EQ(window->StrGrid->Cells(1, allowance), QStringLiteral("  1,500"));
    EXPECT_EQ(window->StrGrid->Cells(2, allowance), QStringLiteral("  7,000"));
    EXPECT_EQ(Payments[2].Amount[psTotal], 7000);

    // Right of the last employee nothing happens: the cell being edited stays as typed.
    window->StrGrid->SetCells(1, allowance, QStringLiteral("12345678"));
    ScriptedMessages none;
    window->StrGridMouseUp(emptyColumn);
    EXPECT_EQ(window->StrGrid->Cells(1, allowance), QStringLiteral("12345678"));
}

// ---- the pop-up panels under real mouse and key events ----

// A click at a point of the window, delivered as the window system delivers it: Qt finds the widget under the
// pointer.
void clickInWindow(QWidget* window, const QPoint& point) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void clickOn(QWidget* widget, QPoint point = QPoint()) {
    if (point.isNull()) point = widget->rect().center();
    clickInWindow(widget->window(), widget->mapTo(widget->window(), point));
}

void pressEscape(QWidget* window) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
}

// Every drop-down of the tool bar closes on Esc and on a click anywhere outside it, and its image opens it
// again with one click.
TEST_F(MainGridWindowTest, APopupPanelClosesOnEscAndOnAClickOutsideIt) {
    auto window = openMonth([] {
        hire(1, "山田 太郎", 1);
        hire(2, "高橋 美咲", 3);
    });
    window->resize(1000, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget* grid = window->StrGrid->viewport();
    const int allowance = rowOf(*window, "変動手当１");
    const std::array<ToolBarPanel, 4> panels = toolBarPanels(*window);
    struct Closing {
        const char* name;
        std::function<void()> act;
    };
    const Closing closings[] = {
        {"Esc", [&] { pressEscape(window.get()); }},
        {"Esc in the cell editor", [&] {
             window->StrGrid->SelectCell(1, allowance);
             window->StrGrid->ShowEditor();
             ASSERT_NE(window->StrGrid->Editor(), nullptr);
             QTest::keyClick(window->StrGrid->Editor(), Qt::Key_Escape);
         }},
        {"a click in the grid", [&] { clickOn(grid, QPoint(grid->width() - 20, grid->height() - 20)); }},
        {"a click on the tool bar", [&] { clickOn(window->pnToolBar, QPoint(window->pnToolBar->width() - 10, 20)); }},
        {"a click on another panel's image", [&] {
             TImage* other = window->OpenPopupPanel() == window->pnSetup ? window->imPrint : window->imSetup;
             clickOn(other);
             clickOn(other);  // and closing that one again
         }},
    };
    for (const ToolBarPanel& p : panels) {
        for (const Closing& closing : closings) {
            SCOPED_TRACE(p.panel->objectName().toStdString() + ", " + closing.name);
            clickOn(p.image);
            ASSERT_TRUE(p.panel->isVisible());
            EXPECT_EQ(window->OpenPopupPanel(), p.panel);
            closing.act();
            EXPECT_FALSE(p.panel->isVisible());
            EXPECT_EQ(p.image->Tag, 0);
            EXPECT_EQ(p.image->pixmap().toImage(), window->ImageList[p.bitmap].toImage());
            EXPECT_EQ(window->OpenPopupPanel(), nullptr);

            clickOn(p.image);  // one click opens it again
            EXPECT_TRUE(p.panel->isVisible());
            EXPECT_EQ(p.image->pixmap().toImage(), window->ImageList[p.bitmap + 1].toImage());
            clickOn(p.panel, QPoint(2, 2));  // a click on the panel's own frame leaves it open
            EXPECT_TRUE(p.panel->isVisible());
            clickOn(p.image);
            EXPECT_FALSE(p.panel->isVisible());
        }
    }

    // With no panel open, Esc is the grid's again: it cancels the cell being typed.
    window->StrGrid->SelectCell(1, allowance);
    window->StrGrid->ShowEditor();
    ASSERT_NE(window->StrGrid->Editor(), nullptr);
    window->StrGrid->Editor()->setText(QStringLiteral("777"));
    QTest::keyClick(window->StrGrid->Editor(), Qt::Key_Escape);
    EXPECT_NE(window->StrGrid->Cells(1, allowance), QStringLiteral("777"));
}

// Esc closes the drop-down of データ入力; the next click on the image opens it, and 個別入力 then opens the form of
// the employee whose cell is selected, not of the one whose name lies under the button.
TEST_F(MainGridWindowTest, DetailEntryFromTheDropDownAfterEscOpensTheSelectedEmployee) {
    auto window = openMonth([] {
        for (int slot = 1; slot <= 8; ++slot) hire(slot, "社員", 1);
        Employees[2].Name.setText(QStringLiteral("高橋 美咲"));
    });
    window->resize(1000, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    fmDataEdit = new TfmDataEdit(window.get());
    window->StrGrid->SelectCell(2, 1);

    clickOn(window->imDataEdit);
    const QPoint dataEditButton = window->sbDataEdit->mapTo(window.get(), window->sbDataEdit->rect().center());
    pressEscape(window.get());
    ASSERT_FALSE(window->pnDataEdit->isVisible());
    clickOn(window->imDataEdit);
    ASSERT_TRUE(window->pnDataEdit->isVisible());

    int shownSlot = 0;
    ScriptedMessages none;
    WhenModal<TfmDataEdit>([&](TfmDataEdit* form) {
        shownSlot = form->EditSlot;
        form->btFormCloseClick();
    });
    clickInWindow(window.get(), dataEditButton);
    ASSERT_TRUE(WaitUntil([&] { return shownSlot != 0; }));
    EXPECT_EQ(shownSlot, 2);
    EXPECT_FALSE(window->pnDataEdit->isVisible());
}

// The detail entry is where a computed item is typed over: a health premium entered by hand there is saved
// with its flag, counts in the net pay, and is still there after the program starts again.
TEST_F(MainGridWindowTest, APremiumTypedInTheDetailEntrySurvivesARestart) {
    auto window = openMonth([] {
        TEmployeeRecord& yamada = hire(1, "山田 太郎", 1);
        yamada.BasicPay = 300000;
        yamada.HealthInsured = true;
        yamada.HealthPremium = 14000;
        yamada.PensionInsured = true;
        yamada.PensionPremium = 27450;
        yamada.ResidentTax = 12000;
        hire(2, "高橋 美咲", 3).BasicPay = 1100;
    });
    HoldWindow(fmDataEdit, new TfmDataEdit(window.get()));
    ScriptedMessages none;
    typeAndLeave(*window, 1, rowOf(*window, "出勤日数"), QStringLiteral("19"), 1);
    typeAndLeave(*window, 1, rowOf(*window, "変動手当１"), QStringLiteral("8000"), 1);

    // What the form shows of the entered items, and its net pay, each time it closes.
    struct Shown {
        QString days, allowance, premium, netPay;
        bool premiumInRed = false;
    };
    auto showAndClose = [](Shown& shown, const std::function<void(TfmDataEdit*)>& entry) {
        WhenModal<TfmDataEdit>([&shown, entry](TfmDataEdit* form) {
            entry(form);
            form->btFormCloseClick();  // a figure typed and not yet left: the close formats it and stays
            shown.days = detailEdit(*form, "出勤日数")->text().trimmed();
            shown.allowance = detailEdit(*form, "変動手当１")->text().trimmed();
            shown.premium = detailEdit(*form, "健康保険料")->text().trimmed();
            shown.premiumInRed = detailEdit(*form, "健康保険料")->palette().color(QPalette::Text) == QColor(255, 0, 0);
            shown.netPay = form->pnSikyugaku->text().trimmed();
            if (form->isVisible()) form->btFormCloseClick();
        });
    };
    Shown typed;
    showAndClose(typed, [](TfmDataEdit* form) {
        QLineEdit* premium = detailEdit(*form, "健康保険料");
        form->InputItemEnter(premium);
        form->sbManualClick();
        premium->setText(QStringLiteral("12345"));
    });
    window->GridCol = 1;
    window->sbDataEditClick(window->sbDataEdit);

    EXPECT_EQ(typed.premium, QStringLiteral("12,345"));
    EXPECT_TRUE(typed.premiumInRed);
    EXPECT_EQ(Deductions[1].Amount[dsHealth], 12345);
    EXPECT_TRUE(Deductions[1].Manual[dsHealth + 1]);
    // The grid shows what the form showed.
    EXPECT_EQ(window->StrGrid->Cells(1, rowOf(*window, "出勤日数")).trimmed(), typed.days);
    EXPECT_EQ(window->StrGrid->Cells(1, rowOf(*window, "変動手当１")).trimmed(), typed.allowance);
    EXPECT_EQ(typed.days, QStringLiteral("19.00"));
    EXPECT_EQ(typed.allowance, QStringLiteral("8,000"));
    // 308,000 paid; 12,345 + 27,450 + 12,000 and the tax on 268,205 deducted.
    const int deductions = Deductions[1].Amount[dsTotal];
    EXPECT_EQ(Payments[1].Amount[psTotal], 308000);
    EXPECT_EQ(Deductions[1].Amount[dsAfterSocial], 308000 - 12345 - 27450);
    EXPECT_EQ(deductions, 12345 + 27450 + 12000 + Deductions[1].Amount[dsIncomeTax]);
    EXPECT_EQ(typed.netPay, FormatAmount(0, 308000 - deductions));
    ASSERT_TRUE(window->sbFileSaveClick(nullptr));
    EXPECT_EQ(Deductions[1].Amount[dsHealth], 12345);

    // The program ends and starts again; the user opens May and the detail entry of the same employee.
    window.reset();
    ClearPeriodRecords();
    CurrentSel = TCurrentSelection();
    window = createWindow(false);
    ConfirmPeriodSelectionWhenShown(QStringLiteral("20"), QStringLiteral("160:00"), 5);
    window->FormActivate();
    ASSERT_EQ(CurrentSel.Period, 5);
    HoldWindow(fmDataEdit, new TfmDataEdit(window.get()));
    Shown reopened;
    showAndClose(reopened, [](TfmDataEdit*) {});
    window->GridCol = 1;
    window->sbDataEditClick(window->sbDataEdit);
    EXPECT_EQ(Deductions[1].Amount[dsHealth], 12345);
    EXPECT_TRUE(Deductions[1].Manual[dsHealth + 1]);
    EXPECT_EQ(Deductions[1].Amount[dsTotal], deductions);
    EXPECT_EQ(reopened.premium, typed.premium);
    EXPECT_TRUE(reopened.premiumInRed);
    EXPECT_EQ(reopened.netPay, typed.netPay);
    EXPECT_EQ(reopened.days, typed.days);
    EXPECT_EQ(reopened.allowance, typed.allowance);
}

TEST_F(MainGridWindowTest, TheKanjiKeysCloseTheInputMethodSoonAfter) {
    auto window = openMonth([] { hire(1, "山田 太郎", 1); });
    window->StrGridKeyUp(Qt::Key_5);
    EXPECT_FALSE(window->Timer1->isActive());
    window->StrGridKeyUp(Qt::Key_Zenkaku_Hankaku);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 100);
    window->Timer1Timer();
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->StrGrid->testAttribute(Qt::WA_InputMethodEnabled));
}

// A month of five employees as a clerk sees it: every name and figure fits its column. The picture goes to
// $TAVENOR_SCREENSHOT when that names a file (scripts/screenshot.sh --grid takes it under Xvfb).
TEST_F(MainGridWindowTest, PictureOfAMonthWithFiveEmployees) {
    SubstituteJapaneseFonts();
    Settings.TimeStyle = 1;
    auto window = openMonth([] {
        struct Person {
            const char* name;
            int payType;
            int status;
            double days, hours, overtime;
            int allowance;
        };
        const Person people[] = {
            {"山田 太郎", 1, 1, 20, 160, 12.5, 1250000},
            {"佐藤 花子", 1, 1, 19, 152, 3.25, 15000},
            {"伊藤 誠", 1, 2, 0, 0, 0, 0},  // on leave: no column
            {"鈴木 一郎", 2, 1, 21, 168, 0, 8000},
            {"高橋 美咲", 3, 1, 16, 96.75, 0, 0},
            {"田中 健太", 3, 1, 12, 72, 1.5, 2500},
        };
        int slot = 1;
        for (const Person& p : people) {
            hire(slot, p.name, p.payType, p.status);
            Attendance[slot].Value[atWorkDays] = p.days;
            Attendance[slot].Value[atWorkedHours] = p.hours;
            Attendance[slot].Value[atNormalOvertime] = p.overtime;
            Attendance[slot].Value[atPaidLeaveLeft] = 10;
            Payments[slot].Amount[psVariableAllowance1] = p.allowance;
            ++slot;
        }
        Deductions[1].Amount[dsVariableDeduction1] = 3000;
    });
    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window->show();
    QCoreApplication::processEvents();
    if (!offscreen) {  // a real display paints when the server says so
        QEventLoop painted;
        QTimer::singleShot(500, &painted, &QEventLoop::quit);
        painted.exec();
    }

    TStringGrid* grid = window->StrGrid;
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("田中 健太"));
    EXPECT_EQ(grid->Cells(6, 0), QString());
    const QFontMetrics metrics(grid->font());
    for (int col = 1; col <= 5; ++col) {
        EXPECT_GE(grid->columnWidth(col - 1), metrics.horizontalAdvance(QStringLiteral("9,999,999")) + 4);
        EXPECT_GE(grid->columnWidth(col - 1), metrics.horizontalAdvance(grid->Cells(col, 0)) + 4);
    }
    for (int row = 1; row < grid->RowCount(); ++row) {
        EXPECT_GE(grid->verticalHeader()->width(), metrics.horizontalAdvance(grid->Cells(0, row)) + 4);
    }

    if (const QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT"); !path.isEmpty()) {
        const QPixmap picture = offscreen ? window->grab() : window->screen()->grabWindow(0);
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
}

// ---- the pictures of the tool bar ----

TEST(ToolbarBitmaps, TheCaptionsAreInTheGridsFace) {
    SubstituteJapaneseFonts();
    const TStringGrid grid;
    EXPECT_EQ(QFontInfo(ToolbarCaptionFont()).family(), QFontInfo(grid.font()).family());
}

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
