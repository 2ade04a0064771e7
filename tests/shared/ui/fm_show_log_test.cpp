#include "shared/ui/fm_show_log.h"

#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

const QString Ask = QStringLiteral("システムログをＣＳＶファイルに出力します。");
const QString Done = QStringLiteral("指定ファイルに出力しました。");

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList listed(const TfmShowLog& form) {
    QStringList lines;
    for (int i = 0; i < form.ListBox->count(); ++i) lines << form.ListBox->item(i)->text();
    return lines;
}

class ShowLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root).removeRecursively();
        QDir().mkpath(root + QStringLiteral("Data"));
        QDir().mkpath(out);
        DataFolder = root + QStringLiteral("Data/");
        writeBytes(SystemLogFilePath(), log);
    }
    void TearDown() override {
        QDir(root).removeRecursively();
        QDir(out).removeRecursively();
    }

    // Shows the viewer as the program does, with its list loaded.
    void open() {
        ScriptedMessages none;
        form.show();
    }

    const QString root = QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/");
    const QString out = QDir::homePath() + QStringLiteral("/export/");
    const QByteArray log = cp932::encode(QStringLiteral("2024/04/01 09:05  従業員情報の登録\r\n"
                                                        "2024/04/02 10:30  say \"hi\"\r\n"
                                                        "2024/04/03 17:45  \r\n"));
    const QByteArray csv = cp932::encode(QStringLiteral("日時, 内容\r\n"
                                                        "\"2024/04/01 09:05\", \"従業員情報の登録\"\r\n"
                                                        "\"2024/04/02 10:30\", \"say \"\"hi\"\"\"\r\n"
                                                        "\"2024/04/03 17:45\", \"\"\r\n"));
    TfmShowLog form;
};

}  // namespace

TEST_F(ShowLogTest, WindowAsTheProgramShowsIt) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("システムログの表示"));
    EXPECT_EQ(form.minimumWidth(), 550);
    EXPECT_EQ(form.maximumWidth(), 550);
    EXPECT_EQ(form.minimumHeight(), 600);
    EXPECT_EQ(form.mnCSV->text(), QStringLiteral("CSVファイルに出力(&C)..."));
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("mnCSV")), form.mnCSV);
}

TEST_F(ShowLogTest, EveryShowingReloadsTheWholeFile) {
    open();
    EXPECT_EQ(listed(form), (QStringList{QStringLiteral("2024/04/01 09:05  従業員情報の登録"),
                                         QStringLiteral("2024/04/02 10:30  say \"hi\""),
                                         QStringLiteral("2024/04/03 17:45  ")}));
    form.hide();
    ScriptedMessages boxes;
    ASSERT_TRUE(AppendSystemLog(SystemLogEventText(12), QDateTime(QDate(2024, 4, 4), QTime(8, 0))));
    open();
    ASSERT_EQ(form.ListBox->count(), 4);
    EXPECT_EQ(form.ListBox->item(3)->text(), QStringLiteral("2024/04/04 08:00  従業員情報の更新"));
}

TEST_F(ShowLogTest, MissingLogShowsTheOpenErrorAndAnEmptyList) {
    open();
    form.hide();
    QFile::remove(SystemLogFilePath());
    ScriptedMessages boxes{mrOk};
    form.show();
    EXPECT_EQ(form.ListBox->count(), 0);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("ファイル[") + SystemLogFilePath() + QStringLiteral("]を開けません。")));
}

TEST_F(ShowLogTest, ExportWritesTheCsvAndSaysSo) {
    open();
    ScriptedMessages boxes{mrYes, mrOk};
    ScriptedFiles files;
    files.answer(out + QStringLiteral("ログ"));  // the default extension is added
    form.mnCSVClick();

    EXPECT_EQ(readBytes(out + QStringLiteral("ログ.csv")), csv);
    EXPECT_EQ(boxes.texts(), (QStringList{Ask, Done}));
    EXPECT_EQ(boxes.requests()[0].type, mtConfirmation);
    EXPECT_EQ(boxes.requests()[0].buttons, mbYesNo);
    EXPECT_EQ(boxes.requests()[1].type, mtInformation);
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& save = files.requests()[0];
    EXPECT_EQ(save.kind, FileDialogKind::Save);
    EXPECT_EQ(save.options.Filter, QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv"));
    EXPECT_EQ(save.options.DefaultExt, QStringLiteral("csv"));
    EXPECT_TRUE(save.options.OverwritePrompt);
    EXPECT_EQ(readBytes(SystemLogFilePath()), log);
}

TEST_F(ShowLogTest, ExportReplacesAnExistingFile) {
    open();
    writeBytes(out + QStringLiteral("old.csv"), QByteArray(5000, 'x'));
    ScriptedMessages boxes{mrYes, mrOk};
    ScriptedFiles files;
    files.answer(out + QStringLiteral("old.csv"));
    form.mnCSVClick();
    EXPECT_EQ(readBytes(out + QStringLiteral("old.csv")), csv);
}

TEST_F(ShowLogTest, NoOrCancelWritesNothing) {
    open();
    {
        ScriptedMessages boxes{mrNo};
        ScriptedFiles files;  // no dialog may open
        form.mnCSVClick();
        EXPECT_EQ(boxes.texts(), QStringList{Ask});
    }
    {
        ScriptedMessages boxes{mrYes};
        ScriptedFiles files;
        files.cancel();
        form.mnCSVClick();
        EXPECT_EQ(boxes.texts(), QStringList{Ask});
        EXPECT_TRUE(files.allAnswered());
    }
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(ShowLogTest, UnwritableTargetGivesTheErrorAndKeepsTheLog) {
    open();
    // The target's folder is a regular file: nothing can be created inside it, whoever runs the test.
    writeBytes(out + QStringLiteral("notafolder"), "keep");
    const QString target = out + QStringLiteral("notafolder/log.csv");
    ScriptedMessages boxes{mrYes, mrOk};
    ScriptedFiles files;
    files.answer(target);
    form.mnCSVClick();

    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[1].type, mtError);
    EXPECT_TRUE(boxes.texts()[1].startsWith(QStringLiteral("ファイル[") + target + QStringLiteral("]に書き込めません。\r")))
        << boxes.texts()[1].toStdString();
    EXPECT_FALSE(boxes.texts().contains(Done));
    EXPECT_EQ(readBytes(out + QStringLiteral("notafolder")), QByteArray("keep"));
    EXPECT_EQ(readBytes(SystemLogFilePath()), log);
    EXPECT_EQ(form.ListBox->count(), 3);
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notafolder"});
}
