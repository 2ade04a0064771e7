// The new copies of the settings file that its writes left when a crash or a kill cut them short: removed at the
// start with the other copies left behind, and nothing else, never while a write of the other program is under
// way.

#include "shared/core/saved_file.h"

#include "common/qstring_printer.h"
#include "common/test_files.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsWritesLeftTest : public ::testing::Test {
protected:
    void SetUp() override {
        settingsFolder_ = home_.filePath(QStringLiteral("TavenorHome"));
        ASSERT_TRUE(QDir().mkpath(settingsFolder_ + QStringLiteral("/Data")));
        IniFilePath = inSettings(QStringLiteral("Tavenor.ini"));
        writeFile(IniFilePath, "[Option]\r\nCorpName=x\r\n");
    }
    void TearDown() override { IniFilePath.clear(); }

    QString inSettings(const QString& name) const { return QDir(settingsFolder_).filePath(name); }
    QString settingsFolder() const { return settingsFolder_; }

    QStringList namesLeft() const {
        QStringList names = QDir(settingsFolder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

private:
    QTemporaryDir home_;
    QString settingsFolder_;
};

// Names as the settings file's writes give their new copies (a full stop, six letters and ".writing" after its
// name).
const QStringList WritesLeft = {QStringLiteral("Tavenor.ini.mMvTck.writing"), QStringLiteral("Tavenor.ini.ftpntb.writing")};

TEST_F(SettingsWritesLeftTest, OnlyTheCopiesOfTheSettingsWritesAreRemoved) {
    for (const QString& name : WritesLeft) writeOldFile(inSettings(name), "[Option]\r\nCorpName=y\r\n");
    const QStringList othersFiles = {
        QStringLiteral("Tavenor.ini.bak"),       QStringLiteral("Tavenor.ini.old123"),
        QStringLiteral("Tavenor.ini.backup"),    QStringLiteral("Tavenor.ini.before"),
        QStringLiteral("Tavenor.ini.ABCdef"),    QStringLiteral("Tavenor.ini.writing"),
        QStringLiteral("Tavenor.ini.abcdefg.writing"), QStringLiteral("Tavenor.ini.AbCdEf.writing.txt"),
        QStringLiteral("tavenor.ini.AbCdEf.writing"),  QStringLiteral("Other.ini.AbCdEf.writing"),
        QStringLiteral("Tavenor.ini.staged"),    // a restore's copy, which its next start completes
        QStringLiteral("Tavenor.ini.saving"),    // a save's copy, left while it may be under way
    };
    for (const QString& name : othersFiles) writeFile(inSettings(name), "mine");
    ASSERT_TRUE(QDir().mkpath(inSettings(QStringLiteral("Tavenor.ini.Folder.writing"))));
    ASSERT_TRUE(QFile::link(inSettings(QStringLiteral("Tavenor.ini.bak")), inSettings(QStringLiteral("Tavenor.ini.LinkTo.writing"))));
    const QString inData = QDir(settingsFolder()).filePath(QStringLiteral("Data/Tavenor.ini.mMvTck.writing"));
    writeOldFile(inData, "data");

    EXPECT_TRUE(RemoveStaleSavingCopies(settingsFolder() + QStringLiteral("/Data/")).isEmpty());
    EXPECT_TRUE(QFile::exists(inData)) << "only the settings file's folder holds its writes";
    const QStringList before = namesLeft();
    EXPECT_TRUE(RemoveLeftoverSettingsWrites(IniFilePath).isEmpty());

    QStringList expected = before;
    for (const QString& name : WritesLeft) expected.removeOne(name);
    EXPECT_EQ(namesLeft(), expected);
    for (const QString& name : othersFiles) EXPECT_EQ(readFileIfExists(inSettings(name)), "mine") << qPrintable(name);
    EXPECT_TRUE(QFileInfo(inSettings(QStringLiteral("Tavenor.ini.LinkTo.writing"))).isSymLink());
    EXPECT_EQ(readFile(IniFilePath), "[Option]\r\nCorpName=x\r\n");
    EXPECT_FALSE(QFile::exists(IniFilePath + QStringLiteral(".lock")));
}

// The other program holds the settings file's lock while its new copy exists: then nothing of the kind is
// removed, and the start does not wait for it; the next start removes what is left.
TEST_F(SettingsWritesLeftTest, NothingIsRemovedWhileTheOtherProgramWrites) {
    for (const QString& name : WritesLeft) writeOldFile(inSettings(name), "[Option]\r\n");
    QLockFile otherProgramsWrite(IniFilePath + QStringLiteral(".lock"));
    ASSERT_TRUE(otherProgramsWrite.tryLock(0));
    EXPECT_TRUE(RemoveLeftoverSettingsWrites(IniFilePath).isEmpty());
    for (const QString& name : WritesLeft) EXPECT_TRUE(QFile::exists(inSettings(name))) << qPrintable(name);

    otherProgramsWrite.unlock();
    EXPECT_TRUE(RemoveLeftoverSettingsWrites(IniFilePath).isEmpty());
    for (const QString& name : WritesLeft) EXPECT_FALSE(QFile::exists(inSettings(name))) << qPrintable(name);
}

}  // namespace
