#include "common/test_files.h"
#include "shared/core/year_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class YearFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("令和08年給与･賞与.dat"));
        ClearPeriodRecords();
        std::memset(&YearHeader, 0, sizeof YearHeader);
    }

    QTemporaryDir dir;
    QString path;
};

// Fills every period of the image with a recognisable byte.
QByteArray patternedImage() {
    QByteArray image(YearFileSize, '\0');
    for (int p = 1; p <= 15; ++p) {
        std::memset(image.data() + YearFilePeriodOffset(p - 1), 0x40 + p, 118800);
    }
    return image;
}

}  // namespace

TEST_F(YearFileTest, NewFileIsWholeAndZero) {
    CreateYearDataImage(path);
    QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes.size(), 1782128);
    EXPECT_EQ(bytes, QByteArray(1782128, '\0'));
}

TEST_F(YearFileTest, FieldsLandAtTheirOffsets) {
    CreateYearDataImage(path);
    YearHeader.HasData[15] = true;
    YearHeader.BonusMonth[2] = 12;
    YearHeader.BonusDay[3] = 25;
    PeriodHeader.CompanyName.setText(QStringLiteral("㈱髙橋商店"));
    PeriodHeader.Payday = 31;
    PeriodHeader.CorporateNumber = 1234567890123LL;
    Employees[2].Name.setText(QStringLiteral("山田太郎"));
    Employees[2].MyNumber = 123456789012LL;
    Attendance[3].Value[atPaidLeaveLeft] = 7.5;
    Payments[100].Amount[psTotal] = 300000;
    Payments[100].Manual[30] = true;
    Deductions[1].Manual[25] = true;
    SavePeriod(path, 15);

    QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), YearFileSize);
    const int block = 1663328;  // period 15, the last block
    auto at = [&](int offset) { return static_cast<unsigned char>(bytes.at(offset)); };
    auto int32At = [&](int offset) { int32_t v; std::memcpy(&v, bytes.constData() + offset, 4); return v; };
    EXPECT_EQ(at(7 + 15), 1);
    EXPECT_EQ(int32At(20 + 4 * 2), 12);
    EXPECT_EQ(int32At(32 + 4 * 3), 25);
    EXPECT_EQ(at(block), 10);  // ㈱髙橋商店: five double-byte characters
    EXPECT_EQ(bytes.mid(block + 1, 4), QByteArray("\x87\x8A\xFB\xFC", 4));
    EXPECT_EQ(int32At(block + 64), 31);
    EXPECT_EQ(bytes.mid(block + 400 + 700 + 27, 9), QByteArray("\x08\x8E\x52\x93\x63\x91\xBE\x98\x59", 9));
    int64_t myNumber;
    std::memcpy(&myNumber, bytes.constData() + block + 400 + 700 + 524, 8);
    EXPECT_EQ(myNumber, 123456789012LL);
    double left;
    std::memcpy(&left, bytes.constData() + block + 70400 + 2 * 200 + 14 * 8, 8);
    EXPECT_EQ(left, 7.5);
    EXPECT_EQ(int32At(block + 90400 + 99 * 148 + 18 * 4), 300000);
    EXPECT_EQ(at(block + 90400 + 99 * 148 + 115 + 30), 1);
    EXPECT_EQ(at(block + 105200 + 107 + 25), 1);
}

TEST_F(YearFileTest, SavingOnePeriodLeavesTheOthersByteIdentical) {
    QByteArray before = patternedImage();
    WriteYearFileImage(path, before);
    LoadPeriodBlock(before, 5);
    Employees[1].Name.setText(QStringLiteral("佐藤"));
    SavePeriod(path, 5);

    QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), YearFileSize);
    for (int p = 1; p <= 15; ++p) {
        if (p == 5) continue;
        int offset = YearFilePeriodOffset(p - 1);
        EXPECT_EQ(after.mid(offset, 118800), before.mid(offset, 118800)) << "period " << p;
    }
    EXPECT_NE(after.mid(YearFilePeriodOffset(4), 118800), before.mid(YearFilePeriodOffset(4), 118800));
}

TEST_F(YearFileTest, WrittenThenReadBackIsIdentical) {
    QByteArray image = patternedImage();
    image[3] = 0x11;  // the header's spare Double is kept as found
    WriteYearFileImage(path, image);
    QByteArray read = ReadYearFileImage(path);
    EXPECT_EQ(read, image);

    TYearFileHeader header;
    LoadYearHeader(read, header);
    LoadPeriodBlock(read, 7);
    StoreYearHeader(read, header);
    StorePeriodBlock(read, 7);
    EXPECT_EQ(read, image);
}

TEST_F(YearFileTest, OnePeriodReadOnItsOwnIsThatPeriodOfTheWholeFile) {
    QByteArray image(YearFileSize, '\0');
    for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 251);
    WriteYearFileImage(path, image);
    for (int period : {1, 7, 15}) {
        SCOPED_TRACE(period);
        const int offset = YearFilePeriodOffset(period - 1);
        const TPeriodHeader header = ReadPeriodHeader(path, period);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&header), sizeof header), image.mid(offset, sizeof header));

        LoadPeriodRecords(*ReadPeriodBlock(path, period));
        QByteArray stored(YearFileSize, '\0');
        StorePeriodBlock(stored, period);
        EXPECT_EQ(stored.mid(offset, 118800), image.mid(offset, 118800));
    }
}

TEST_F(YearFileTest, MissingFileOrOneOfAnotherSizeIsAnErrorAndNothingIsWritten) {
    EXPECT_THROW(ReadYearFileImage(path), YearFileError);
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"short", QByteArray(1000, 'x'), QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path)},
        {"one byte long", patternedImage() + 'x', QStringLiteral("ファイル[%1]が壊れています（長さが合いません）。").arg(path)},
        {"twice as long", patternedImage() + patternedImage(),
         QStringLiteral("ファイル[%1]が壊れています（長さが合いません）。").arg(path)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        try {
            ReadYearFileImage(path);
            ADD_FAILURE() << "read";
        } catch (const YearFileError& error) {
            EXPECT_EQ(error.text(), c.message);
        }
        EXPECT_THROW(ReadYearFileHeader(path), YearFileError);
        EXPECT_THROW(ReadPeriodBlock(path, 15), YearFileError);
        EXPECT_THROW(ReadPeriodHeader(path, 15), YearFileError);
        EXPECT_THROW(SavePeriod(path, 1), YearFileError);
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

// A save writes the new file beside the old one and then puts it in its place; a save that was cut short
// leaves that copy, which the next opening of the data folder removes, and only that; a copy being written
// just now may be the other program's save under way and stays.
TEST_F(YearFileTest, CopiesLeftByASaveCutShortAreRemoved) {
    CreateYearDataImage(path);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".saving")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("令和08年給与･賞与.dat")});

    writeOldFile(path + QStringLiteral(".saving"), patternedImage());  // killed before the copy replaced the file
    writeOldFile(dir.filePath(QStringLiteral("令和07年給与･賞与.dat.saving")), QByteArray(100, 'x'));
    writeFile(dir.filePath(QStringLiteral("源泉徴収(令和08年).dat.saving")), QByteArray(100, 'x'));
    writeFile(dir.filePath(QStringLiteral("システムログ.dat")), "log");
    writeFile(dir.filePath(QStringLiteral("メモ.saving.txt")), "note");
    EXPECT_TRUE(RemoveStaleSavingCopies(dir.path()).isEmpty());
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("システムログ.dat"), QStringLiteral("メモ.saving.txt"),
                                 QStringLiteral("令和08年給与･賞与.dat"),
                                 QStringLiteral("源泉徴収(令和08年).dat.saving")}));
    EXPECT_EQ(readFile(path), QByteArray(YearFileSize, '\0'));

    // A copy that stands in the way of a save (a folder of that name) makes the save fail, not half-write.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".saving/x")));
    EXPECT_THROW(WriteYearFileImage(path, patternedImage()), YearFileError);
    EXPECT_EQ(readFile(path), QByteArray(YearFileSize, '\0'));
}

// A copy that cannot be removed (its folder may not be changed) is named, so that the user hears of it.
TEST_F(YearFileTest, CopiesThatCannotBeRemovedAreNamed) {
    const QString stale = path + QStringLiteral(".saving");
    writeOldFile(stale, QByteArray(100, 'x'));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool folderLocked = !QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    const QStringList notRemoved = folderLocked ? RemoveStaleSavingCopies(dir.path()) : QStringList();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!folderLocked) GTEST_SKIP() << "this user may change any folder";
    EXPECT_EQ(notRemoved, QStringList{stale});
    EXPECT_TRUE(QFile::exists(stale));
    EXPECT_EQ(NotRemovedMessage(notRemoved), QStringLiteral("次の一時ファイルを削除できませんでした。\r") + stale);
}

TEST_F(YearFileTest, UnwritableTargetIsAnError) {
    QString blocked = dir.filePath(QStringLiteral("file"));
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(CreateYearDataImage(blocked + QStringLiteral("/x.dat")), YearFileError);
}

// The copy of a save is made new: a link planted under its name is removed, never written through, and the
// file it points to stays as it was.
TEST_F(YearFileTest, SaveNeverWritesThroughALinkPlantedAsItsCopy) {
    CreateYearDataImage(path);
    const QString victim = dir.filePath(QStringLiteral("outside.txt"));
    writeFile(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, path + QStringLiteral(".saving")));

    WriteYearFileImage(path, patternedImage());
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    EXPECT_EQ(readFile(path), patternedImage());
    EXPECT_FALSE(QFileInfo(path + QStringLiteral(".saving")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".saving")));
}

// A yearly file kept elsewhere behind a link stays a link: the save changes the file it points to.
TEST_F(YearFileTest, YearlyFileThatIsALinkIsWrittenThrough) {
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString real = elsewhere + QStringLiteral("/令和08年給与･賞与.dat");
    CreateYearDataImage(real);
    ASSERT_TRUE(QFile::link(real, path));

    WriteYearFileImage(path, patternedImage());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(real), patternedImage());
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("令和08年給与･賞与.dat")});
}

// While a copy of the file from a restore or a backup cut short lies beside it, that copy holds the year's
// data: no empty year is made in its place.
TEST_F(YearFileTest, NoEmptyYearIsMadeWhileACopyFromAnInterruptedRunIsLeft) {
    for (const char* suffix : {".staged", ".replaced"}) {
        SCOPED_TRACE(suffix);
        const QString copy = path + QString::fromLatin1(suffix);
        writeFile(copy, patternedImage());
        EXPECT_THROW(CreateYearDataImage(path), YearFileError);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(readFile(copy), patternedImage());
        ASSERT_TRUE(QFile::remove(copy));
    }
}
