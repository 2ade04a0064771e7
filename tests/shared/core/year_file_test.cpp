#include "common/full_disk.h"
#include "common/test_files.h"
#include "shared/core/year_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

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

// Runs f with the rights of an ordinary user: as root, under the user "nobody" for its length.
void AsOrdinaryUser(const std::function<void()>& f) {
    constexpr uid_t Nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(Nobody), 0);
    }
    f();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
}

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

// A copy that cannot be removed (its folder may not be changed) is named, so that the user hears of it. Root
// may change any folder, so the tests, which run as root, remove the copies as the ordinary user "nobody".
TEST_F(YearFileTest, CopiesThatCannotBeRemovedAreNamed) {
    const QString stale = path + QStringLiteral(".saving");
    writeOldFile(stale, QByteArray(100, 'x'));
    const QFileDevice::Permissions readOnlyForAll = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnlyForAll));
    QStringList notRemoved;
    AsOrdinaryUser([&] { notRemoved = RemoveStaleSavingCopies(dir.path()); });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(notRemoved, QStringList{stale});
    EXPECT_TRUE(QFile::exists(stale));
    EXPECT_EQ(NotRemovedMessage(notRemoved), QStringLiteral("次の一時ファイルを削除できませんでした。\r") + stale);
}

// A save onto a full disk says so, whether the disk was full from the start, filled up part of the way through
// (a short write, which tells no cause of its own) or had no room for a new file (its inodes used up); the file
// stays as it was and no copy is left, and the period does not count as saved in memory either.
TEST_F(YearFileTest, ASaveOntoAFullDiskSaysTheDiskIsFull) {
    CreateYearDataImage(path);
    PeriodHeader.Payday = 25;
    const struct {
        const char* disk;
        TDiskCalls calls;
    } cases[] = {
        {"no room", DiskWithRoomFor(0)},
        {"room for 4096 bytes", DiskWithRoomFor(4096)},
        {"one byte short", DiskWithRoomFor(YearFileSize - 1)},
        {"no new file can be made", DiskWithNoFreeInodes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        const QScopedValueRollback full(Disk, c.calls);
        try {
            SavePeriod(path, 4);
            ADD_FAILURE() << "saved";
        } catch (const YearFileError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。").arg(path));
        }
        EXPECT_EQ(readFile(path), QByteArray(YearFileSize, '\0'));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("令和08年給与･賞与.dat")});
        EXPECT_FALSE(YearHeader.HasData[4]);
    }
    SavePeriod(path, 4);  // once there is room again
    EXPECT_EQ(ReadPeriodHeader(path, 4).Payday, 25);
    EXPECT_TRUE(ReadYearFileHeader(path).HasData[4]);
    EXPECT_TRUE(YearHeader.HasData[4]);
}

// The kernel's own full disk: every write to /dev/full fails with ENOSPC.
TEST(WriteSynced, TheKernelsFullDiskIsSaidInJapanese) {
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_FALSE(WriteSynced(full, QByteArray(100000, 'x'), error));
    EXPECT_EQ(error, QStringLiteral("ディスクの空き容量が足りません。"));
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

// ---- the values that the program can have written ----

namespace {

// A year as the program writes it: May and the summer bonus saved, with the company and two employees.
class YearFileFaultTest : public YearFileTest {
protected:
    QByteArray soundImage() {
        CreateYearDataImage(path);
        YearHeader.BonusMonth[1] = 7;
        YearHeader.BonusDay[1] = 10;
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社ペルモラ"));
        PeriodHeader.GeneralBusiness = true;
        PeriodHeader.Payday = 25;
        PeriodHeader.ScheduledDays = 20;
        PeriodHeader.ScheduledHours = 160;
        PeriodHeader.PaydayNextMonth = 1;
        PeriodHeader.HoursPerDay = 8;
        PeriodHeader.EmploymentRate = 0.55;
        PeriodHeader.HealthRate = 4.955;
        PeriodHeader.CareRate = 0.795;
        PeriodHeader.PensionRate = 9.15;
        PeriodHeader.CorporateNumber = 1234567890123LL;
        TEmployeeRecord& a = Employees[1];
        a.Id.setText(QStringLiteral("260401_090000"));
        a.Name.setText(QStringLiteral("山田太郎"));
        a.BirthEra = 3;
        a.BirthYear = 50;
        a.Category = 2;
        a.PayType = 1;
        a.Status = 1;
        a.HealthInsured = true;
        a.Remarks.setText(QString(87, QChar(u'備')));
        TEmployeeRecord& b = Employees[2];
        b.Id.setText(QStringLiteral("260401_090001"));
        b.Category = 0;
        b.CategoryText.setText(QStringLiteral("嘱託"));
        b.PayType = 3;
        b.Status = 3;
        b.TaxColumn = 1;
        b.PayInCash = 1;
        b.AccountType = 2;
        Attendance[1].Value[atScheduledDays] = -1;  // attendance and amounts may be entered negative
        Payments[1].Amount[psTotal] = -5;
        for (int period : {5, 13}) {
            YearHeader.HasData[period] = true;
            SavePeriod(path, period);
        }
        return readFile(path);
    }
};

// The image with its header and the block of period p changed.
QByteArray changed(QByteArray image, int period, const std::function<void(TYearFileHeader&, TPeriodBlock&)>& change) {
    TYearFileHeader header;
    LoadYearHeader(image, header);
    std::unique_ptr<TPeriodBlock> block = PeriodBlockOfImage(image, period);
    change(header, *block);
    StoreYearHeader(image, header);
    SetPeriodBlockOfImage(image, period, *block);
    return image;
}

struct TFieldCase {
    const char* what;
    int period;
    std::function<void(TYearFileHeader&, TPeriodBlock&)> change;
    QString fault;  // empty: the value is one the program writes
};

}  // namespace

TEST_F(YearFileFaultTest, AFileThatTheProgramWroteHasNoFault) {
    EXPECT_EQ(YearFileFault(QByteArray(YearFileSize, '\0')), QString());
    EXPECT_EQ(YearFileFault(soundImage()), QString());
    EXPECT_THROW(YearFileFault(QByteArray(100, '\0')), YearFileError);
}

// Bytes at random are no year: whatever they hold, something in them is out of range.
TEST_F(YearFileFaultTest, RandomBytesAreRefused) {
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        QByteArray image(YearFileSize, '\0');
        random.fillRange(reinterpret_cast<quint32*>(image.data()), YearFileSize / 4);
        EXPECT_NE(YearFileFault(image), QString()) << seed;
    }
}

// One value changed in a sound file: out of its field's range it is named with the period (and the employee's
// slot); at the edge of the range it is no fault.
TEST_F(YearFileFaultTest, EachFieldOutOfItsRangeIsNamed) {
    const TFieldCase cases[] = {
        {"a data flag that is no Boolean", 5, [](TYearFileHeader& h, TPeriodBlock&) { h.HasData[3].value = 2; },
         QStringLiteral("3月分給与のデータの有無が2で、0から1の範囲にありません。")},
        {"the flag never set", 5, [](TYearFileHeader& h, TPeriodBlock&) { h.HasData[16] = true; }, QString()},
        {"bonus month 13", 13, [](TYearFileHeader& h, TPeriodBlock&) { h.BonusMonth[1] = 13; },
         QStringLiteral("夏期賞与の支給月が13で、0から12の範囲にありません。")},
        {"bonus day 32", 13, [](TYearFileHeader& h, TPeriodBlock&) { h.BonusDay[3] = 32; },
         QStringLiteral("特別賞与の支給日が32で、0から31の範囲にありません。")},
        {"bonus date at its edge", 13, [](TYearFileHeader& h, TPeriodBlock&) { h.BonusMonth[2] = 12, h.BonusDay[2] = 31; },
         QString()},
        {"days -1", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledDays = -1; },
         QStringLiteral("5月分給与の所定労働日数が-1で、0から99の範囲にありません。")},
        {"days of a month never saved", 12, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledDays = 100; },
         QStringLiteral("12月分給与の所定労働日数が100で、0から99の範囲にありません。")},
        {"days and hours at their edge", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledDays = 99, b.Header.ScheduledHours = 999.99; }, QString()},
        {"hours 1000", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledHours = 1000; },
         QStringLiteral("5月分給与の所定労働時間が1000で、0以上1000未満の範囲にありません。")},
        // A value just outside its range is shown in full: rounded, it would read as a value inside it.
        {"hours just above their range", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledHours = 1000.000001; },
         QStringLiteral("5月分給与の所定労働時間が1000.000001で、0以上1000未満の範囲にありません。")},
        {"a rate just above its range", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.EmploymentRate = 100.0000001; },
         QStringLiteral("5月分給与の雇用保険料率が100.0000001で、0以上100未満の範囲にありません。")},
        {"a rate the least step above its range", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.CareRate = std::nextafter(100.0, 101.0); },
         QStringLiteral("5月分給与の介護保険料率が100.00000000000001で、0以上100未満の範囲にありません。")},
        {"a rate the least step below 0", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.PensionRate = -std::numeric_limits<double>::denorm_min(); },
         QStringLiteral("5月分給与の厚生年金保険料率が-5e-324で、0以上100未満の範囲にありません。")},
        {"a rate the least step below its bound", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.HealthRate = std::nextafter(100.0, 0.0); }, QString()},
        {"hours that are no number", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.ScheduledHours = std::numeric_limits<double>::quiet_NaN(); },
         QStringLiteral("5月分給与の所定労働時間がnanで、0以上1000未満の範囲にありません。")},
        {"hours per day 100", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.HoursPerDay = 100; },
         QStringLiteral("5月分給与の日労働時間数が100で、0以上100未満の範囲にありません。")},
        {"a rate below 0", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.HealthRate = -0.5; },
         QStringLiteral("5月分給与の健康保険料率が-0.5で、0以上100未満の範囲にありません。")},
        {"a rate of infinity", 13,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Header.PensionFundRate = std::numeric_limits<double>::infinity(); },
         QStringLiteral("夏期賞与の厚生年金基金の料率がinfで、0以上100未満の範囲にありません。")},
        {"payday 32", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.Payday = 32; },
         QStringLiteral("5月分給与の給与支給日が32で、0から31の範囲にありません。")},
        {"next-month flag 2", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.PaydayNextMonth = 2; },
         QStringLiteral("5月分給与の翌月支給が2で、0から1の範囲にありません。")},
        {"business class 2", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.GeneralBusiness.value = 2; },
         QStringLiteral("5月分給与の雇用保険の事業区分が2で、0から1の範囲にありません。")},
        {"corporate number of 14 digits", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.CorporateNumber = 10000000000000LL; },
         QStringLiteral("5月分給与の法人番号が10000000000000で、0から9999999999999の範囲にありません。")},
        {"corporate number of 13 nines", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.CorporateNumber = 9999999999999LL; },
         QString()},
        {"company name longer than its field", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.CompanyName.length = 45; },
         QStringLiteral("5月分給与の会社名の長さが45バイトで、44バイトを超えています。")},
        {"status 4", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[2].Status = 4; },
         QStringLiteral("5月分給与の2番目の社員の就業状態が4で、0から3の範囲にありません。")},
        {"pay type 4", 13, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].PayType = 4; },
         QStringLiteral("夏期賞与の1番目の社員の支給形態が4で、0から3の範囲にありません。")},
        {"pay type and status not chosen", 5,
         [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].PayType = 0, b.Employees[1].Status = 0; }, QString()},
        {"category 6", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].Category = 6; },
         QStringLiteral("5月分給与の1番目の社員の社員区分が6で、0から5の範囲にありません。")},
        {"tax column 2", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[2].TaxColumn = 2; },
         QStringLiteral("5月分給与の2番目の社員の税額表の欄が2で、0から1の範囲にありません。")},
        {"birth era 5", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].BirthEra = 5; },
         QStringLiteral("5月分給与の1番目の社員の生年月日の元号が5で、0から4の範囲にありません。")},
        {"account type 3", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[2].AccountType = 3; },
         QStringLiteral("5月分給与の2番目の社員の口座の種類が3で、0から2の範囲にありません。")},
        {"insurance flag 2", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].CareInsured.value = 2; },
         QStringLiteral("5月分給与の1番目の社員の介護保険料の徴収が2で、0から1の範囲にありません。")},
        {"remarks longer than their field", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[1].Remarks.length = 176; },
         QStringLiteral("5月分給与の1番目の社員の備考の長さが176バイトで、175バイトを超えています。")},
        {"an ID longer than its field", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[3].Id.length = 200; },
         QStringLiteral("5月分給与の3番目の社員のIDの長さが200バイトで、14バイトを超えています。")},
        {"a free slot is not read", 5, [](TYearFileHeader&, TPeriodBlock& b) { b.Employees[3].Status = 9; }, QString()},
    };
    const QByteArray sound = soundImage();
    for (const TFieldCase& c : cases) {
        EXPECT_EQ(YearFileFault(changed(sound, c.period, c.change)), c.fault) << c.what;
    }
}

// Attendance that no entry field gives is named with the period, the employee's slot and the value: no number,
// an infinity, more digits than its field takes (a huge value would stop every save of the month with a
// conversion error naming no one). At the edges of what the fields take, of either sign, it is no fault.
TEST_F(YearFileFaultTest, AttendanceThatNoEntryFieldGivesIsNamed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QString days = QStringLiteral("で、-99.99から99.99の範囲にありません。");
    const QString hours = QStringLiteral("で、-999.99から999.99の範囲にありません。");
    const QString leaveLeft = QStringLiteral("で、-99999.99から99999.99の範囲にありません。");
    const struct {
        const char* what;
        int period;
        int slot;
        AttendanceSlot item;
        double value;
        QString fault;  // empty: a value the entry fields give
    } cases[] = {
        {"days that are no number", 5, 1, atWorkDays, nan, QStringLiteral("5月分給与の1番目の社員の出勤日数がnan") + days},
        {"hours that are no number", 13, 2, atWorkedHours, nan, QStringLiteral("夏期賞与の2番目の社員の実働時間がnan") + hours},
        {"days of infinity", 5, 2, atPaidLeaveDays, infinity, QStringLiteral("5月分給与の2番目の社員の有休日数がinf") + days},
        {"hours of minus infinity", 5, 1, atNightOvertime, -infinity,
         QStringLiteral("5月分給与の1番目の社員の深夜残業時間が-inf") + hours},
        {"1e300 days", 5, 1, atAbsenceDays, 1e300, QStringLiteral("5月分給与の1番目の社員の欠勤日数が1e+300") + days},
        {"-1e300 hours", 5, 1, atLatenessHours, -1e300, QStringLiteral("5月分給与の1番目の社員の遅刻早退時間が-1e+300") + hours},
        {"3e9 days", 5, 1, atHolidayWorkDays, 3e9, QStringLiteral("5月分給与の1番目の社員の休日出勤日数が3e+09") + days},
        {"3e9 hours", 5, 2, atNormalOvertime, 3e9, QStringLiteral("5月分給与の2番目の社員の普通残業時間が3e+09") + hours},
        {"days just beyond two digits", 5, 1, atSpecialLeaveDays, 100, QStringLiteral("5月分給与の1番目の社員の特別休暇日数が100") + days},
        {"scheduled days below -99.99", 5, 1, atScheduledDays, -99.991,
         QStringLiteral("5月分給与の1番目の社員の所定労働日数が-99.991") + days},
        {"hours just beyond three digits", 5, 1, atHolidayOvertime, 1000,
         QStringLiteral("5月分給与の1番目の社員の休日普通残業が1000") + hours},
        {"a count beyond three digits", 5, 1, atLatenessCount, -1000, QStringLiteral("5月分給与の1番目の社員の遅刻早退回数が-1000") + hours},
        {"paid leave left of 1e300", 5, 2, atPaidLeaveLeft, 1e300, QStringLiteral("5月分給与の2番目の社員の有休残日数が1e+300") + leaveLeft},
        {"paid leave left that is no number", 5, 1, atPaidLeaveLeft, nan,
         QStringLiteral("5月分給与の1番目の社員の有休残日数がnan") + leaveLeft},
        {"days at the top of their field", 5, 1, atWorkDays, 99.99, QString()},
        {"days at the bottom of their field", 5, 1, atAbsenceDays, -99.99, QString()},
        {"hours at the top of their field", 5, 1, atWorkedHours, 999.99, QString()},
        {"hours typed as 999:59", 5, 1, atNormalOvertime, 999 + 59 / 60.0, QString()},
        {"hours at the bottom of their field", 5, 1, atHolidayNightOvertime, -999.99, QString()},
        // Worked out from the month before, less days taken that were typed negative.
        {"paid leave left past its field", 5, 1, atPaidLeaveLeft, 999.99 + 99.99, QString()},
        {"the attendance of a free slot is not read", 5, 3, atWorkDays, nan, QString()},
    };
    const QByteArray sound = soundImage();
    for (const auto& c : cases) {
        const QByteArray image =
            changed(sound, c.period, [&c](TYearFileHeader&, TPeriodBlock& b) { b.Attendance[c.slot].Value[c.item] = c.value; });
        EXPECT_EQ(YearFileFault(image), c.fault) << c.what;
    }
}

// The first fault is named: the header before the periods, the periods in their order.
TEST_F(YearFileFaultTest, TheFirstFaultIsNamed) {
    QByteArray image = changed(soundImage(), 13, [](TYearFileHeader&, TPeriodBlock& b) { b.Header.Payday = 40; });
    image = changed(image, 5, [](TYearFileHeader& h, TPeriodBlock& b) {
        b.Header.Payday = 50;
        h.BonusDay[1] = 99;
    });
    EXPECT_EQ(YearFileFault(image), QStringLiteral("夏期賞与の支給日が99で、0から31の範囲にありません。"));
    image = changed(image, 5, [](TYearFileHeader& h, TPeriodBlock&) { h.BonusDay[1] = 1; });
    EXPECT_EQ(YearFileFault(image), QStringLiteral("5月分給与の給与支給日が50で、0から31の範囲にありません。"));
}
