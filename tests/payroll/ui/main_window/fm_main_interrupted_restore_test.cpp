// A restore that was ended half-way (by a crash or a kill) is finished by the next start before it reads the
// settings or the data, and the start says what it did; the year's file is never made anew as an empty year.

#include "payroll/core/periods/backup_restore.h"
#include "payroll/ui/main_window/fm_main.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include "main_window_support.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Killed {};

QString thisYearsFileName() {
    const QDate today = QDate::currentDate();
    if (today.year() == 2019) return QStringLiteral("平成31年給与･賞与.dat");
    return QStringLiteral("令和%1年給与･賞与.dat").arg(today.year() - 2018, 2, 10, QLatin1Char('0'));
}

// A year with nothing entered, told apart by fill in the header's spare bytes, which nothing reads.
QByteArray yearImage(char fill) {
    QByteArray image(YearFileSize, '\0');
    image.replace(0, sizeof(double), QByteArray(sizeof(double), fill));
    return image;
}

class InterruptedRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        CurrentSel = TCurrentSelection();
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        backupFolder = home_.path() + QStringLiteral("/backup/");
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        writeFile(backupFolder + thisYearsFileName(), yearImage('\x02'));
        writeFile(backupFolder + QStringLiteral("Tavenor.ini"), "[Option]\r\nCorpName=Backup\r\n");
    }

    // The data before the restore: this year's file and the settings file.
    void writeCurrentData() {
        QDir(DataFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        writeFile(DataFolder + thisYearsFileName(), yearImage('\x01'));
        writeFile(IniFilePath, "[Option]\r\nCorpName=Now\r\n");
    }

    // Stops a restore at the first step after which `stopped` holds; false when it never does.
    bool stopRestoreWhen(const std::function<bool()>& stopped) {
        for (int step = 0; step < 100; ++step) {
            writeCurrentData();
            int count = 0;
            BeforeCopyRunStep = [&count, step] {
                if (count++ == step) throw Killed{};
            };
            bool killed = false;
            try {
                RestoreData(backupFolder, DataFolder, IniFilePath);
            } catch (const Killed&) {
                killed = true;
            }
            BeforeCopyRunStep = nullptr;
            if (!killed) return false;
            if (stopped()) return true;
        }
        return false;
    }

    FreshHome home_;
    QString backupFolder;
};

TEST_F(InterruptedRestoreTest, NextStartFinishesTheRestoreAndSaysSo) {
    const QString yearFile = DataFolder + thisYearsFileName();
    const struct {
        const char* what;
        std::function<bool()> stopped;
        QString message;
        QByteArray year;
        QByteArray corpName;
    } cases[] = {
        // This year's file is put aside and its copy has not taken its place yet.
        {"while switching",
         [&] { return !QFileInfo::exists(yearFile) && QFileInfo::exists(yearFile + QStringLiteral(".replaced")); },
         QStringLiteral("中断されていた復元を最後まで行いました。"), yearImage('\x02'), "Backup"},
        {"while copying", [&] { return QFileInfo::exists(yearFile + QStringLiteral(".staged")); },
         QStringLiteral("中断されていた復元を取り消し、復元の前の状態に戻しました。"), yearImage('\x01'), "Now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(stopRestoreWhen(c.stopped));

        ScriptedMessages messages({mrOk});
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts()[0], c.message);
        EXPECT_EQ(messages.requests()[0].type, mtInformation);
        EXPECT_EQ(readFile(yearFile), c.year);
        EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()),
                  QString::fromLatin1(c.corpName));
        QStringList left = QDir(DataFolder).entryList(QDir::Files);
        EXPECT_EQ(left, QStringList{thisYearsFileName()});
    }
}

}  // namespace
