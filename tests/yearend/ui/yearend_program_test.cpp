// The start of the year-end program: its own single-instance name beside a running payroll program, the
// refusals of the start, the choice of the yearly pay data file and the list of the loaded year.

#include "yearend/ui/program_start.h"

#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_lock.h"
#include "platform/ui/single_instance.h"
#include "print/ui/fm_pre_view.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/settings_folder.h"
#include "shared/core/system_log.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/fm_main.h"
#include "yearend/ui/fm_option.h"

#include "common/modal_windows.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "yearend/ui/form_support.h"
#include "yearend/year_fixture.h"

#include <QAction>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString Title = QStringLiteral("Pelmora･源泉徴収印刷");

// The opens of one file as the system reports them (inotify on its folder), whoever opens it.
class FileOpens {
public:
    explicit FileOpens(const QString& path) : name_(QFileInfo(path).fileName().toLocal8Bit()) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watch_ = inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).path()).constData(), IN_OPEN);
    }
    ~FileOpens() { close(fd_); }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The opens since the last count.
    int count() {
        int opens = 0;
        alignas(inotify_event) std::array<char, 4096> buffer;
        for (ssize_t length; (length = read(fd_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (event->len > 0 && name_ == event->name) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    int watch_ = -1;
};
const QString ThisYear = QStringLiteral("令和08年給与･賞与.dat");

class YearEndProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        CurrentSel = TCurrentSelection();
        ClearWithholdingBuffers();
    }

    // Options of a program whose single-instance name no other test process uses.
    static TYearEndStartOptions options() {
        static int started = 0;
        TYearEndStartOptions o;
        o.InstanceName = QStringLiteral("TavenorTest-%1-%2G").arg(QCoreApplication::applicationPid()).arg(++started);
        return o;
    }

    // A year of three employees: 山田 (computed), 佐藤 (乙欄) and 鈴木 (retired); December entered unless told.
    void writeYear(const QString& fileName, bool december = true) {
        PrepareFixtureFolders();
        WritePayFile(fileName, [december](int p) {
            PeriodHeader.CompanyName.setText(QStringLiteral("株式会社ペルモラ"));
            PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
            PutAmounts(1, 300000, 45000, 7000);
            PutEmployee(2, QStringLiteral("B"), QStringLiteral("佐藤花子")).TaxColumn = 1;
            PutEmployee(3, QStringLiteral("C"), QStringLiteral("鈴木一郎")).Status = 3;
            return p != 12 || december;
        });
    }

    static bool windowSettingsWritten() {
        return !iniKeys(IniFilePath, QStringLiteral("Window")).isEmpty();
    }

    FreshHome home_;
};

TEST_F(YearEndProgramTest, StartsBesideARunningPayrollProgram) {
    EXPECT_EQ(TYearEndStartOptions().InstanceName, QStringLiteral("TavenorG"));
    const TYearEndStartOptions yearEnd = options();
    PrepareFixtureFolders();
    SingleInstance payroll(SettingsFolderPath(), yearEnd.InstanceName.chopped(1));  // the same name without the G
    ASSERT_EQ(payroll.Acquire(), TLockOutcome::Taken);
    bool payrollRaised = false;
    QObject::connect(&payroll, &SingleInstance::raiseRequested, [&payrollRaised] { payrollRaised = true; });

    TYearEndProgram program(yearEnd);
    ScriptedFiles files;
    files.cancel();
    ScriptedMessages messages({mrOk});
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(QCoreApplication::applicationName(), Title);
    EXPECT_TRUE(program.MainWindow()->isVisible());
    // It went on to its file dialog, whose cancel ends it.
    EXPECT_TRUE(WaitUntil([&] { return !program.MainWindow()->isVisible(); }));
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("給与･賞与データファイルを選択しないと起動できません。")));
    EXPECT_FALSE(payrollRaised);
}

TEST_F(YearEndProgramTest, ASecondStartRaisesTheRunningCopy) {
    writeYear(ThisYear);
    const TYearEndStartOptions shared = options();
    TYearEndProgram running(shared);
    ScriptedFiles files;
    files.answer(DataFolder + ThisYear);
    {
        ScriptedMessages firstStart({mrOk});
        ASSERT_TRUE(running.Start());
        TfmMain* window = running.MainWindow();
        ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));
    }
    TfmMain* window = running.MainWindow();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    {
        TYearEndProgram second(shared);
        ScriptedMessages refusal({mrOk});
        EXPECT_FALSE(second.Start());
        EXPECT_EQ(refusal.texts(), QStringList(Title + QStringLiteral("は二重起動できません。")));
        EXPECT_EQ(refusal.requests()[0].caption, Title);
        EXPECT_EQ(second.MainWindow(), nullptr);
    }
    EXPECT_TRUE(WaitUntil([window] { return !window->isMinimized(); }));
}

// The refusals of the first activation: each closes the main window without asking or writing anything.
TEST_F(YearEndProgramTest, RefusedStarts) {
    const struct {
        const char* what;
        std::function<void(ScriptedFiles&)> prepare;
        QStringList messages;
    } cases[] = {
        {"no data folder", [](ScriptedFiles&) {},
         {QStringLiteral("給与･賞与データファイルが無いので起動できません。")}},
        {"file dialog cancelled",
         [](ScriptedFiles& files) {
             QDir().mkpath(QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/Data"));
             files.cancel();
         },
         {QStringLiteral("給与･賞与データファイルを選択しないと起動できません。")}},
        {"December not entered",
         [this](ScriptedFiles& files) {
             writeYear(ThisYear, false);
             files.answer(DataFolder + ThisYear);
         },
         {QStringLiteral("12月分の給与が入力されていません。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        ScriptedFiles files;
        c.prepare(files);
        TYearEndProgram program(options());
        ScriptedMessages messages;
        for (int i = 0; i < c.messages.size(); ++i) messages.add(mrOk);
        ASSERT_TRUE(program.Start());
        TfmMain* window = program.MainWindow();
        ASSERT_TRUE(WaitUntil([window] { return !window->isVisible(); }));
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_TRUE(files.allAnswered());
        EXPECT_TRUE(window->YearNotLoaded);
        EXPECT_FALSE(windowSettingsWritten());
        EXPECT_FALSE(QFile::exists(SystemLogFilePath()));
    }
}

// A restore of the payroll program that was cut short leaves the year's files half switched: the year-end
// program does not start on them and leaves what it found for the payroll program's next start to finish.
TEST_F(YearEndProgramTest, AnInterruptedRestoreIsLeftToThePayrollProgram) {
    const struct {
        const char* what;
        QString left;  // in the settings folder
    } cases[] = {
        {"the list of a restore that was switching", SwitchListName},
        {"a copy of a restore that was copying", QStringLiteral("Data/") + ThisYear + StagedSuffix},
        {"the earlier settings file put aside", QStringLiteral("Tavenor.ini") + ReplacedSuffix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        writeYear(ThisYear);
        writeFile(QFileInfo(IniFilePath).path() + QLatin1Char('/') + c.left, "left");
        const QMap<QString, QByteArray> before = contentsOf(home.path());
        TYearEndProgram program(options());
        ScriptedMessages messages({mrOk});
        EXPECT_FALSE(program.Start());
        EXPECT_EQ(messages.texts(), QStringList(InterruptedRestoreRefusal));
        EXPECT_EQ(program.MainWindow(), nullptr);
        EXPECT_EQ(contentsOf(home.path()), before);
    }
}

TEST_F(YearEndProgramTest, TheDialogIsOfferedAgainUntilAYearlyFileOfTheDataFolderIsChosen) {
    writeYear(ThisYear);
    ScriptedFiles files;
    files.answer(DataFolder + QStringLiteral("sub/") + ThisYear);
    files.answer(DataFolder + QStringLiteral("源泉徴収(令和08年).dat"));
    files.answer(DataFolder + ThisYear);
    TYearEndProgram program(options());
    ScriptedMessages messages({mrOk, mrOk, mrOk});
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("データを開いた場所が間違っています。"),
                                             QStringLiteral("選択ファイルは給与･賞与データでは有りません。"),
                                             QStringLiteral("基本設定の各項目を設定して下さい。")}));
    ASSERT_EQ(files.requests().size(), 3u);
    const TFileDialogOptions& dialog = files.requests()[0].options;
    EXPECT_EQ(dialog.Title, QStringLiteral("12月分給与処理を完了した給与･賞与データファイルを選択"));
    EXPECT_EQ(dialog.InitialDir, DataFolder);
    EXPECT_EQ(dialog.FilterIndex, 1);
    EXPECT_TRUE(dialog.Filter.contains(QStringLiteral("|給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(平成??年給与･賞与.dat)|平成*.dat|")));
}

// The names the file dialog lists in its starting folder, once the folder has been read.
QStringList ListedFiles(QFileDialog* dialog) {
    const auto* listing = dialog->proxyModel();
    const auto* files = listing ? qobject_cast<const QFileSystemModel*>(listing->sourceModel()) : nullptr;
    if (files == nullptr) return {};
    const QModelIndex folder = listing->mapFromSource(files->index(dialog->directory().absolutePath()));
    QStringList names;
    for (int row = 0; row < listing->rowCount(folder); ++row) names << listing->index(row, 0, folder).data().toString();
    names.sort();
    return names;
}

// Selects the listed file of that name in the dialog's listing, as a click on it does.
void PickListedFile(QFileDialog* dialog, const QString& name) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row) {
        const QModelIndex file = view->model()->index(row, 0, folder);
        if (file.data().toString() == name) {
            view->selectionModel()->select(file, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    ADD_FAILURE() << name.toStdString() << " is not listed";
}

// The real open dialog lists the yearly files of both eras without a choice of the clerk, each era's files under
// a further filter, and nothing else of the data folder; the year opens from its listing.
TEST_F(YearEndProgramTest, TheOpenDialogListsTheYearlyFilesOfBothEras) {
    writeYear(ThisYear);
    writeYear(QStringLiteral("平成30年給与･賞与.dat"));
    for (const QString& other : {QStringLiteral("源泉徴収(令和06年).dat"), QStringLiteral("YubinNo.dat")}) {
        QFile file(DataFolder + other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));

    QStringList bothEras;
    QStringList heisei;
    QStringList reiwa;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !ListedFiles(dialog).isEmpty(); }));
        EXPECT_TRUE(WaitUntil([&] { return ListedFiles(dialog).size() == 2; }, 1000));
        bothEras = ListedFiles(dialog);
        // The user picks each era's filter from the list of filters, then the first one again.
        QComboBox* filters = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            if (box->count() == 3 && box->itemText(0).startsWith(QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ"))) filters = box;
        }
        if (filters != nullptr) {
            EXPECT_EQ(filters->itemText(1), QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(平成??年給与･賞与.dat)"));
            EXPECT_EQ(filters->itemText(2), QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(令和??年給与･賞与.dat)"));
            SendKey(filters, Qt::Key_Down);
            EXPECT_TRUE(WaitUntil([&] { return ListedFiles(dialog) != bothEras; }));
            heisei = ListedFiles(dialog);
            SendKey(filters, Qt::Key_Down);
            EXPECT_TRUE(WaitUntil([&] { return ListedFiles(dialog) != heisei; }));
            reiwa = ListedFiles(dialog);
            SendKey(filters, Qt::Key_Home);
            EXPECT_TRUE(WaitUntil([&] { return ListedFiles(dialog) == bothEras; }));
        } else {
            ADD_FAILURE() << "the dialog does not offer three filters";
        }
        // The user clicks the year in the listing and opens it.
        PickListedFile(dialog, ThisYear);
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own open button
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not take the picked file";
            dialog->reject();
        }
    });
    TYearEndProgram program(options());
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));
    EXPECT_EQ(bothEras, (QStringList{ThisYear, QStringLiteral("平成30年給与･賞与.dat")}));
    EXPECT_EQ(heisei, QStringList(QStringLiteral("平成30年給与･賞与.dat")));
    EXPECT_EQ(reiwa, QStringList(ThisYear));
    EXPECT_EQ(CurrentSel.Path, DataFolder + ThisYear);
}

TEST_F(YearEndProgramTest, TheLoadedYearListsItsEmployeesWithTheirStatus) {
    writeYear(ThisYear);
    // 山田 was computed in an earlier session.
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    WithholdingRecords[1].Status = wsCalculated;
    WithholdingRecords[3].Status = wsNotAdjusted;
    SaveWithholdingFile();
    ClearWithholdingBuffers();
    ClearPeriodRecords();
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));

    ScriptedFiles files;
    files.answer(DataFolder + ThisYear);
    TYearEndProgram program(options());
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));

    QListWidget* list = window->ListBox;
    ASSERT_EQ(list->count(), 3);
    const char* const expected[] = {
        " 001  山田太郎                            一般社員    月給          済み        001",
        " 002  佐藤花子                            一般社員    月給          不要        002",
        " 003  鈴木一郎                            一般社員    月給          対象外      003",
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->item(i)->text(), QString::fromUtf8(expected[i])) << i;
    // Only the computed employees are checked, and the menu item offers to clear them.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->mnAllOnOffP->text(), QStringLiteral("全てのチェックを解除"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(window->StsBar->text(), QStringLiteral("株式会社ペルモラ 令和8年分"));
    EXPECT_TRUE(window->btDataInput->isEnabled());
    EXPECT_TRUE(window->sbWrite->isEnabled());
    EXPECT_TRUE(window->mnSaveFile->isEnabled());
    EXPECT_TRUE(window->sbPrnSiharai->isVisible());
    EXPECT_TRUE(window->mnPrintSiharai->isVisible());
    EXPECT_TRUE(cp932::decode(readFile(SystemLogFilePath())).endsWith(QStringLiteral("  Pelmora・源泉徴収印刷を起動\r\n")));
}

// The options are read at the start; making a window later changes none of them, so what the run changed
// since stays.
TEST_F(YearEndProgramTest, OptionsAreReadAtTheStartAndNoWindowResetsThem) {
    writeYear(ThisYear);
    TIniFile ini(IniFilePath);
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("HasuuCut"), 0);
    WithholdingSettings = TWithholdingSettings();
    ScriptedFiles files;
    files.answer(DataFolder + ThisYear);
    TYearEndProgram program(options());
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));
    EXPECT_EQ(fmOption, nullptr);
    EXPECT_EQ(WithholdingSettings.Syubetu, QStringLiteral("給与"));
    EXPECT_FALSE(WithholdingSettings.HasuuCut);

    WithholdingSettings.Syubetu = QStringLiteral("賞与");
    WithholdingSettings.HasuuCut = true;
    WithholdingSettings.YubinDat = ylYubinFile;
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"TfmCorpInfo", [] { return Created(fmCorpInfo); }},
        {"TfmDataEdit", [] { return Created(yearend::fmDataEdit); }},
        {"TfmOption", [] { return Created(fmOption); }},
        {"TfmDataEdit2", [] { return Created(fmDataEdit2); }},
        {"TfmFamily", [] { return Created(fmFamily); }},
        {"TfmShowLog", [] { return Created(fmShowLog); }},
        {"TfmPreView", [] { return Created(fmPreView); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        ASSERT_NE(make(), nullptr);
        EXPECT_EQ(WithholdingSettings.Syubetu, QStringLiteral("賞与"));
        EXPECT_TRUE(WithholdingSettings.HasuuCut);
        EXPECT_EQ(WithholdingSettings.YubinDat, ylYubinFile);
    }
    window->YearNotLoaded = true;  // closes without its questions
}

// The start reads the settings file once (its lock apart): the set-up, the main window and the password prompt
// take what they need from that one reading, up to the choice of the year's file.
TEST_F(YearEndProgramTest, TheStartReadsTheSettingsFileOnce) {
    writeYear(ThisYear);
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    ScriptedFiles files;
    files.cancel();
    TYearEndProgram program(options());
    ScriptedMessages cancelled({mrOk});
    FileOpens opens(IniFilePath);
    ASSERT_TRUE(opens.watching());
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(WithholdingSettings.Syubetu, QStringLiteral("給与"));
    // The first activation asks for the password and for the year's file (cancelled here) from that one reading.
    ASSERT_TRUE(WaitUntil([&] { return !program.MainWindow()->isVisible(); }));
    EXPECT_EQ(opens.count(), 1);
}

TEST_F(YearEndProgramTest, AnOldFormatYearHasNoPaymentReports) {
    writeYear(QStringLiteral("平成27年給与･賞与.dat"));
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("Syubetu"), QStringLiteral("給与"));
    ScriptedFiles files;
    files.answer(DataFolder + QStringLiteral("平成27年給与･賞与.dat"));
    TYearEndProgram program(options());
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->YearNotLoaded; }));
    // The tool tray lays out its buttons when it next gets the chance.
    EXPECT_TRUE(WaitUntil([window] { return !window->sbPrnSiharai->isVisible(); }));
    EXPECT_FALSE(window->mnPrintSiharai->isVisible());
    EXPECT_EQ(window->ListBox->count(), 3);
}

TEST_F(YearEndProgramTest, AnUnreadableWithholdingFileLoadsNothing) {
    writeYear(ThisYear);
    QFile damaged(DataFolder + QStringLiteral("源泉徴収(令和08年).dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(1000, '\0'));
    damaged.close();
    ScriptedFiles files;
    files.answer(DataFolder + ThisYear);
    TYearEndProgram program(options());
    ScriptedMessages error({mrOk});
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([&error] { return error.texts().size() == 1; }));
    EXPECT_EQ(error.texts()[0],
              QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(damaged.fileName()));
    EXPECT_TRUE(window->YearNotLoaded);
    EXPECT_EQ(window->ListBox->count(), 0);
    EXPECT_TRUE(Employees[1].Id.isEmpty()) << "nothing of the year is in memory";
    // Nothing can be saved: the damaged file is never written over.
    EXPECT_FALSE(window->sbWrite->isEnabled());
    EXPECT_FALSE(window->mnSaveFile->isEnabled());
    EXPECT_FALSE(window->mnSaveFileClick());
    EXPECT_EQ(readFile(damaged.fileName()), QByteArray(1000, '\0'));
    // The window stays; closing it asks nothing and writes nothing.
    EXPECT_TRUE(window->isVisible());
    ScriptedMessages none;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(windowSettingsWritten());
}

TEST_F(YearEndProgramTest, ACancelledPasswordEndsWithoutLogging) {
    writeYear(ThisYear);
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("abc"));
    TYearEndProgram program(options());
    ScriptedMessages none;
    ScriptedFiles noDialog;
    ASSERT_TRUE(program.Start());
    bool prompted = false;
    QTimer cancel;
    WheneverVisible<TfmInpPass>(cancel, [&prompted](TfmInpPass* prompt) {
        prompted = true;
        prompt->btCancelClick();
    });
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->isVisible(); }));
    EXPECT_TRUE(prompted);
    EXPECT_FALSE(QFile::exists(SystemLogFilePath()));
}

// The year-end program's prompt, too, replaces a password kept in the earlier form at the first right password.
TEST_F(YearEndProgramTest, TheRightPasswordReplacesTheEarlierStoredForm) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    writeYear(ThisYear);
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("Sdvv534"));
    TYearEndProgram program(options());
    ScriptedFiles files;
    files.cancel();
    ScriptedMessages noYear({mrOk});
    ASSERT_TRUE(program.Start());
    QTimer answer;
    WheneverVisible<TfmInpPass>(answer, [](TfmInpPass* prompt) {
        prompt->edPassword->setText(QStringLiteral("Pass201"));
        prompt->btOkClick();
    });
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->isVisible(); }));
    EXPECT_EQ(noYear.texts(), QStringList(QStringLiteral("給与･賞与データファイルを選択しないと起動できません。")));
    const QString stored = ReadStoredPassword(TIniFile(IniFilePath));
    EXPECT_TRUE(IsProtectedPassword(stored));
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("Pass201")));
}

// The two programs themselves, started as a user starts them: the year-end program runs beside the payroll
// program and takes its own single-instance name.
TEST(YearEndProcessTest, RunsBesideTheRunningPayrollProgram) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString bin = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);

    QProcess payroll;
    payroll.setProcessEnvironment(env);
    payroll.start(bin + QStringLiteral("Tavenor"), {});
    ASSERT_TRUE(payroll.waitForStarted());
    // The payroll program makes the data folder on its first start, then waits for its first question.
    const QString dataFolder = home.path() + QStringLiteral("/Korvane/TavenorHome/Data");
    ASSERT_TRUE(WaitUntil([&] { return QDir(dataFolder).exists(); }, 20000));

    QProcess yearEnd;
    yearEnd.setProcessEnvironment(env);
    yearEnd.start(bin + QStringLiteral("TavenorG"), {});
    ASSERT_TRUE(yearEnd.waitForStarted());
    const QString settingsFolder = home.path() + QStringLiteral("/Korvane/TavenorHome/");
    const QString yearEndLock = ProgramLockPath(settingsFolder, QStringLiteral("TavenorG"));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(yearEndLock); }, 20000)) << "the year-end program holds its name";
    EXPECT_FALSE(yearEnd.waitForFinished(2000)) << "it waits at its file dialog";
    EXPECT_EQ(payroll.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(ProgramLockPath(settingsFolder, QStringLiteral("Tavenor"))));

    yearEnd.kill();
    payroll.kill();
    yearEnd.waitForFinished();
    payroll.waitForFinished();
}

}  // namespace
