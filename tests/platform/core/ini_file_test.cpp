#include "platform/core/ini_file.h"

#include "common/full_disk.h"
#include "common/qstring_printer.h"
#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/lock_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("Tavenor.ini")); }

    // A file with a single key, for the value tests.
    TIniFile withValue(const QString& value) const {
        writeFile(path(), "[S]\r\nK=" + cp932::encode(value) + "\r\n");
        return TIniFile(path());
    }

private:
    QTemporaryDir dir_;
};

TEST_F(IniFileTest, WritesAndReadsCp932WithCrLf) {
    TIniFile ini(path());
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("株式会社ﾃｽﾄ①")));
    EXPECT_EQ(readFileIfExists(path()), "[Option]\r\nCorpName=" + cp932::encode(QStringLiteral("株式会社ﾃｽﾄ①")) + "\r\n");
    EXPECT_EQ(readFileIfExists(path()).mid(19, 8).toHex(), QByteArray("8a948eae89ef8ed0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()), QStringLiteral("株式会社ﾃｽﾄ①"));
}

// A file that another editor wrote: mixed-case names, comments, blank lines, LF and CR LF line ends, a line
// that is not valid CP932 and no line end after the last line.
QByteArray foreignFile() {
    return "; written by hand\n"
           "[option]\n"
           "corpname = " + cp932::encode(QStringLiteral("有限会社　山田商店")) + " \n"
           "PayDay=25\r\n"
           "; Rate=9.9\n"
           "; \x85\x40\n"
           "\n"
           "[Window]\n"
           "Left=10\n"
           "Top = 20";
}

TEST_F(IniFileTest, ReadsAFileWrittenElsewhere) {
    writeFile(path(), foreignFile());
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()),
              QStringLiteral("有限会社　山田商店"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("OPTION"), QStringLiteral("payday"), 0), 25);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("window"), QStringLiteral("TOP"), 0), 20);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), 0), 10);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("; Rate"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("Rate"), QStringLiteral("-")), QStringLiteral("-"));
}

// One object reads the file once: its later reads answer from that reading, not from the file as it is
// changed behind it; its own write reads the file again, and a new object reads it anew.
TEST_F(IniFileTest, AnObjectReadsTheFileOnceUntilItWrites) {
    writeFile(path(), "[Option]\r\nA=1\r\nB=1\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 1);

    writeFile(path(), "[Option]\r\nA=2\r\nB=2\r\n");
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("B"), 0), 1);
    EXPECT_EQ(TIniFile(path()).ReadInteger(QStringLiteral("Option"), QStringLiteral("B"), 0), 2);

    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("C"), 3));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("C"), 0), 3);
    EXPECT_EQ(readFileIfExists(path()), "[Option]\r\nA=2\r\nB=2\r\nC=3\r\n");
}

TEST_F(IniFileTest, WritingOneKeyKeepsTheRestOfTheFile) {
    writeFile(path(), foreignFile());
    TIniFile ini(path());
    ASSERT_TRUE(ini.WriteString(QStringLiteral("OPTION"), QStringLiteral("CORPNAME"), QStringLiteral("山田")));
    EXPECT_EQ(readFileIfExists(path()),
              "; written by hand\r\n"
              "[option]\r\n"
              "corpname=" + cp932::encode(QStringLiteral("山田")) + "\r\n"
              "PayDay=25\r\n"
              "; Rate=9.9\r\n"
              "; \x85\x40\r\n"
              "\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "Top = 20\r\n");
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSectionAndNewSectionToTheEndOfTheFile) {
    writeFile(path(), foreignFile());
    TIniFile ini(path());
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("Rounding"), 2));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("PrintInfo"), QStringLiteral("Color"), QStringLiteral("1")));
    EXPECT_EQ(readFileIfExists(path()),
              "; written by hand\r\n"
              "[option]\r\n"
              "corpname = " + cp932::encode(QStringLiteral("有限会社　山田商店")) + " \r\n"
              "PayDay=25\r\n"
              "; Rate=9.9\r\n"
              "; \x85\x40\r\n"
              "Rounding=2\r\n"
              "\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "Top = 20\r\n"
              "[PrintInfo]\r\n"
              "Color=1\r\n");
}

TEST_F(IniFileTest, ValueIsTrimmedAndLosesOnePairOfQuotes) {
    struct Case { const char16_t* stored; const char16_t* read; };
    const Case cases[] = {
        {u"  plain  ", u"plain"},
        {u"\"  kept blanks  \"", u"  kept blanks  "},
        {u" \"\" ", u""},
        {u"\"", u"\""},
        {u"\"\"twice\"\"", u"\"twice\""},
        {u"a\"b\"", u"a\"b\""},
        {u"　全角空白　", u"　全角空白　"},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        EXPECT_EQ(withValue(stored).ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")),
                  QString::fromUtf16(c.read)) << stored.toStdString();
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("Nil")), QStringLiteral("Nil"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("PayDay"), 25), 25);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("Flag"), true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Option"), QStringLiteral("Rate"), 0.6), 0.6);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, MissingKeyOrSectionGivesDefault) {
    writeFile(path(), "[Option]\r\nPayDay=25\r\nEmpty=\r\n[Other]\r\nKey=x\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("None"), QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("Empty"), 7), 7);
}

TEST_F(IniFileTest, ReadIntegerTakesDecimalOrHexElseDefault) {
    struct Case { const char* stored; int read; };
    const Case cases[] = {
        {"42", 42}, {" 42 ", 42}, {"\"42\"", 42}, {"-7", -7}, {"+7", 7}, {"007", 7},
        {"$1F", 31}, {"0x1f", 31}, {"0X10", 16}, {"-$10", -16}, {"$FFFFFFFF", -1},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 99}, {"$100000000", 99}, {"12abc", 99}, {"1.5", 99}, {"", 99}, {"$", 99}, {"--1", 99},
        {"１２", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withValue(QString::fromUtf8(c.stored)).ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 99), c.read)
            << c.stored;
    }
}

TEST_F(IniFileTest, ReadBoolIsAnIntegerOtherThanZero) {
    struct Case { const char* stored; bool whenDefaultFalse; bool whenDefaultTrue; };
    const Case cases[] = {
        {"1", true, true}, {"0", false, false}, {"2", true, true}, {"-1", true, true},
        {"True", false, true}, {"", false, true},
    };
    for (const Case& c : cases) {
        TIniFile ini = withValue(QString::fromUtf8(c.stored));
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), false), c.whenDefaultFalse) << c.stored;
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), true), c.whenDefaultTrue) << c.stored;
    }
}

TEST_F(IniFileTest, ReadFloatTakesPointDecimalElseDefault) {
    struct Case { const char* stored; double read; };
    const Case cases[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {"9", 9.0}, {"1e3", 1000.0}, {"1e-04", 0.0001},
        {"1,5", -1.0}, {"abc", -1.0}, {"", -1.0}, {"inf", -1.0}, {"nan", -1.0}, {"1,000.5", -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(withValue(QString::fromUtf8(c.stored)).ReadFloat(QStringLiteral("S"), QStringLiteral("K"), -1.0), c.read)
            << c.stored;
    }
}

// Booleans are kept as 1 and 0.
TEST_F(IniFileTest, WritesIntegersThatReadBackAsBooleans) {
    TIniFile ini(path());
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Int"), -15));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Yes"), 1));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("No"), 0));
    EXPECT_EQ(readFileIfExists(path()), QByteArray("[S]\r\nInt=-15\r\nYes=1\r\nNo=0\r\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Int"), 0), -15);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Yes"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("No"), true));
}

TEST_F(IniFileTest, WriteFailsInAMissingFolder) {
    const QString folder = QFileInfo(path()).absolutePath() + QStringLiteral("/missing");
    TIniFile ini(folder + QStringLiteral("/Tavenor.ini"));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("Key"), QStringLiteral("x")));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(IniFileTest, ValueTheFileCannotHoldIsNotWritten) {
    const QByteArray before = "[Option]\r\nBackupPath=/old\r\n";
    writeFile(path(), before);
    TIniFile ini(path());
    const char16_t* const values[] = {
        u"/a\n[Option]\nPassword=",
        u"/a\rb",
        u"/home/Müller/backup",  // no ü in CP932: it would read back as M?ller
        u"/home/한국",
        u"/x😀",
    };
    for (const char16_t* value : values) {
        const QString text = QString::fromUtf16(value);
        EXPECT_FALSE(TIniFile::CanHold(text)) << text.toStdString();
        EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), text)) << text.toStdString();
        EXPECT_EQ(readFileIfExists(path()), before) << text.toStdString();
    }
    EXPECT_TRUE(TIniFile::CanHold(QStringLiteral("/home/髙橋/バックアップ①～")));
}

TEST_F(IniFileTest, QuotedValueIsAlwaysWrittenInsideQuotes) {
    TIniFile ini(path());
    for (const QString& value : {QStringLiteral("出勤日数"), QStringLiteral("  所定日数 "), QStringLiteral("\"x\""), QString()}) {
        ASSERT_TRUE(ini.WriteStrings(QStringLiteral("S"), {{QStringLiteral("K"), value, true}}));
        EXPECT_EQ(readFileIfExists(path()), "[S]\r\nK=\"" + cp932::encode(value) + "\"\r\n");
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), value);
    }
    // One value the file cannot hold leaves every key unwritten.
    EXPECT_FALSE(ini.WriteStrings(QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("1")},
                                                        {QStringLiteral("K"), QString::fromUtf16(u"Müller"), true}}));
    EXPECT_EQ(readFileIfExists(path()), QByteArray("[S]\r\nK=\"\"\r\n"));
}

// Whatever is written reads back as it was, blanks and quotes at its ends included.
TEST_F(IniFileTest, WrittenValueReadsBackAsItWas) {
    const struct {
        const char16_t* value;
        const char* stored;
    } cases[] = {
        {u"/backup", "/backup"},
        {u"/backup ", "\"/backup \""},
        {u" lead", "\" lead\""},
        {u"\ttab", "\"\ttab\""},
        {u"\"quoted\"", "\"\"quoted\"\""},
        {u"\"\"", "\"\"\"\""},
        {u"\"", "\""},
        {u"a\"b", "a\"b"},
        {u"\"open", "\"open"},
        {u"", ""},
    };
    TIniFile ini(path());
    for (const auto& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), value)) << c.stored;
        EXPECT_EQ(readFileIfExists(path()), QByteArray("[S]\r\nK=") + c.stored + "\r\n");
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), value) << c.stored;
    }
}

TEST_F(IniFileTest, SeveralKeysAreWrittenTogetherOrNotAtAll) {
    const QByteArray before = "[Option]\r\nA=1\r\n[Window]\r\nState=wsNormal\r\n";
    writeFile(path(), before);
    TIniFile ini(path());
    ASSERT_TRUE(ini.WriteStrings(QStringLiteral("Option"), {{QStringLiteral("a"), QStringLiteral("2")},
                                                            {QStringLiteral("B"), QStringLiteral("x ")}}));
    EXPECT_EQ(readFileIfExists(path()), QByteArray("[Option]\r\nA=2\r\nB=\"x \"\r\n[Window]\r\nState=wsNormal\r\n"));

    // One value that cannot be written keeps every other one out as well.
    const QByteArray written = readFileIfExists(path());
    EXPECT_FALSE(ini.WriteStrings(QStringLiteral("Option"), {{QStringLiteral("A"), QStringLiteral("3")},
                                                             {QStringLiteral("C"), QStringLiteral("x\ny")}}));
    EXPECT_EQ(readFileIfExists(path()), written);
}

// Keys of several sections go in one update: one reading of the file, all of them or none, and a file that holds
// them already is left as it is (a read-only one included).
TEST_F(IniFileTest, SeveralSectionsAreWrittenInOneUpdateOnlyWhenTheyChange) {
    writeFile(path(), "[Option]\r\nA=1\r\n[PrintInfo]\r\nDeviceName=PDF\r\n");
    const QList<TIniFile::TSectionValues> values = {
        {QStringLiteral("PrintInfo"), {{QStringLiteral("DeviceName"), QStringLiteral("PDF")},
                                       {QStringLiteral("PaperSize"), QStringLiteral("9")}}},
        {QStringLiteral("Option"), {{QStringLiteral("A"), QStringLiteral("2")}}},
        {QStringLiteral("New"), {{QStringLiteral("K"), QStringLiteral(" v")}}}};
    const QByteArray after =
        "[Option]\r\nA=2\r\n[PrintInfo]\r\nDeviceName=PDF\r\nPaperSize=9\r\n[New]\r\nK=\" v\"\r\n";
    int readings = 0;
    BeforeIniFileRead = [&readings](const QString&) { ++readings; };
    EXPECT_TRUE(TIniFile(path()).WriteChangedStrings(values));
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(readFileIfExists(path()), after);

    const QDateTime modified = QFileInfo(path()).lastModified();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    EXPECT_TRUE(TIniFile(path()).WriteChangedStrings(values));
    BeforeIniFileRead = nullptr;
    EXPECT_EQ(QFileInfo(path()).lastModified(), modified);
    EXPECT_EQ(readFileIfExists(path()), after);

    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(TIniFile(path()).WriteChangedStrings(
        {{QStringLiteral("Option"), {{QStringLiteral("A"), QStringLiteral("3")}}},
         {QStringLiteral("PrintInfo"), {{QStringLiteral("DeviceName"), QStringLiteral("x\ny")}}}}));
    EXPECT_EQ(readFileIfExists(path()), after);
}

TEST_F(IniFileTest, AReadOnlyFileIsNotWritten) {
    const QByteArray before = "[Option]\r\nA=1\r\n";
    writeFile(path(), before);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    TIniFile ini(path());
    EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_FALSE(ini.WriteStrings(QStringLiteral("Option"), {{QStringLiteral("B"), QStringLiteral("2")}}));
    EXPECT_EQ(readFileIfExists(path()), before);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("A"), 0), 1);
    EXPECT_EQ(ini.WriteError(), QString());  // the disk said nothing
}

// ---- two programs writing the one file ----

const QByteArray SettingsBefore = "[Option]\r\nCorpName=" + cp932::encode(QStringLiteral("株式会社テスト")) +
                                  "\r\nListFile=pbkdf2-sha256$1$c2FsdA==$x\r\n";

// Takes the file away at the first reading and puts it back at the next, as another program's new copy taking
// its place looked to a reader; counts the readings.
struct FileAwayForAMoment {
    explicit FileAwayForAMoment(const QString& path) {
        BeforeIniFileRead = [this, path](const QString& fileName) {
            EXPECT_EQ(fileName, path);
            if (++Readings == 1) QFile::rename(path, path + QStringLiteral(".away"));
            if (Readings == 2) QFile::rename(path + QStringLiteral(".away"), path);
        };
    }
    ~FileAwayForAMoment() { BeforeIniFileRead = nullptr; }
    int Readings = 0;
};

TEST_F(IniFileTest, AWriterThatFindsTheFileMissingForAMomentKeepsEveryKey) {
    writeFile(path(), SettingsBefore);
    FileAwayForAMoment away(path());
    ASSERT_TRUE(TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
    EXPECT_EQ(away.Readings, 2);
    EXPECT_EQ(readFileIfExists(path()), SettingsBefore + "BackupPath=/b\r\n");
}

// A new settings folder has no file yet: the first write makes it without waiting for it to appear.
TEST_F(IniFileTest, AWriterDoesNotWaitForAFileThatDoesNotExist) {
    int readings = 0;
    BeforeIniFileRead = [&readings](const QString&) { ++readings; };
    const bool written = TIniFile(path()).WriteString(QStringLiteral("PrintInfo"), QStringLiteral("FormType"), QStringLiteral("3"));
    BeforeIniFileRead = nullptr;
    EXPECT_TRUE(written);
    EXPECT_LE(readings, 2);
    EXPECT_EQ(readFileIfExists(path()), QByteArray("[PrintInfo]\r\nFormType=3\r\n"));
}

TEST_F(IniFileTest, AReaderThatFindsTheFileMissingForAMomentReadsItAgain) {
    writeFile(path(), SettingsBefore);
    FileAwayForAMoment away(path());
    EXPECT_EQ(TIniFile(path()).ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()),
              QStringLiteral("株式会社テスト"));
    EXPECT_EQ(away.Readings, 2);
}

// A settings file that is there but cannot be read is never taken for an empty one: every write is refused
// after reading it again, and nothing is put in its place.
TEST_F(IniFileTest, AWriterRefusesAFileThatStaysUnreadable) {
    ASSERT_TRUE(QDir().mkdir(path()));  // a name that cannot be opened as a file
    int readings = 0;
    BeforeIniFileRead = [&](const QString&) { ++readings; };
    TIniFile ini(path());
    EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
    EXPECT_GT(readings, 1);
    BeforeIniFileRead = nullptr;
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

// A write waits for the lock that another writer holds, and then writes over what that writer left.
TEST_F(IniFileTest, AWriteWaitsForTheLockOfAnotherWriter) {
    writeFile(path(), SettingsBefore);
    QLockFile other(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    QByteArray whileLocked;
    std::thread otherWriter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        whileLocked = readFileIfExists(path());
        writeFile(path(), SettingsBefore + "PayDay=25\r\n");
        other.unlock();
    });
    const bool written = TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b"));
    otherWriter.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(whileLocked, SettingsBefore);
    EXPECT_EQ(readFileIfExists(path()), SettingsBefore + "PayDay=25\r\nBackupPath=/b\r\n");
}

// The lock of a program that was killed while it wrote does not stop the next write: neither one naming the
// ended process nor one left empty (killed between making the file and writing its process id into it), here
// ten seconds old, short of the half minute after which any lock of a writer counts as left behind.
TEST_F(IniFileTest, ALockLeftByAnEndedProgramIsTakenOver) {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    for (const QByteArray& left : {QByteArray::number(pid) + "\ntrue\n\n", QByteArray()}) {
        writeFile(path(), SettingsBefore);
        writeFileWrittenAgo(path() + QStringLiteral(".lock"), left, 10);
        ASSERT_TRUE(TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")))
            << left.constData();
        EXPECT_EQ(readFileIfExists(path()), SettingsBefore + "BackupPath=/b\r\n");
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
    }
}

std::vector<QString> LockReports;

// Something other than a plain file in the lock's place (a folder, a link, a pipe) fails every write at once,
// leaving the file as it was, and is named once; a reader, which only waits for writers, reports nothing.
TEST(IniFileLock, ALockPathThatCannotBeUsedFailsTheWritesAndIsNamedOnce) {
    const std::function<bool(const QString&)> blockers[] = {
        [](const QString& lock) { return QDir().mkpath(lock); },
        [](const QString& lock) { return QFile::link(lock + QStringLiteral(".gone"), lock); },
        [](const QString& lock) {
            writeFileWrittenAgo(lock + QStringLiteral(".target"), QByteArray(), 60);
            return QFile::link(lock + QStringLiteral(".target"), lock);
        },
        [](const QString& lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
    };
    SetUnusableLockFileReporter([](const QString& message) { LockReports.push_back(message); });
    for (const auto& block : blockers) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tavenor.ini"));
        const QString lock = path + QStringLiteral(".lock");
        ASSERT_TRUE(block(lock));
        LockReports.clear();
        EXPECT_EQ(TIniFile(path).ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("-")),
                  QStringLiteral("-"));
        EXPECT_TRUE(LockReports.empty());

        writeFile(path, SettingsBefore);
        TIniFile ini(path);
        EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
        EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("PayDay"), QStringLiteral("25")));
        EXPECT_EQ(readFileIfExists(path), SettingsBefore);
        EXPECT_EQ(LockReports, std::vector<QString>{UnusableLockFileMessage(lock)});
    }
    SetUnusableLockFileReporter(nullptr);
}

// Two programs each writing hundreds of keys, one at a time: no key is lost, and neither ever finds the file
// without the company name, its own keys or the other's keys that it saw before (the writers check that after
// each write).
TEST_F(IniFileTest, TwoProgramsWritingAtOnceLoseNoKey) {
    writeFile(path(), SettingsBefore);
    constexpr int KeysEach = 250;
    QProcess first;
    QProcess second;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(INI_WRITER_PROCESS), {path(), QStringLiteral("A"), QString::number(KeysEach)});
    second.start(QStringLiteral(INI_WRITER_PROCESS), {path(), QStringLiteral("B"), QString::number(KeysEach)});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()), QStringLiteral("株式会社テスト"));
    EXPECT_TRUE(iniKeys(path(), QStringLiteral("Option")).contains(QStringLiteral("ListFile"), Qt::CaseInsensitive));
    EXPECT_EQ(iniKeys(path(), QStringLiteral("Keys")).size(), 2 * KeysEach);
    for (int i = 0; i < KeysEach; ++i) {
        for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
            ASSERT_EQ(ini.ReadInteger(QStringLiteral("Keys"), prefix + QString::number(i), -1), i) << qPrintable(prefix) << i;
        }
    }
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

// The names that the folder sees a write make (watched through inotify): what a write cut short can leave.
QStringList NamesMadeBy(const QString& folder, const std::function<void()>& write) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_FROM), 0);
    write();
    QStringList names;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) names << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    names.removeDuplicates();  // a name made and then renamed shows twice
    return names;
}

// The new copy that a write puts in the file's place is one that the start knows for a write's when a kill
// leaves it; nothing else of the folder is.
TEST_F(IniFileTest, TheNewCopyOfAWriteIsKnownForOne) {
    writeFile(path(), SettingsBefore);
    const QStringList made = NamesMadeBy(QFileInfo(path()).absolutePath(), [this] {
        ASSERT_TRUE(TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
    });
    const QString folder = QFileInfo(path()).absolutePath() + QLatin1Char('/');
    QStringList copies;
    for (const QString& name : made) {
        if (IsIniWriteCopy(path(), folder + name)) copies << name;
    }
    EXPECT_EQ(copies.size(), 1) << qPrintable(made.join(u' '));
    EXPECT_TRUE(made.contains(QStringLiteral("Tavenor.ini.lock")));
    EXPECT_FALSE(QFile::exists(folder + copies.value(0)));

    // Names that people give their own copies, and those of other files, are never a write's.
    const char* const notCopies[] = {
        "Tavenor.ini",        "Tavenor.ini.lock",   "Tavenor.ini.backup", "Tavenor.ini.before",
        "Tavenor.ini.ABCdef", "Tavenor.ini.saving", "Tavenor.ini.staged", "Tavenor.ini.writing",
        "Tavenor.ini.abc12f.writing",     "Tavenor.ini.abcdefg.writing", "Tavenor.ini.abcdef.writing.txt",
        "Tavenor.ini.abcdef.WRITING",     "Other.ini.abcdef.writing",    "Other/Tavenor.ini.mMvTck.writing",
    };
    for (const char* name : notCopies) EXPECT_FALSE(IsIniWriteCopy(path(), folder + QLatin1String(name))) << name;
}

// A write that fails part of the way through its new copy (here the file size limit stops the copy's bytes)
// is reported, leaves the file as it was and removes its copy.
TEST_F(IniFileTest, AFailedWriteLeavesTheFileWholeAndNoCopy) {
    writeFile(path(), SettingsBefore);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Set once the lock is held, whose file must still be written.
    BeforeIniFileRead = [&](const QString&) {
        limit.rlim_cur = 8;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    const bool written = TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b"));
    BeforeIniFileRead = nullptr;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFileIfExists(path()), SettingsBefore);
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Tavenor.ini")});
}

// A write onto a full disk, whether its new copy cannot be made or its bytes find no room, says why; the file
// stays as it was and no copy is left. Once there is room again, the write goes through and says nothing.
TEST_F(IniFileTest, AWriteOntoAFullDiskSaysTheDiskIsFull) {
    writeFile(path(), SettingsBefore);
    const struct {
        const char* disk;
        TDiskCalls calls;
    } cases[] = {
        {"no new file can be made", DiskWithNoFreeInodes()},
        {"no room at all", DiskWithRoomFor(0)},
        {"room for part of the file", DiskWithRoomFor(10)},
    };
    TIniFile ini(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        const QScopedValueRollback full(Disk, c.calls);
        EXPECT_FALSE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
        EXPECT_EQ(ini.WriteError(), QStringLiteral("ディスクの空き容量が足りません。"));
        EXPECT_EQ(readFileIfExists(path()), SettingsBefore);
        EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Tavenor.ini")});
    }
    EXPECT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
    EXPECT_EQ(ini.WriteError(), QString());
}

// A write keeps the permission bits of the file it replaces; a new file gets those of any new file (readable
// and writable by all, less the umask).
TEST_F(IniFileTest, AWriteKeepsThePermissionBitsOfTheFile) {
    using P = QFileDevice;
    const struct {
        const char* what;
        std::optional<QFileDevice::Permissions> before;
        mode_t umask;
        QFileDevice::Permissions after;
    } cases[] = {
        {"private", P::ReadOwner | P::WriteOwner, 022, P::ReadOwner | P::WriteOwner},
        {"group writable", P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup, 077,
         P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup},
        {"readable by all", P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther, 077,
         P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther},
        {"new, umask 022", std::nullopt, 022, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther},
        {"new, umask 077", std::nullopt, 077, P::ReadOwner | P::WriteOwner},
    };
    const P::Permissions userBits = P::ReadUser | P::WriteUser | P::ExeUser;  // the owner's, as this user sees them
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        if (c.before) {
            writeFile(path(), SettingsBefore);
            ASSERT_TRUE(QFile::setPermissions(path(), *c.before));
        }
        const mode_t previousUmask = ::umask(c.umask);
        const bool written = TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b"));
        ::umask(previousUmask);
        ASSERT_TRUE(written);
        EXPECT_EQ(QFileInfo(path()).permissions() & ~userBits, c.after);
        EXPECT_TRUE(readFileIfExists(path()).endsWith("BackupPath=/b\r\n"));
    }
}

// A settings file that is a link is written through it: the link stays and the file it points to (in
// another folder here) changes; the new copy is made beside that file.
TEST_F(IniFileTest, ASettingsFileThatIsALinkIsWrittenThroughIt) {
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("本物.ini"));
    writeFile(real, SettingsBefore);
    ASSERT_TRUE(QFile::link(real, path()));
    const QStringList made = NamesMadeBy(elsewhere.path(), [this] {
        ASSERT_TRUE(TIniFile(path()).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QStringLiteral("/b")));
    });
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), real);
    EXPECT_EQ(readFileIfExists(real), SettingsBefore + "BackupPath=/b\r\n");
    EXPECT_EQ(made.size(), 1) << qPrintable(made.join(u' '));
    EXPECT_TRUE(made.value(0).startsWith(QStringLiteral("本物.ini.")) && made.value(0).endsWith(QStringLiteral(".writing")))
        << qPrintable(made.join(u' '));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("本物.ini")});
}

}  // namespace
