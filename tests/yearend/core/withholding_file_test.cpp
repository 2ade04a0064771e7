// The withholding data file: its two record layouts byte for byte, the format switch by name, the loading of a
// year (fresh, existing, carried over, converted), the year totals, the change test and saving.

#include "yearend/core/withholding_file.h"

#include "platform/core/cp932.h"
#include "shared/core/year_file.h"
#include "yearend/core/year_choice.h"
#include "yearend/core/year_label.h"
#include "yearend/core/yearend_calc.h"

#include "common/full_disk.h"
#include "common/test_files.h"
#include "yearend/year_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <cstring>

namespace {

int32_t int32At(const QByteArray& bytes, int offset) {
    int32_t value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

int64_t int64At(const QByteArray& bytes, int offset) {
    int64_t value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

QByteArray bytesOf(const void* data, size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

// ---- layout ----

TEST(WithholdingLayoutTest, FieldsLieAtTheirOffsetsInTheFile) {
    std::unique_ptr<TWithholdingData> data = NewWithholdingData();
    data->Header.Address1.setText(QStringLiteral("東京都千代田区"));
    data->Header.Phone.setText(QStringLiteral("03-1234-5678"));
    TWithholdingRecord& r = data->Records[2];
    r.PostalCode.setText(QStringLiteral("100-0001"));
    r.PayTotal = 4321000;
    r.TaxWithheld = 98765;
    r.Dependants.OtherJuu = 3;
    r.Summary[5].setText(QStringLiteral("前職分加算"));
    r.MoveInDate[2] = TEraDate{5, 3, 12, 24};
    r.Spouse.MyNumber = 123456789012;
    r.DependantEntries[4].NonResident = true;
    r.Under16Remarks[5].setText(QStringLiteral("留学"));
    r.Person.Otsu = true;
    r.BirthDate = TEraDate{4, 2, 7, 15};
    r.Manual[7] = true;
    r.Manual[10] = true;  // a reserved flag
    r.Status = wsNotAdjusted;
    r.OtherIncome = 1234567;
    r.IncomeAdjustmentDeclared = true;
    r.SpecificRelativeDeduction = 200000;
    r.IncomeAdjustmentDeduction = 26544;
    r.BasicDeduction = 580000;
    r.HousingLoanCreditUnused = 172500;
    for (int i = 0; i < 116; ++i) r.Reserved1384[i] = static_cast<uint8_t>(i + 1);

    const QByteArray file = WithholdingFileImage(*data, true);
    ASSERT_EQ(file.size(), 150300);
    EXPECT_EQ(file.mid(0, 15), QByteArray("\x0e") + cp932::encode(QStringLiteral("東京都千代田区")));
    EXPECT_EQ(file.mid(130, 13), QByteArray("\x0c" "03-1234-5678"));
    const int rec = 300 + 1500;  // slot 2
    EXPECT_EQ(file.mid(rec, 9), QByteArray("\x08" "100-0001"));
    EXPECT_EQ(int32At(file, rec + 140), 4321000);
    EXPECT_EQ(int32At(file, rec + 144), 98765);
    EXPECT_EQ(file.at(rec + 174), 3);
    EXPECT_EQ(file.mid(rec + 540, 11), QByteArray("\x0a") + cp932::encode(QStringLiteral("前職分加算")));
    EXPECT_EQ(file.mid(rec + 660, 4), QByteArray("\x05\x03\x0c\x18"));
    EXPECT_EQ(int64At(file, rec + 676 + 40), 123456789012);
    EXPECT_EQ(file.at(rec + 740 + 3 * 52 + 48), 1);
    EXPECT_EQ(file.mid(rec + 1241 + 4 * 17, 5), QByteArray("\x04") + cp932::encode(QStringLiteral("留学")));
    EXPECT_EQ(file.at(rec + 1327), 1);
    EXPECT_EQ(file.mid(rec + 1342, 4), QByteArray("\x04\x02\x07\x0f"));
    EXPECT_EQ(file.at(rec + 1351 + 7), 1);
    EXPECT_EQ(file.at(rec + 1351 + 10), 1);
    EXPECT_EQ(file.at(rec + 1362), 2);
    EXPECT_EQ(int32At(file, rec + 1363), 1234567);
    EXPECT_EQ(file.at(rec + 1367), 1);
    EXPECT_EQ(int32At(file, rec + 1368), 200000);
    EXPECT_EQ(int32At(file, rec + 1372), 26544);
    EXPECT_EQ(int32At(file, rec + 1376), 580000);
    EXPECT_EQ(int32At(file, rec + 1380), 172500);
    EXPECT_EQ(file.at(rec + 1384), 1);
    EXPECT_EQ(static_cast<uint8_t>(file.at(rec + 1499)), 116);
    // The other slots stay zero.
    EXPECT_EQ(file.mid(300, 1500), QByteArray(1500, '\0'));
    EXPECT_EQ(file.mid(300 + 2 * 1500), QByteArray(98 * 1500, '\0'));
}

TEST(WithholdingLayoutTest, OldRecordFieldsLieAtTheirOffsetsInTheFile) {
    std::unique_ptr<TWithholdingData> data = NewWithholdingData();
    TWithholdingRecordOld& r = data->RecordsOld[1];
    r.Address2.setText(QStringLiteral("二丁目"));
    r.AnnualTax = 55500;
    r.SpouseNo = true;
    r.Disabled.Other = 2;
    r.Summary[3].setText(QStringLiteral("摘要三"));
    r.Person.Otsu = true;
    r.BirthDate = TEraDate{3, 45, 1, 2};
    r.Manual[1] = true;
    r.Status = wsCalculated;
    r.DependantsUnder16 = 4;
    r.SmallBusinessMutualAid = 84000;
    r.HousingLoanCreditUnused = 144500;

    const QByteArray file = WithholdingFileImage(*data, false);
    ASSERT_EQ(file.size(), 50300);
    const int rec = 300;
    EXPECT_EQ(file.mid(rec + 42, 7), QByteArray("\x06") + cp932::encode(QStringLiteral("二丁目")));
    EXPECT_EQ(int32At(file, rec + 136), 55500);
    EXPECT_EQ(file.at(rec + 141), 1);
    EXPECT_EQ(file.at(rec + 161), 2);
    EXPECT_EQ(file.mid(rec + 298, 7), QByteArray("\x06") + cp932::encode(QStringLiteral("摘要三")));
    EXPECT_EQ(file.at(rec + 373), 1);
    EXPECT_EQ(file.mid(rec + 388, 4), QByteArray("\x03\x2d\x01\x02"));
    EXPECT_EQ(file.at(rec + 392), 1);
    EXPECT_EQ(file.at(rec + 402), 1);
    EXPECT_EQ(file.at(rec + 403), 4);
    EXPECT_EQ(int32At(file, rec + 440), 84000);
    EXPECT_EQ(int32At(file, rec + 444), 144500);
}

TEST(WithholdingLayoutTest, FormatFollowsTheName) {
    DeriveEraNames(QDate(2026, 1, 1), QString());
    const struct {
        const char* name;
        bool isNew;
    } cases[] = {
        {"源泉徴収(平成27年).dat", false},
        {"源泉徴収(平成28年).dat", true},
        {"源泉徴収(平成16年).dat", false},
        {"源泉徴収(平成31年).dat", true},
        {"源泉徴収(令和01年).dat", true},
        {"源泉徴収(令和08年).dat", true},
        {"平成27年給与･賞与.dat", false},
        {"平成28年給与･賞与.dat", true},
        {"令和08年給与･賞与.dat", true},
        {"/home/u/Korvane/TavenorHome/Data/平成27年給与･賞与.dat", false},
        {"/data/源泉徴収/平成28年給与･賞与.dat", true},  // the folder plays no part
        {"/data/源泉徴収(平成28年)/源泉徴収(平成27年).dat", false},
        {"源泉徴収.dat", true},  // a name that names no year, as a backup may hold
    };
    for (const auto& c : cases) EXPECT_EQ(IsNewWithholdingFormat(QString::fromUtf8(c.name)), c.isNew) << c.name;
}

// The file of the chosen year and the one a new year carries over from, beside the chosen pay data file.
TEST(WithholdingLayoutTest, FileOfTheOpenYearAndOfTheYearBefore) {
    DeriveEraNames(QDate(2026, 1, 1), QString());
    const struct {
        const char* chosen;
        const char* file;
        const char* previous;
    } cases[] = {
        {"令和08年給与･賞与.dat", "源泉徴収(令和08年).dat", "源泉徴収(令和07年).dat"},
        {"令和02年給与･賞与.dat", "源泉徴収(令和02年).dat", "源泉徴収(平成31年).dat"},
        {"平成30年給与･賞与.dat", "源泉徴収(平成30年).dat", "源泉徴収(平成29年).dat"},
        // Only the new era's year 2 follows 平成31, as the previous year's pay file does.
        {"平成02年給与･賞与.dat", "源泉徴収(平成02年).dat", "源泉徴収(平成01年).dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        SelectYearFile(QStringLiteral("/d/Data/") + QString::fromUtf8(c.chosen));
        EXPECT_EQ(WithholdingPath, QStringLiteral("/d/Data/") + QString::fromUtf8(c.file));
        EXPECT_EQ(PrevWithholdingFilePath(), QStringLiteral("/d/Data/") + QString::fromUtf8(c.previous));
    }
}

// ---- conversion ----

// Bytes of the current record that a converted record takes from the old one: current offset, old offset and
// width. Strings are compared with their length byte and the old string's capacity.
struct TMappedRange {
    int current;
    int old;
    int width;
};
const TMappedRange ConvertedRanges[] = {
    {0, 0, 9},       {9, 9, 33},      {50, 42, 33},   {91, 75, 9},     {100, 101, 17},  {117, 84, 17},
    {160, 140, 1},   {161, 142, 1},   {162, 144, 1},  {164, 148, 4},   {168, 152, 7},   {175, 403, 1},
    {176, 159, 3},   {180, 164, 4},   {184, 168, 4},  {188, 172, 4},   {192, 176, 4},   {628, 404, 20},
    {652, 424, 4},   {656, 432, 4},   {728, 360, 4},  {732, 428, 4},   {736, 368, 4},   {1326, 372, 11},
    {1337, 383, 2},  {1339, 385, 3},  {1342, 388, 4}, {1348, 440, 4},
};

TEST(WithholdingConversionTest, CarriesTheMappedBytesAndNothingElse) {
    TWithholdingRecordOld old;
    auto* raw = reinterpret_cast<uint8_t*>(&old);
    for (size_t i = 0; i < sizeof old; ++i) raw[i] = static_cast<uint8_t>((i * 7 + 3) % 250 + 1);
    // Texts that fill their fields, so that no byte of a copied string is left over from the pattern.
    old.PostalCode.setText(QStringLiteral("530-0001"));
    old.Address1.setText(QStringLiteral("OSAKA-SHI KITA-KU UMEDA 1-1-1 AB"));
    old.Address2.setText(QStringLiteral("GRAND BUILDING 23F ROOM 2301 XYZ"));
    old.RecipientNumber.setText(QStringLiteral("00012345"));
    old.Kana.setText(QStringLiteral("YAMADA TARO ABCD"));
    old.Title.setText(QStringLiteral("GENERAL MANAGER1"));

    const TWithholdingRecord converted = ConvertOldWithholdingRecord(old);
    const QByteArray current = bytesOf(&converted, sizeof converted);
    const QByteArray source = bytesOf(&old, sizeof old);
    QByteArray expected(1500, '\0');
    for (const TMappedRange& range : ConvertedRanges) {
        expected.replace(range.current, range.width, source.mid(range.old, range.width));
    }
    for (int offset = 0; offset < 1500; ++offset) {
        ASSERT_EQ(static_cast<uint8_t>(current.at(offset)), static_cast<uint8_t>(expected.at(offset)))
            << "offset " << offset;
    }
}

// ---- the totals ----

TEST(WithholdingTotalsTest, ManualItemsAreKept) {
    const TPayrollTotals totals{300000, 45000, 6000};
    const struct {
        int manualItem;
        int32_t pay;
        int32_t insurance;
        int32_t tax;
    } cases[] = {
        {0, 300000, 45000, 6000},
        {aiPayTotal, 11, 45000, 6000},
        {aiSocialInsurance, 300000, 22, 6000},
        {aiTaxWithheld, 300000, 45000, 33},
        {aiAnnualTax, 300000, 45000, 6000},  // a calculated item's flag does not hold the pay data back
    };
    for (const auto& c : cases) {
        TWithholdingRecord current{};
        TWithholdingRecordOld old{};
        current.PayTotal = old.PayTotal = 11;
        current.SocialInsurance = old.SocialInsurance = 22;
        current.TaxWithheld = old.TaxWithheld = 33;
        if (c.manualItem != 0) current.Manual[c.manualItem] = old.Manual[c.manualItem] = true;
        ApplyPayrollTotals(current, totals);
        ApplyPayrollTotals(old, totals);
        EXPECT_EQ(current.PayTotal, c.pay) << c.manualItem;
        EXPECT_EQ(current.SocialInsurance, c.insurance) << c.manualItem;
        EXPECT_EQ(current.TaxWithheld, c.tax) << c.manualItem;
        EXPECT_EQ(old.PayTotal, c.pay) << c.manualItem;
        EXPECT_EQ(old.SocialInsurance, c.insurance) << c.manualItem;
        EXPECT_EQ(old.TaxWithheld, c.tax) << c.manualItem;
    }
}

// ---- loading a year ----

const QString ThisYear = QStringLiteral("令和08年給与･賞与.dat");
const QString LastYear = QStringLiteral("令和07年給与･賞与.dat");

// Amounts of period p for the employees A and B of the fixture year.
int payA(int p) { return 200000 + p * 1000; }
int insuranceA(int p) { return 30000 + p; }
int taxA(int p) { return 5000 + p * 10; }
int payB(int p) { return 90000 + p; }

class YearLoadingTest : public ::testing::Test {
protected:
    FreshHome home_;

    void SetUp() override {
        PrepareFixtureFolders();
        ClearWithholdingBuffers();
        ClearPeriodRecords();
    }

    // A of 山田 in slot 1 all year; B of 佐藤 (乙欄) in slot 3 until June and in slot 2 from July, and
    // entered twice in May; C, who left, in slot 3 from July. December is entered when december is set.
    void writeThisYear(bool december = true) {
        WritePayFile(ThisYear, [december](int p) {
            PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト%1").arg(p));
            TEmployeeRecord& a = PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
            a.Kana.setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
            a.BirthEra = 3;
            a.BirthYear = 50;
            a.BirthMonth = 4;
            a.BirthDay = 1;
            PutAmounts(1, payA(p), insuranceA(p), taxA(p));
            const int slotB = p <= 6 ? 3 : 2;
            PutEmployee(slotB, QStringLiteral("B"), QStringLiteral("佐藤花子")).TaxColumn = 1;
            PutAmounts(slotB, payB(p), 0, 100);
            if (p == 5) {
                PutEmployee(4, QStringLiteral("B"), QStringLiteral("佐藤花子"));
                PutAmounts(4, 7, 0, 0);
            }
            if (p > 6) PutEmployee(3, QStringLiteral("C"), QStringLiteral("鈴木一郎")).Status = 3;
            return p != 12 || december;
        });
    }

    static int sum(int (*amount)(int)) {
        int total = 0;
        for (int p = 1; p <= 15; ++p) total += amount(p);
        return total;
    }
};

TEST_F(YearLoadingTest, AFreshYearTakesTheTotalsOfAllFifteenPeriods) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());

    // The December block is the open period.
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("株式会社テスト12"));
    EXPECT_EQ(Employees[2].Id.text(), QStringLiteral("B"));
    EXPECT_EQ(OpenYearLabel(), QStringLiteral("令和8年分"));
    EXPECT_TRUE(NewSpouseRules);

    const TWithholdingRecord& a = WithholdingRecords[1];
    EXPECT_EQ(a.PayTotal, sum(payA));
    EXPECT_EQ(a.SocialInsurance, sum(insuranceA));
    EXPECT_EQ(a.TaxWithheld, sum(taxA));
    EXPECT_FALSE(a.Person.Otsu);
    EXPECT_EQ(a.Kana.text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    EXPECT_EQ(std::memcmp(&a.BirthDate, "\x03\x32\x04\x01", 4), 0);
    EXPECT_EQ(WithholdingRecordsOld[1].Kana.text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));

    // B is found in whatever slot each period holds him, twice in May.
    const TWithholdingRecord& b = WithholdingRecords[2];
    EXPECT_EQ(b.PayTotal, sum(payB) + 7);
    EXPECT_EQ(b.TaxWithheld, 1500);
    EXPECT_TRUE(b.Person.Otsu);
    EXPECT_TRUE(WithholdingRecordsOld[2].Person.Otsu);

    for (int slot = 1; slot <= 100; ++slot) ASSERT_TRUE(WithholdingRecordsOld[slot].SpouseNo) << slot;
    EXPECT_EQ(WithholdingRecords[1].Status, wsUnprocessed);
    // Nothing is written until the user saves; closing would offer to.
    EXPECT_FALSE(QFile::exists(WithholdingPath));
    EXPECT_TRUE(WithholdingDataChanged());
}

TEST_F(YearLoadingTest, AnOldFormatYearFillsTheOldRecords) {
    WritePayFile(QStringLiteral("平成27年給与･賞与.dat"), [](int p) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        PutAmounts(1, payA(p), insuranceA(p), taxA(p));
        return true;
    });
    OpenYear(QStringLiteral("平成27年給与･賞与.dat"));
    ASSERT_TRUE(LoadYearRecords());
    EXPECT_EQ(WithholdingRecordsOld[1].PayTotal, sum(payA));
    EXPECT_EQ(WithholdingRecords[1].PayTotal, 0);
    EXPECT_FALSE(NewSpouseRules);
    SaveWithholdingFile();
    EXPECT_EQ(readFile(DataFolder + QStringLiteral("源泉徴収(平成27年).dat")).size(), 50300);
}

TEST_F(YearLoadingTest, WithoutDecemberNothingIsLoaded) {
    writeThisYear(false);
    OpenYear(ThisYear);
    PutEmployee(1, QStringLiteral("before"), QStringLiteral("前"));
    WithholdingRecords[1].PayTotal = 77;
    EXPECT_FALSE(LoadYearRecords());
    EXPECT_EQ(Employees[1].Id.text(), QStringLiteral("before"));
    EXPECT_EQ(WithholdingRecords[1].PayTotal, 77);
}

TEST_F(YearLoadingTest, AnExistingFileIsTakenAsItIs) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    WithholdingRecords[1].PayTotal = 5;  // stale: the pay data have changed since
    WithholdingRecords[1].Status = wsCalculated;
    WithholdingRecords[1].Person.Otsu = true;
    SaveWithholdingFile();
    ClearWithholdingBuffers();

    ASSERT_TRUE(LoadYearRecords());
    EXPECT_EQ(WithholdingRecords[1].PayTotal, 5);
    EXPECT_TRUE(WithholdingRecords[1].Person.Otsu);
    EXPECT_FALSE(WithholdingDataChanged());
    // Only the calculation brings the totals up to date.
    TPayFileImage payFile;
    TotalPayrollResults(1, payFile);
    EXPECT_EQ(WithholdingRecords[1].PayTotal, sum(payA));
}

// A year's sum that a record cannot hold (32 bits) is refused with a message naming the employee and the sum,
// when the year is first loaded and at 自動計算; nothing wraps and nothing in memory changes.
TEST_F(YearLoadingTest, SumsARecordCannotHoldAreRefusedNamingTheEmployee) {
    const struct {
        const char* what;
        int pay, insurance, tax;  // in each of three months
        const char* refused;      // the sum named, or null when the sums fit
    } cases[] = {
        {"pay of 2,400,000,000", 800'000'000, 0, 300'000'000, "支払金額"},
        {"social insurance of 2,400,000,000", 1'000, 800'000'000, 0, "社会保険料等の金額"},
        {"tax of 2,400,000,000", 1'000, 0, 800'000'000, "徴収税額"},
        {"pay of -2,400,000,000", -800'000'000, 0, 0, "支払金額"},
        {"pay of 2,147,483,646, the most a record holds less one", 715'827'882, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DataFolder + ThisYear);
        WritePayFile(ThisYear, [&c](int p) {
            PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
            PutEmployee(2, QStringLiteral("B"), QStringLiteral("大金持一郎"));
            if (p <= 3) PutAmounts(2, c.pay, c.insurance, c.tax);
            return true;
        });
        OpenYear(ThisYear);
        ClearWithholdingBuffers();
        ClearPeriodRecords();
        WithholdingRecords[2].PayTotal = 77;
        if (c.refused == nullptr) {
            ASSERT_TRUE(LoadYearRecords());
            EXPECT_EQ(WithholdingRecords[2].PayTotal, 3 * c.pay);
            continue;
        }
        const auto expectRefusal = [&c](const std::function<void()>& step) {
            try {
                step();
                ADD_FAILURE() << "not refused";
            } catch (const YearFileError& error) {
                EXPECT_TRUE(error.text().contains(QStringLiteral("大金持一郎"))) << error.text().toStdString();
                EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.refused))) << error.text().toStdString();
                EXPECT_TRUE(error.text().contains(QStringLiteral("2,400,000,000"))) << error.text().toStdString();
            }
        };
        expectRefusal([] { LoadYearRecords(); });
        EXPECT_EQ(WithholdingRecords[2].PayTotal, 77);
        EXPECT_TRUE(Employees[2].Id.text().isEmpty()) << "the year is not loaded";

        // A year loaded before the pay was entered: 自動計算 totals the pay data again.
        Employees[2] = TEmployeeRecord{};
        Employees[2].Id.setText(QStringLiteral("B"));
        Employees[2].Name.setText(QStringLiteral("大金持一郎"));
        TPayFileImage payFile;
        expectRefusal([&payFile] { TotalPayrollResults(2, payFile); });
        expectRefusal([&payFile] { TotalPayrollResultsOld(2, payFile); });
        EXPECT_EQ(WithholdingRecords[2].PayTotal, 77);
    }
}

// The spouse rules from 平成30年分 follow the calendar year of the open year, whatever its era; the year's label is
// the year of its December (the file of 平成31 is 令和元年分).
TEST_F(YearLoadingTest, SpouseRulesAndLabelFollowTheCalendarYear) {
    const struct {
        const char* file;
        bool newRules;
        const char* label;
    } cases[] = {
        {"平成29年給与･賞与.dat", false, "平成29年分"}, {"平成30年給与･賞与.dat", true, "平成30年分"},
        {"平成31年給与･賞与.dat", true, "令和元年分"},  {"令和02年給与･賞与.dat", true, "令和2年分"},
        {"令和20年給与･賞与.dat", true, "令和20年分"},  {"令和29年給与･賞与.dat", true, "令和29年分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromUtf8(c.file);
        WritePayFile(file, [](int) {
            PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
            return true;
        });
        OpenYear(file);
        NewSpouseRules = !c.newRules;
        ASSERT_TRUE(LoadYearRecords());
        EXPECT_EQ(NewSpouseRules, c.newRules);
        EXPECT_EQ(OpenYearLabel(), QString::fromUtf8(c.label));
        QFile::remove(DataFolder + file);
    }
}

// A session of calculations reads the pay data file once, and again when the payroll program has saved it.
TEST_F(YearLoadingTest, TheTotalsReadThePayFileAgainWhenItChangedOnDisk) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    const QString path = CurrentSel.Path;
    const auto setModified = [&path](const QDateTime& modified) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime saved = QFileInfo(path).lastModified();
    setModified(saved);  // in whole milliseconds, as below
    TPayFileImage payFile;
    TotalPayrollResults(1, payFile);
    ASSERT_EQ(WithholdingRecords[1].PayTotal, sum(payA));

    // January's pay of A raised by 1,000 yen: the file keeps its size.
    QByteArray image = readFile(path);
    auto* january = reinterpret_cast<TPeriodBlock*>(image.data() + YearFilePeriodOffset(0));
    january->Payments[1].Amount[psTaxableTotal] += 1000;
    const auto rewrite = [&path, &image, &setModified](const QDateTime& modified) {
        writeFile(path, image);
        setModified(modified);
    };

    rewrite(saved);  // the same size and time: taken as the file already read
    TotalPayrollResults(1, payFile);
    EXPECT_EQ(WithholdingRecords[1].PayTotal, sum(payA));

    rewrite(saved.addSecs(1));
    TotalPayrollResults(1, payFile);
    EXPECT_EQ(WithholdingRecords[1].PayTotal, sum(payA) + 1000);

    // A save replaces the file by a new one: read again even at the same size and time.
    january->Payments[1].Amount[psTaxableTotal] += 1000;
    const QString newFile = path + QStringLiteral(".new");
    writeFile(newFile, image);
    {
        QFile file(newFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(saved.addSecs(1), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(path).constData()), 0);
    TotalPayrollResults(1, payFile);
    EXPECT_EQ(WithholdingRecords[1].PayTotal, sum(payA) + 2000);

    // A file that can no longer be read is said, and nothing of the earlier image is used.
    writeFile(path, image.left(100));
    EXPECT_THROW(TotalPayrollResults(1, payFile), YearFileError);
    writeFile(path, image);
    TotalPayrollResults(1, payFile);
    EXPECT_EQ(WithholdingRecords[1].PayTotal, sum(payA) + 2000);
}

TEST_F(YearLoadingTest, APreviousYearCarriesOverByEmployeeId) {
    // Last year: B in slot 1, A in slot 2, X (gone since) in slot 3.
    WritePayFile(LastYear, [](int) {
        PutEmployee(1, QStringLiteral("B"), QStringLiteral("佐藤花子"));
        PutEmployee(2, QStringLiteral("A"), QStringLiteral("山田太郎"));
        PutEmployee(3, QStringLiteral("X"), QStringLiteral("退職者"));
        return true;
    });
    std::unique_ptr<TWithholdingData> previous = NewWithholdingData();
    previous->Header.Address1.setText(QStringLiteral("大阪市北区"));
    previous->Records[2].Address1.setText(QStringLiteral("山田の住所"));
    previous->Records[2].PayTotal = 999;
    previous->Records[2].DeductionTotal = 888;
    previous->Records[2].Manual[1] = true;
    previous->Records[2].Manual[9] = true;
    previous->Records[2].Status = wsCalculated;
    previous->Records[1].Address1.setText(QStringLiteral("佐藤の住所"));
    writeFile(DataFolder + QStringLiteral("源泉徴収(令和07年).dat"), WithholdingFileImage(*previous, true));

    // This year: A in slot 1, B in slot 2, C new in slot 3.
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());

    EXPECT_EQ(WithholdingHeader.Address1.text(), QStringLiteral("大阪市北区"));
    const TWithholdingRecord& a = WithholdingRecords[1];
    EXPECT_EQ(a.Address1.text(), QStringLiteral("山田の住所"));
    EXPECT_EQ(a.PayTotal, sum(payA)) << "the manual flags start afresh";
    EXPECT_EQ(a.DeductionTotal, 888) << "calculated items wait for the calculation";
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(a.Manual[k]) << k;
    EXPECT_EQ(a.Status, wsUnprocessed);
    EXPECT_EQ(WithholdingRecords[2].Address1.text(), QStringLiteral("佐藤の住所"));
    // The new employee starts empty but for the pay data; his reading comes only with a fresh file.
    const TWithholdingRecord& c = WithholdingRecords[3];
    EXPECT_TRUE(c.Address1.isEmpty());
    EXPECT_EQ(c.PayTotal, 0);
    EXPECT_TRUE(c.Kana.isEmpty());
    EXPECT_EQ(std::memcmp(&a.BirthDate, "\0\0\0\0", 4), 0);
}

TEST_F(YearLoadingTest, TheFirstYearOfTheCurrentRecordsConvertsTheOldOnes) {
    WritePayFile(QStringLiteral("平成27年給与･賞与.dat"), [](int) {
        PutEmployee(5, QStringLiteral("A"), QStringLiteral("山田太郎"));
        return true;
    });
    std::unique_ptr<TWithholdingData> previous = NewWithholdingData();
    TWithholdingRecordOld& old = previous->RecordsOld[5];
    old.Address1.setText(QStringLiteral("旧住所"));
    old.Summary[1].setText(QStringLiteral("前年の摘要"));
    old.PayAfterDeduction = 1000;
    old.NewLifeInsurance = 80000;
    old.Person.WorkingStudent = true;
    writeFile(DataFolder + QStringLiteral("源泉徴収(平成27年).dat"), WithholdingFileImage(*previous, false));
    WritePayFile(QStringLiteral("平成28年給与･賞与.dat"), [](int p) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        PutAmounts(1, payA(p), insuranceA(p), taxA(p));
        return true;
    });

    OpenYear(QStringLiteral("平成28年給与･賞与.dat"));
    ASSERT_TRUE(LoadYearRecords());
    const TWithholdingRecord& a = WithholdingRecords[1];
    EXPECT_EQ(a.Address1.text(), QStringLiteral("旧住所"));
    EXPECT_EQ(a.NewLifeInsurance, 80000);
    EXPECT_TRUE(a.Person.WorkingStudent);
    EXPECT_TRUE(a.Summary[1].isEmpty());
    EXPECT_EQ(a.PayAfterDeduction, 0);
    EXPECT_EQ(a.PayTotal, sum(payA));
    EXPECT_EQ(WithholdingRecordsOld[1].Address1.length, 0) << "the old records of a current year stay empty";
}

TEST_F(YearLoadingTest, AnOldFormatCarryOverTakesThisYearsPayDataToo) {
    WritePayFile(QStringLiteral("平成26年給与･賞与.dat"), [](int) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        return true;
    });
    std::unique_ptr<TWithholdingData> previous = NewWithholdingData();
    previous->RecordsOld[1].RecipientNumber.setText(QStringLiteral("0007"));
    previous->RecordsOld[1].PayTotal = 999;  // last year's pay, typed by hand
    previous->RecordsOld[1].Manual[aiPayTotal] = true;
    previous->RecordsOld[1].Status = wsCalculated;
    writeFile(DataFolder + QStringLiteral("源泉徴収(平成26年).dat"), WithholdingFileImage(*previous, false));
    WritePayFile(QStringLiteral("平成27年給与･賞与.dat"), [](int p) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        PutAmounts(1, payA(p), insuranceA(p), taxA(p));
        return true;
    });

    OpenYear(QStringLiteral("平成27年給与･賞与.dat"));
    ASSERT_TRUE(LoadYearRecords());
    const TWithholdingRecordOld& a = WithholdingRecordsOld[1];
    EXPECT_EQ(a.RecipientNumber.text(), QStringLiteral("0007"));
    EXPECT_FALSE(a.Manual[aiPayTotal]);
    EXPECT_EQ(a.PayTotal, sum(payA)) << "last year's typed pay does not stand for this year's";
    EXPECT_EQ(a.Status, wsUnprocessed);
}

TEST_F(YearLoadingTest, TheNewErasSecondYearCarriesOverFromHeisei31) {
    WritePayFile(QStringLiteral("平成31年給与･賞与.dat"), [](int) {
        PutEmployee(2, QStringLiteral("A"), QStringLiteral("山田太郎"));
        return true;
    });
    std::unique_ptr<TWithholdingData> previous = NewWithholdingData();
    previous->Records[2].RecipientNumber.setText(QStringLiteral("0042"));
    writeFile(DataFolder + QStringLiteral("源泉徴収(平成31年).dat"), WithholdingFileImage(*previous, true));
    WritePayFile(QStringLiteral("令和02年給与･賞与.dat"), [](int) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        return true;
    });

    OpenYear(QStringLiteral("令和02年給与･賞与.dat"));
    ASSERT_TRUE(LoadYearRecords());
    EXPECT_EQ(WithholdingRecords[1].RecipientNumber.text(), QStringLiteral("0042"));
}

// 令和元年分 made from 平成30年分, where 自動計算 put the 配偶者控除 of 有 in the box of 配偶者(特別)控除の額: that
// amount is last year's result and never counts once 有 is cleared, whether 有 was cleared last year (without
// calculating again) or this year; a 配偶者特別控除 typed without 有 is carried as before.
TEST_F(YearLoadingTest, LastYearsComputedSpouseDeductionIsNotCarriedAsTyped) {
    const struct {
        const char* id;
        bool computedThenCleared;  // 有 set, 自動計算, then 有 cleared without calculating again
        bool spouseYes;            // else 有 and the box as an earlier build left them
        int box;
        int carried;
    } cases[] = {
        {"A", true, false, 0, 0},
        {"B", false, true, 260'000, 0},         // beside 有, where the calculation overwrites whatever stands
        {"C", false, false, 210'000, 210'000},  // 配偶者特別控除 typed
    };
    OpenWithholdingYear(QStringLiteral("平成"), 30);
    std::unique_ptr<TWithholdingData> previous = NewWithholdingData();
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& c = cases[slot - 1];
        TWithholdingRecord& r = WithholdingRecords[slot];
        PutEmployee(slot, QString::fromLatin1(c.id), QString());
        r.SpouseYes = c.spouseYes;
        r.SpouseDeduction = c.box;
        if (c.computedThenCleared) {
            r.PayTotal = 11'500'000;
            r.SpouseYes = true;
            CalcYearEndAdjustment(slot);
            ASSERT_EQ(r.SpouseDeduction, 260'000);
            r.SpouseYes = false;
        }
        previous->Records[slot] = r;
    }
    WritePayEntries(QStringLiteral("平成30年給与･賞与.dat"), {{12, 1, "A", 0, 0, 0}, {12, 2, "B", 0, 0, 0}, {12, 3, "C", 0, 0, 0}});
    writeFile(DataFolder + QStringLiteral("源泉徴収(平成30年).dat"), WithholdingFileImage(*previous, true));
    WritePayEntries(QStringLiteral("平成31年給与･賞与.dat"),
                    {{12, 1, "A", 5'000'000, 0, 0}, {12, 2, "B", 5'000'000, 0, 0}, {12, 3, "C", 5'000'000, 0, 0}});

    OpenYear(QStringLiteral("平成31年給与･賞与.dat"));
    ASSERT_TRUE(LoadYearRecords());
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& c = cases[slot - 1];
        SCOPED_TRACE(c.id);
        TWithholdingRecord& r = WithholdingRecords[slot];
        EXPECT_EQ(r.SpouseDeduction, c.carried);
        EXPECT_EQ(r.SpouseYes, c.spouseYes);
        r.SpouseYes = false;
        CalcYearEndAdjustment(slot);
        EXPECT_EQ(r.DeductionTotal, 380'000 + c.carried);
    }
}

TEST_F(YearLoadingTest, AFileThatCannotBeReadLeavesEverythingAsItWas) {
    writeThisYear();
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"a short withholding file",
         [] {
             writeFile(DataFolder + QStringLiteral("源泉徴収(令和08年).dat"), QByteArray(150299, '\x01'));
         }},
        {"a withholding file longer than its layout",
         [] {
             writeFile(DataFolder + QStringLiteral("源泉徴収(令和08年).dat"), QByteArray(150301, '\x01'));
         }},
        {"last year's withholding file without last year's pay data",
         [] {
             writeFile(DataFolder + QStringLiteral("源泉徴収(令和07年).dat"), QByteArray(150300, '\0'));
         }},
        {"a short pay data file",
         [] {
             QFile file(DataFolder + ThisYear);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.resize(1782127));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DataFolder + QStringLiteral("源泉徴収(令和08年).dat"));
        QFile::remove(DataFolder + QStringLiteral("源泉徴収(令和07年).dat"));
        writeThisYear();
        c.damage();
        OpenYear(ThisYear);
        PutEmployee(1, QStringLiteral("before"), QStringLiteral("前"));
        WithholdingRecords[1].PayTotal = 77;
        WithholdingHeader.Phone.setText(QStringLiteral("000"));
        try {
            LoadYearRecords();
            ADD_FAILURE() << "no error";
        } catch (const YearFileError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ファイル["))) << e.text().toStdString();
        }
        EXPECT_EQ(Employees[1].Id.text(), QStringLiteral("before"));
        EXPECT_EQ(WithholdingRecords[1].PayTotal, 77);
        EXPECT_EQ(WithholdingHeader.Phone.text(), QStringLiteral("000"));
    }
}

// ---- saving ----

class WithholdingSaveTest : public YearLoadingTest {
protected:
    // Loads this year and saves it, then changes a record in memory, so that there is something to save; gives
    // the file as saved.
    QByteArray SavedYearChangedInMemory() {
        writeThisYear();
        OpenYear(ThisYear);
        EXPECT_TRUE(LoadYearRecords());
        SaveWithholdingFile();
        WithholdingRecords[100].PayTotal = 1;
        return readFile(WithholdingPath);
    }
};

TEST_F(WithholdingSaveTest, SavingWritesTheRecordsOfTheYearByteForByte) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    WithholdingHeader.Address2.setText(QStringLiteral("本社ビル"));
    WithholdingRecords[1].OtherIncome = 9;
    WithholdingRecords[1].Manual[8] = true;
    WithholdingRecordsOld[1].PayTotal = 123;  // not the year's format: not in the file

    SaveWithholdingFile();
    const QByteArray first = readFile(WithholdingPath);
    ASSERT_EQ(first.size(), 150300);
    EXPECT_EQ(first.mid(0, 300), bytesOf(&WithholdingHeader, 300));
    EXPECT_EQ(first.mid(300), bytesOf(&WithholdingRecords, 150000));
    EXPECT_FALSE(WithholdingDataChanged());

    SaveWithholdingFile();
    EXPECT_EQ(readFile(WithholdingPath), first);

    // Read back, the file gives the same bytes.
    EXPECT_EQ(WithholdingFileImage(*ReadWithholdingFile(WithholdingPath), true), first);

    WithholdingRecords[100].Status = wsCalculated;
    EXPECT_TRUE(WithholdingDataChanged());
}

// A 平成27 file of the 1,500-byte layout is not that year's file: it is refused as damaged, and loading leaves
// it as it is.
TEST_F(WithholdingSaveTest, AFileOfAnotherLayoutIsRefusedAsDamaged) {
    const QString heisei27 = QStringLiteral("平成27年給与･賞与.dat");
    WritePayFile(heisei27, [](int) {
        PutEmployee(1, QStringLiteral("A"), QStringLiteral("山田太郎"));
        return true;
    });
    OpenYear(heisei27);
    const QByteArray otherLayout(150300, '\x05');
    writeFile(WithholdingPath, otherLayout);

    EXPECT_THROW(LoadYearRecords(), DamagedFileError);
    EXPECT_EQ(readFile(WithholdingPath), otherLayout);
}

// A save's copy is made new under the name of the file followed by ".saving": a copy left by a save that was
// cut short is replaced, a link planted there is removed without writing through it, and none is left.
TEST_F(WithholdingSaveTest, SaveReplacesALeftoverCopyAndNeverWritesThroughALink) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    const QString copy = WithholdingPath + QStringLiteral(".saving");
    const QString victim = DataFolder + QStringLiteral("victim.txt");
    writeFile(victim, "keep me");
    for (bool link : {false, true}) {
        SCOPED_TRACE(link);
        if (link) {
            ASSERT_TRUE(QFile::link(victim, copy));
        } else {
            writeFile(copy, "left by a save that was cut short");
        }
        SaveWithholdingFile();
        EXPECT_FALSE(QFileInfo::exists(copy) || QFileInfo(copy).isSymLink());
        EXPECT_EQ(readFile(victim), QByteArray("keep me"));
        EXPECT_FALSE(WithholdingDataChanged());
    }
}

// The file changes on disk after the year was loaded (a copy put back by hand): the save finds out how it
// changed and which data; the program's own save is no change.
TEST_F(WithholdingSaveTest, ChangesOnDiskSinceLoadingAreFound) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    EXPECT_EQ(WithholdingFileChangeOnDisk().Kind, TWithholdingFileChange::Unchanged) << "no file then, none now";
    // A copy of the file from outside the program: what it holds now, changed.
    auto writeOnDisk = [](const std::function<void(TWithholdingData&)>& change) {
        std::unique_ptr<TWithholdingData> data =
            QFileInfo::exists(WithholdingPath) ? ReadWithholdingFile(WithholdingPath) : NewWithholdingData();
        change(*data);
        writeFile(WithholdingPath, WithholdingFileImage(*data, true));
    };
    const QString file = QStringLiteral("ファイル[%1]は読み込んだ後に").arg(WithholdingPath);

    writeOnDisk([](TWithholdingData& data) { data.Records[2].PayTotal = 1; });
    TWithholdingFileChange change = WithholdingFileChangeOnDisk();
    EXPECT_EQ(change.Kind, TWithholdingFileChange::Created);
    EXPECT_EQ(change.Slots, QList<int>({2})) << "against no file at all";
    EXPECT_TRUE(WithholdingFileChangeText(change).startsWith(file + QStringLiteral("作成されています。")));

    SaveWithholdingFile();
    EXPECT_EQ(WithholdingFileChangeOnDisk().Kind, TWithholdingFileChange::Unchanged) << "its own save";
    EXPECT_EQ(WithholdingRecords[2].PayTotal, ReadWithholdingFile(WithholdingPath)->Records[2].PayTotal);

    writeOnDisk([](TWithholdingData& data) {
        data.Header.Phone.setText(QStringLiteral("03-0000-0000"));
        data.Records[2].Status = wsCalculated;
    });
    change = WithholdingFileChangeOnDisk();
    EXPECT_EQ(change.Kind, TWithholdingFileChange::Changed);
    EXPECT_TRUE(change.Header);
    EXPECT_EQ(change.Slots, QList<int>({2}));
    EXPECT_EQ(WithholdingFileChangeText(change),
              file + QStringLiteral("変更されています。\r変更されているデータ: 会社情報、002 佐藤花子"));

    // Slots past five are counted, not named; a slot without an employee goes by its number.
    writeOnDisk([](TWithholdingData& data) {
        for (int slot = 1; slot <= 8; ++slot) data.Records[slot].OtherIncome = slot;
    });
    EXPECT_EQ(WithholdingFileChangeText(WithholdingFileChangeOnDisk()),
              file + QStringLiteral("変更されています。\r変更されているデータ: 会社情報、001 山田太郎、002 佐藤花子、"
                                    "003 鈴木一郎、004、005、ほか3人"));

    ASSERT_TRUE(QFile::remove(WithholdingPath));
    change = WithholdingFileChangeOnDisk();
    EXPECT_EQ(change.Kind, TWithholdingFileChange::Removed);
    EXPECT_TRUE(WithholdingFileChangeText(change).startsWith(file + QStringLiteral("削除されています。")));

    // Loading reads the file as it is now.
    writeOnDisk([](TWithholdingData& data) { data.Records[3].PayTotal = 3; });
    ASSERT_TRUE(LoadYearRecords());
    EXPECT_EQ(WithholdingFileChangeOnDisk().Kind, TWithholdingFileChange::Unchanged);
}

// A file damaged on disk after loading is a change to name before a save, which then writes over it; the data
// in memory count as unsaved only when something was entered since.
TEST_F(WithholdingSaveTest, ADamagedFileIsAChangeThatTheSaveWritesOver) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    SaveWithholdingFile();
    const QByteArray saved = readFile(WithholdingPath);
    for (const QByteArray& damaged : {saved.chopped(1), saved + 'x'}) {
        SCOPED_TRACE(damaged.size());
        writeFile(WithholdingPath, damaged);
        const TWithholdingFileChange change = WithholdingFileChangeOnDisk();
        EXPECT_EQ(change.Kind, TWithholdingFileChange::Damaged);
        const QString how = damaged.size() < saved.size() ? QStringLiteral("長さが足りません") : QStringLiteral("長さが合いません");
        EXPECT_EQ(WithholdingFileChangeText(change), QStringLiteral("ファイル[%1]が壊れています（%2）。").arg(WithholdingPath, how));
        EXPECT_FALSE(WithholdingDataChanged()) << "nothing entered since the save";
        WithholdingRecords[1].LifeInsuranceDeduction = 40000;
        EXPECT_TRUE(WithholdingDataChanged());

        SaveWithholdingFile();
        EXPECT_EQ(static_cast<int>(ReadWithholdingFile(WithholdingPath)->Records[1].LifeInsuranceDeduction), 40000);
        EXPECT_EQ(WithholdingFileChangeOnDisk().Kind, TWithholdingFileChange::Unchanged);
        EXPECT_FALSE(WithholdingDataChanged());
        WithholdingRecords[1].LifeInsuranceDeduction = 0;
        SaveWithholdingFile();
    }
}

// With nothing entered since loading or saving there is nothing to save, whatever the file holds now; once
// something is entered, the data count as unsaved unless the file holds the same.
TEST_F(WithholdingSaveTest, OnlyWhatWasEnteredCountsAsUnsaved) {
    writeThisYear();
    OpenYear(ThisYear);
    ASSERT_TRUE(LoadYearRecords());
    SaveWithholdingFile();
    std::unique_ptr<TWithholdingData> newer = ReadWithholdingFile(WithholdingPath);
    newer->Records[2].OtherIncome = 300000;
    writeFile(WithholdingPath, WithholdingFileImage(*newer, true));
    EXPECT_FALSE(WithholdingDataChanged()) << "a newer file, nothing entered";
    ASSERT_TRUE(QFile::remove(WithholdingPath));
    EXPECT_FALSE(WithholdingDataChanged()) << "the file removed, nothing entered";

    WithholdingRecords[2].OtherIncome = 300000;
    EXPECT_TRUE(WithholdingDataChanged());
    writeFile(WithholdingPath, WithholdingFileImage(*newer, true));
    EXPECT_FALSE(WithholdingDataChanged()) << "the file holds what was entered";
}

// A save onto a full disk says so, whether nothing or part of the file fitted; the old file stays whole and the
// data stay in memory, to be saved once there is room.
TEST_F(WithholdingSaveTest, ASaveOntoAFullDiskSaysTheDiskIsFull) {
    const QByteArray before = SavedYearChangedInMemory();
    for (size_t room : {size_t(0), size_t(1000)}) {
        SCOPED_TRACE(room);
        const QScopedValueRollback full(Disk, DiskWithRoomFor(room));
        try {
            SaveWithholdingFile();
            ADD_FAILURE() << "saved";
        } catch (const YearFileError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。").arg(WithholdingPath));
        }
        EXPECT_EQ(readFile(WithholdingPath), before);
        EXPECT_TRUE(WithholdingDataChanged());
    }
    SaveWithholdingFile();
    EXPECT_FALSE(WithholdingDataChanged());
}

TEST_F(WithholdingSaveTest, AFailedSaveLeavesTheOldFileWhole) {
    const QByteArray before = SavedYearChangedInMemory();
    // The disk takes no file longer than 100,000 bytes for a moment.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveWithholdingFile();
    } catch (const YearFileError& e) {
        failed = true;
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("ファイル[%1]に書き込めません。").arg(WithholdingPath)));
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readFile(WithholdingPath), before);
    EXPECT_TRUE(WithholdingDataChanged());

    // The data are still in memory and can be saved again.
    SaveWithholdingFile();
    EXPECT_FALSE(WithholdingDataChanged());
}

}  // namespace
