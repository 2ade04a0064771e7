// The employee list window: its modes, sorting by the header, the register's commands with their questions,
// messages and log events, the CSV import and export through the file dialogs and the size it keeps.

#include "payroll/ui/employees/fm_memb_list.h"

#include "payroll/core/employees/employee_csv.h"
#include "payroll/core/employees/employee_list.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"

#include "shared/ui/windows_on_demand.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Tests the employee list window through its public slots and widgets, with the message boxes and
// file dialogs answered by ScriptedMessages and ScriptedFiles. Each test fills the global
// Employees register and Attendance records directly. It drives a command and then checks the
// register bytes, the listed lines, the selection, the questions asked and the system log lines.
// The fixture gives every test an empty temporary data folder, a current period selection and
// freshly built list and editor windows handed to HoldWindow. The next two texts are the errors
// shared by several tests.
const QString NoSelection = QStringLiteral("印刷対象が選択されていません。");
const QString NoLine = QStringLiteral("データが未選択です。");
const QString BadFile = QStringLiteral("不正なデータファイルなので処理を中断しました。");
const QString NotCp932Line = QStringLiteral("社員情報データはShift_JIS(CP932)のテキストでなければなりません。\r"
                                            "%1行目がShift_JIS(CP932)のテキストではないので処理を中断しました。");

// Starts from an all-zero record and fills only the fields the window shows, so n = 3 gives Id
// "240401_090003" and Code "C03". Status 1 is the value the choice modes preselect.
TEmployeeRecord Employee(int n, const QString& name, int status = 1) {
    TEmployeeRecord e;
    std::memset(&e, 0, sizeof e);
    e.Id.setText(QStringLiteral("240401_0900%1").arg(n, 2, 10, QLatin1Char('0')));
    e.Code.setText(QStringLiteral("C%1").arg(n, 2, 10, QLatin1Char('0')));
    e.Name.setText(name);
    e.Category = 2;
    e.PayType = 1;
    e.Status = static_cast<uint8_t>(status);
    return e;
}

// The raw bytes of the whole register, so comparing two calls proves that a refused command wrote
// nothing at all.
QByteArray RegisterBytes() {
    return QByteArray(reinterpret_cast<const char*>(&Employees), sizeof Employees);
}

// Sends only a KeyPress, synchronously, so the window's reaction is complete when this returns.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class MembListTest : public ::testing::Test {
protected:
    // The data folder ends in '/' because the code under test appends file names to it directly.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DataFolder = dir.path() + QLatin1Char('/');
        IniFilePath = DataFolder + QStringLiteral("Tavenor.ini");
        ClearPeriodRecords();
        // The selected period file lies in the temporary folder, so year-dependent files the tests
        // write sit beside it.
        CurrentSel = TCurrentSelection{DataFolder + QStringLiteral("令和06年給与･賞与.dat"), QStringLiteral("令和"), 6, 4};
        editor = std::make_unique<TfmMembEdit>();
        list = std::make_unique<TfmMembList>();
        HoldWindow(fmMembEdit, editor.get());
        HoldWindow(fmMembList, list.get());
    }
    void TearDown() override {
        // The list is destroyed before the editor, the reverse of the order they were built in.
        list.reset();
        editor.reset();
        // RosterPrintDialog is cleared because a test stores a lambda that captures its own locals
        // by reference, and those would be gone by the next test.
        RosterPrintDialog = nullptr;
        ClearPeriodRecords();
        CurrentSel = TCurrentSelection{};
        DataFolder.clear();
        IniFilePath.clear();
    }

    void FillRegister(int count) {
        // Fills slots 1 to count; slot 0 is never written here.
        for (int n = 1; n <= count; ++n) Employees[n] = Employee(n, QStringLiteral("社員%1").arg(n));
    }

    void Show(int tag) {
        // The mode is taken from Tag when the window shows: 0 is the edit mode, 1 and 2 are the
        // two choice modes.
        list->Tag = tag;
        list->show();
    }

    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < list->ListBox->count(); ++row) lines << list->ListBox->item(row)->text();
        return lines;
    }

    QList<int> ListedSlots() const {
        QList<int> listed;
        // Maps each line back to its slot through SlotOfLine, so order checks are made by slot and
        // not by text.
        for (const QString& line : Lines()) listed << SlotOfLine(line);
        return listed;
    }

    QStringList LogLines() const {
        QStringList lines;
        QString error;
        // A read error is ignored; nothing logged yet gives an empty list.
        ReadSystemLog(lines, error);
        return lines;
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = DataFolder + name;
        writeFile(path, bytes);
        return path;
    }

    // Answers the editor when it opens; it must have been opened.
    void WhenEditorOpens(const std::function<void(TfmMembEdit*)>& answer) {
        // The zero-delay timer runs inside the modal loop the command starts, so activeModalWidget
        // finds the editor while it is open. Only a found editor raises editorOpened; otherwise a
        // failure is recorded and the held editor is ended with mrCancel.
        QTimer::singleShot(0, [this, answer] {
            auto* shown = qobject_cast<TfmMembEdit*>(QApplication::activeModalWidget());
            if (shown == nullptr) {
                ADD_FAILURE() << "the editor did not open";
                editor->done(mrCancel);
                return;
            }
            ++editorOpened;
            answer(shown);
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<TfmMembEdit> editor;
    std::unique_ptr<TfmMembList> list;
    int editorOpened = 0;
};

// The window and its modes.

TEST_F(MembListTest, SizeComesFromTheSettingsFileAndOnlyTheHeightCanChange) {
    EXPECT_EQ(list->windowTitle(), QStringLiteral("社員一覧リスト"));
    // With no settings file the window keeps 677 x 471.
    EXPECT_EQ(list->size(), QSize(677, 471));
    const struct {
        int x, y;
        QSize size;
    } cases[] = {{677, 600, {677, 600}}, {900, 500, {677, 500}}, {500, 2000, {677, 1200}}, {677, 100, {677, 471}}};
    for (const auto& c : cases) {
        TIniFile ini(IniFilePath);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("MembList_X"), c.x);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("MembList_Y"), c.y);
        // A new window for each case, because the size is read from the settings file when the
        // window is built.
        TfmMembList other;
        EXPECT_EQ(other.size(), c.size) << c.x << " x " << c.y;
    }
}

TEST_F(MembListTest, EditModeShowsTheRegisterCommands) {
    FillRegister(3);
    Show(0);
    EXPECT_TRUE(list->pnEdit->isVisible());
    EXPECT_FALSE(list->pnSelect->isVisible());
    EXPECT_FALSE(list->StatusBar->isVisible());
    EXPECT_EQ(list->ListBox->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(Lines(), (QStringList{FormatMemberLine(1), FormatMemberLine(2), FormatMemberLine(3)}));
    EXPECT_EQ(list->ListBox->currentRow(), 0);
    const int widths[] = {36, 143, 100, 60, 48, 87, 145, 100};
    // The eight header sections keep fixed widths.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list->HeadCtrl->sectionSize(i), widths[i]) << i;
    EXPECT_EQ(list->HeadCtrl->toolTip(), QStringLiteral("クリックすると並び替え"));
    EXPECT_TRUE(list->sbDelete->isEnabled());
    EXPECT_TRUE(list->sbNewEnter->isEnabled());
    EXPECT_TRUE(list->btInport->isEnabled());
    EXPECT_FALSE(list->sbMeiboPrint->isEnabled());  // no print dialog yet

    FillRegister(MaxEmployees);
    // With every slot filled, only the New command is disabled; import stays available.
    list->UpdateButtons();
    EXPECT_FALSE(list->sbNewEnter->isEnabled());
    EXPECT_TRUE(list->btInport->isEnabled());

    ClearPeriodRecords();
    list->UpdateButtons();
    // With the register emptied, Delete is disabled.
    EXPECT_FALSE(list->sbDelete->isEnabled());
}

TEST_F(MembListTest, ChoiceModesStartWithEveryActiveEmployeeSelected) {
    Employees[1] = Employee(1, QStringLiteral("在職一"), 1);
    Employees[2] = Employee(2, QStringLiteral("休職"), 2);
    Employees[3] = Employee(3, QStringLiteral("退職"), 3);
    Employees[4] = Employee(4, QStringLiteral("在職二"), 1);
    Show(1);
    EXPECT_FALSE(list->pnEdit->isVisible());
    EXPECT_TRUE(list->pnSelect->isVisible());
    EXPECT_TRUE(list->StatusBar->isVisible());
    EXPECT_EQ(list->StatusBar->currentMessage(), QStringLiteral("給与/賞与明細書の印刷対象社員をクリックして選択して下さい。"));
    EXPECT_EQ(list->ListBox->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_TRUE(list->bbOk->isDefault());
    // Only slots 1 and 4 have status 1, so only they start selected; the on-leave and retired
    // employees do not.
    EXPECT_EQ(list->SelectedSlots(), (QList<int>{1, 4}));
    EXPECT_EQ(list->sbAllOnOff->text(), QStringLiteral("全て解除"));
    EXPECT_EQ(list->ListBox->currentRow(), 0);

    // A double-click or Enter chooses nothing and opens nothing.
    list->ListBoxDblClick();
    PressKey(list->ListBox, Qt::Key_Return);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->SelectedSlots(), (QList<int>{1, 4}));

    list->sbAllOnOffClick();
    EXPECT_EQ(list->sbAllOnOff->text(), QStringLiteral("全て選択"));
    EXPECT_TRUE(list->SelectedSlots().isEmpty());
    {
        ScriptedMessages messages{mrOk};
        // Confirming with nothing chosen is refused with an error and the window stays open.
        list->bbOkClick();
        EXPECT_EQ(messages.texts(), QStringList{NoSelection});
        EXPECT_EQ(messages.requests().front().type, mtError);
    }
    EXPECT_TRUE(list->isVisible());

    // In slot order row r shows slot r + 1, so rows 2 and 1 choose slots 3 and 2, returned in slot
    // order.
    list->ListBox->item(2)->setSelected(true);
    list->ListBox->item(1)->setSelected(true);
    list->bbOkClick();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->result(), mrOk);
    EXPECT_EQ(list->SelectedSlots(), (QList<int>{2, 3}));

    Show(2);
    EXPECT_EQ(list->StatusBar->currentMessage(), QStringLiteral("社員別給与台帳の印刷対象社員をクリックして選択して下さい。"));
    // Showing again in the other choice mode reselects the active employees, not the previous
    // choice.
    EXPECT_EQ(list->SelectedSlots(), (QList<int>{1, 4}));
    PressKey(list->ListBox, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->result(), mrCancel);
}

TEST_F(MembListTest, HeaderSortsAndEveryShowingStartsInSlotOrder) {
    Employees[1] = Employee(1, QStringLiteral("ﾜﾀﾅﾍﾞ"));
    Employees[2] = Employee(2, QStringLiteral("ｱｵｷ"), 2);
    Employees[3] = Employee(3, QStringLiteral("ｶﾄｳ"));
    Show(1);
    // Section 1 sorts by name: ｱｵｷ, ｶﾄｳ, ﾜﾀﾅﾍﾞ puts slots 2, 3, 1 in that order.
    list->HeadCtrlSectionClick(1);
    EXPECT_EQ(ListedSlots(), (QList<int>{2, 3, 1}));
    EXPECT_EQ(list->SortOrder, moName);
    EXPECT_TRUE(list->SelectedSlots().isEmpty());  // refilling clears the choice
    EXPECT_EQ(list->sbAllOnOff->text(), QStringLiteral("全て選択"));
    EXPECT_EQ(list->ListBox->currentRow(), 0);

    list->hide();
    // Hiding and showing again resets the order to moSlot.
    Show(0);
    EXPECT_EQ(list->SortOrder, moSlot);
    EXPECT_EQ(ListedSlots(), (QList<int>{1, 2, 3}));
}

// Deleting.

TEST_F(MembListTest, DeleteAsksAndMovesTheLaterEmployeesUp) {
    FillRegister(5);
    // The question names the employee by department and name, so slot 3 gets a department to show.
    Employees[3].Department.setText(QStringLiteral("総務部"));
    // Attendance of slot 4 is set to prove that the period records move up together with the
    // employee.
    Attendance[4].Value[atWorkDays] = 20;
    Show(0);
    // Row 2 is slot 3.
    list->ListBox->setCurrentRow(2);
    const QByteArray before = RegisterBytes();
    {
        ScriptedMessages messages{mrNo};
        list->sbDeleteClick();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("下記社員の登録情報を削除しますか？\r\r【 総務部  社員3 】")});
        EXPECT_EQ(messages.requests().front().type, mtConfirmation);
    }
    // Answering No leaves every register byte as it was and logs nothing.
    EXPECT_EQ(RegisterBytes(), before);
    EXPECT_TRUE(LogLines().isEmpty());
    {
        ScriptedMessages messages{mrYes};
        list->sbDeleteClick();
    }
    EXPECT_EQ(Employees[3].Name.text(), QStringLiteral("社員4"));
    // Slot 4's employee and its attendance now sit in slot 3, and the freed last slot 5 is no
    // longer in use.
    EXPECT_EQ(Attendance[3].Value[atWorkDays], 20);
    EXPECT_FALSE(IsSlotInUse(5));
    EXPECT_EQ(ListedSlots(), (QList<int>{1, 2, 3, 4}));
    // The cursor stays on the row of the deleted line, which now shows the employee that moved up.
    EXPECT_EQ(list->ListBox->currentRow(), 2);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().endsWith(QStringLiteral("従業員情報の削除")));

    // Deleting the last line leaves the cursor on the new last line.
    list->ListBox->setCurrentRow(3);
    {
        ScriptedMessages messages{mrYes};
        list->sbDeleteClick();
    }
    // Deleting row 3, the last of four, leaves the cursor on row 2.
    EXPECT_EQ(list->ListBox->currentRow(), 2);
}

TEST_F(MembListTest, DeleteWarnsFirstWhenTheYearEndDataOfTheYearExist) {
    FillRegister(2);
    CurrentSel.Year = 3;
    // The year-end file is named after the era and the two-digit year of the current selection,
    // here 令和03年.
    WriteFile(QStringLiteral("源泉徴収(令和03年).dat"), QByteArray(50300, '\0'));
    Show(0);
    list->ListBox->setCurrentRow(0);
    const QString warning = QStringLiteral(
        "今年の源泉徴収データが作成されているため、\r社員削除を行うと源泉徴収データにずれが生じます。\r"
        "（社員削除ではなく、就業形態を退職にする事を推奨）\r\rこのまま社員削除を続行しますか？");
    {
        ScriptedMessages messages{mrNo};
        list->sbDeleteClick();
        EXPECT_EQ(messages.texts(), QStringList{warning});
        // The warning comes before the usual question; No to it stops the deletion.
        EXPECT_EQ(messages.requests().front().type, mtWarning);
    }
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("社員1"));
    {
        ScriptedMessages messages{mrYes, mrYes};
        list->sbDeleteClick();
        // Yes to the warning leads to the confirmation, so two messages are asked.
        EXPECT_EQ(messages.texts().size(), 2);
    }
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("社員2"));

    // Another year's file does not matter.
    CurrentSel.Year = 4;
    list->ListBox->setCurrentRow(0);
    {
        ScriptedMessages messages{mrYes};
        // With the year 4 selection no warning is asked, so one Yes deletes the last employee.
        list->sbDeleteClick();
    }
    EXPECT_EQ(CountMembersInUse(), 0);
}

TEST_F(MembListTest, CommandsThatNeedALineSayThereIsNone) {
    Show(0);
    // The register is empty, so neither command has a current line.
    ScriptedMessages messages{mrOk, mrOk};
    list->sbDeleteClick();
    list->sbModifyClick();
    EXPECT_EQ(messages.texts(), (QStringList{NoLine, NoLine}));
    EXPECT_EQ(editorOpened, 0);
}

// The editor.

TEST_F(MembListTest, NewAndModifyOpenTheEditorAndLogWhatItStored) {
    FillRegister(2);
    Show(0);
    WhenEditorOpens([](TfmMembEdit* shown) {
        // EditSlot -1 marks a new employee.
        EXPECT_EQ(shown->EditSlot, -1);
        shown->edSimei->setText(QStringLiteral("新人"));
        shown->bbOkClick();
    });
    list->sbNewEnterClick();
    EXPECT_EQ(editorOpened, 1);
    // The new employee goes into the first free slot, 3, and one registration event is logged.
    EXPECT_EQ(Employees[3].Name.text(), QStringLiteral("新人"));
    EXPECT_EQ(ListedSlots(), (QList<int>{1, 2, 3}));
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral("従業員情報の登録")));

    // A double-click and Enter open the line's employee; cancelling writes nothing.
    list->ListBox->setCurrentRow(1);
    // Row 1 in slot order is slot 2.
    WhenEditorOpens([](TfmMembEdit* shown) {
        EXPECT_EQ(shown->EditSlot, 2);
        shown->bbCancelClick();
    });
    list->ListBoxDblClick();
    WhenEditorOpens([](TfmMembEdit* shown) {
        EXPECT_EQ(shown->EditSlot, 2);
        shown->edSimei->setText(QStringLiteral("改名"));
        shown->bbOkClick();
    });
    PressKey(list->ListBox, Qt::Key_Return);
    // Three openings: the new entry, the cancelled double-click and the Enter; the cancelled one
    // added no log line, as the count of two shows.
    EXPECT_EQ(editorOpened, 3);
    EXPECT_EQ(Employees[2].Name.text(), QStringLiteral("改名"));
    EXPECT_EQ(Lines().at(1), FormatMemberLine(2));
    // The edited line is rewritten in place and the cursor stays on it.
    EXPECT_EQ(list->ListBox->currentRow(), 1);
    ASSERT_EQ(LogLines().size(), 2);
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral("従業員情報の更新")));
}

TEST_F(MembListTest, RosterButtonOpensThePrintDialogWhenThereIsOne) {
    QString caption;
    int tag = 0;
    RosterPrintDialog = [&](const QString& c, int t) {
        caption = c;
        tag = t;
    };
    Show(0);
    // With a print dialog set, the roster button is enabled.
    EXPECT_TRUE(list->sbMeiboPrint->isEnabled());
    list->sbMeiboPrint->click();
    EXPECT_EQ(caption, QStringLiteral("社員名簿一覧表"));
    EXPECT_EQ(tag, 100);
}

// CSV.

TEST_F(MembListTest, ExportWritesTheRegisterWhereTheUserChooses) {
    FillRegister(3);
    Show(0);
    ScriptedFiles files;
    files.cancel();
    // The cancelled dialog still counts as one of the two file requests checked below.
    list->btExportClick();  // cancelled: nothing at all

    const QString path = DataFolder + QStringLiteral("社員一覧.csv");
    files.answer(path);
    ScriptedMessages messages{mrOk};
    list->btExportClick();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("指定ファイルに出力しました。")});
    ASSERT_EQ(files.requests().size(), 2u);
    const FileDialogRequest& request = files.requests().back();
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.options.Title, QStringLiteral("社員情報データを保存する場所を指定"));
    EXPECT_EQ(request.options.Filter, QStringLiteral("社員情報データ(*.csv)|*.csv"));
    EXPECT_EQ(request.options.DefaultExt, QStringLiteral("csv"));
    EXPECT_EQ(request.options.InitialDir, DataFolder);
    EXPECT_TRUE(request.options.OverwritePrompt);
    // The file holds exactly the bytes EmployeeCsvBytes gives for the register.
    EXPECT_EQ(readFile(path), EmployeeCsvBytes());
}

// An import into a register: the questions and messages in their order with their kinds, the employee a line
// set, the list and the log event of the whole import.
TEST_F(MembListTest, ImportTakesTheLinesOfAnEmployeeFile) {
    // %1 is the number of employees the import changed or added.
    const QString done = QStringLiteral("%1件のデータで社員情報を更新しました。");
    const struct {
        const char* what;
        int registered;
        // Each table line is CP932 encoded behind the header, so the file line number of the first
        // data line is 2.
        const char* lines;  // after the header
        QList<int> answers;
        QStringList messages;
        QList<TMsgDlgType> kinds;
        int slot;            // an employee the import leaves so
        const char* name;
        int listed;
        bool logged;  // one 従業員情報の更新 for the whole import
    } cases[] = {
        {"the limit stops the import and the lines taken are reported", 49, "N1,新人一,営業\r\nN2,新人二,\r\nN3,新人三,\r\n",
         {mrOk, mrOk}, {QStringLiteral("社員情報の登録上限に達したので中断します。"), done.arg(1)},
         {mtWarning, mtInformation}, 50, "新人一", 50, true},
        // C01 is asked but stays as it was; the second N1 line changes the employee the first one added.
        {"the employees changed are counted and those cut are named", 2,
         "C01,社員1,\r\nC02,別の名前,\r\nN1,新人,\r\nN1,新人一二三四五六七八,\r\n", {mrYes, mrYes, mrYes, mrOk},
         {QStringLiteral("社員コードが[C01]のデータは既に存在します。\r上書きされますがよろしいですか？"),
          QStringLiteral("社員コードが[C02]のデータは既に存在します。\r上書きされますがよろしいですか？"),
          QStringLiteral("社員コードが[N1]のデータは既に存在します。\r上書きされますがよろしいですか？"),
          done.arg(2) + QStringLiteral("\r\r次の社員は氏名またはグループが長すぎるため、入る所までを登録しました。\r"
                                       "5行目 新人一二三四五六")},
         {mtConfirmation, mtConfirmation, mtConfirmation, mtInformation}, 3, "新人一二三四五六", 3, true},
        {"a known code is overwritten only on Yes", 1, "C01,別の名前,\r\n", {mrNo, mrOk},
         {QStringLiteral("社員コードが[C01]のデータは既に存在します。\r上書きされますがよろしいですか？"), done.arg(0)},
         {mtConfirmation, mtInformation}, 1, "社員1", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared register filled anew, and the window is shown again so
        // the list is rebuilt from it.
        ClearPeriodRecords();
        FillRegister(c.registered);
        list->hide();
        Show(0);
        // Log lines already present are skipped, so only the import's own event is counted.
        const qsizetype logged = LogLines().size();
        const QString path = WriteFile(QStringLiteral("社員.csv"),
                                       cp932::encode(QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\n") + QString::fromUtf8(c.lines)));
        ScriptedFiles files;
        files.answer(path);
        ScriptedMessages messages;
        for (int answer : c.answers) messages.add(answer);
        list->btInportClick();
        EXPECT_EQ(messages.texts(), c.messages);
        QList<TMsgDlgType> kinds;
        for (const auto& request : messages.requests()) kinds << request.type;
        EXPECT_EQ(kinds, c.kinds);
        ASSERT_EQ(files.requests().size(), 1u);
        EXPECT_EQ(files.requests().front().kind, FileDialogKind::Open);
        EXPECT_EQ(files.requests().front().options.Title, QStringLiteral("読み込む社員情報データを指定"));
        EXPECT_EQ(Employees[c.slot].Name.text(), QString::fromUtf8(c.name));
        EXPECT_EQ(list->ListBox->count(), c.listed);
        // New stays enabled only while fewer than MaxEmployees are listed.
        EXPECT_EQ(list->sbNewEnter->isEnabled(), c.listed < MaxEmployees);
        const QStringList log = LogLines().mid(logged);
        ASSERT_EQ(log.size(), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log.first().endsWith(QStringLiteral("従業員情報の更新")));
        }
    }
}

TEST_F(MembListTest, ImportRefusesWhatIsNoEmployeeFileAndChangesNothing) {
    FillRegister(3);
    Show(0);
    const QByteArray header = cp932::encode(QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\n"));
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"wrong header", WriteFile(QStringLiteral("a.csv"), cp932::encode(QStringLiteral("ID,氏名,グループ,\r\nX1,誰か,\r\n"))),
         BadFile},
        {"cut inside a character",
         WriteFile(QStringLiteral("b.csv"), header + cp932::encode(QStringLiteral("X1,誰か,\r\nX2,別の")).chopped(1)),
         NotCp932Line.arg(3)},
        {"not CP932", WriteFile(QStringLiteral("c.csv"), header + QByteArray("X1,\xFD\xFD,\r\n")), NotCp932Line.arg(2)},
        {"missing", DataFolder + QStringLiteral("無い.csv"), QStringLiteral("指定されたファイルが開けません。")},
        // Lines that cannot be taken are named; the lines before them are not taken either.
        {"junk after a closing quote",
         WriteFile(QStringLiteral("d.csv"), header + QByteArray("X1,a,\r\n") +
                                                QByteArray::fromHex("2230303122782c228e529363222c2289638bc6220d0a")),
         QStringLiteral("3行目の書式が正しくないので処理を中断しました。")},
        {"code too long",
         WriteFile(QStringLiteral("e.csv"),
                   header + QByteArray::fromHex("3132333435363738393031322c8d622c580d0a3132333435363738393031332c89b32c590d0a")),
         QStringLiteral("2行目の社員コード[123456789012]が長すぎる(11バイトまで)ので処理を中断しました。")},
    };
    // Every refusal is an error message, and the register bytes, the log and the list stay as they
    // were.
    const QByteArray before = RegisterBytes();
    for (const auto& c : cases) {
        ScriptedFiles files;
        files.answer(c.path);
        ScriptedMessages messages{mrOk};
        list->btInportClick();
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(messages.requests().front().type, mtError) << c.what;
        EXPECT_EQ(RegisterBytes(), before) << c.what;
    }
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(list->ListBox->count(), 3);
}

}  // namespace
