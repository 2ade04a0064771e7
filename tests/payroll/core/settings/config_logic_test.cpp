// The settings window's rules without its controls: rate defaults, the company checks, the item-name rules
// and the store of the confirmed settings.

#include "payroll/core/settings/config_logic.h"

#include "common/test_files.h"
#include "payroll/core/calc/shipped_tables.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/entry.h"
#include "shared/core/settings_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TPeriodHeader BlankHeader() {
    TPeriodHeader header;
    std::memset(&header, 0, sizeof header);
    return header;
}

TEST(RateDefaults, AFreshPeriodGetsTheFiguresOfItsPremiumMonthAndLeavesHealthAndFundToTheUser) {
    struct Case {
        TPremiumMonth month;
        double general, other, care;
    };
    const Case cases[] = {
        {{2025, 12}, 0.55, 0.65, 0.795}, {{2026, 1}, 0.55, 0.65, 0.795}, {{2026, 2}, 0.55, 0.65, 0.795},
        {{2026, 3}, 0.55, 0.65, 0.81},   {{2026, 4}, 0.50, 0.60, 0.81},  {{2027, 1}, 0.50, 0.60, 0.81},
        {{2026, 0}, 0.55, 0.65, 0.795},  // a bonus without its payment month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.Year * 100 + c.month.Month);
        TPeriodHeader fresh = BlankHeader();
        ApplyRateDefaults(fresh, c.month);
        EXPECT_TRUE(fresh.GeneralBusiness);
        EXPECT_DOUBLE_EQ(fresh.EmploymentRate, c.general);
        EXPECT_DOUBLE_EQ(fresh.HealthRate, 0);
        EXPECT_DOUBLE_EQ(fresh.CareRate, c.care);
        EXPECT_DOUBLE_EQ(fresh.PensionRate, 9.15);
        EXPECT_DOUBLE_EQ(fresh.PensionFundRate, 0);
        EXPECT_DOUBLE_EQ(EmploymentRateOfClass(true, c.month), c.general);
        EXPECT_DOUBLE_EQ(EmploymentRateOfClass(false, c.month), c.other);
    }

    // Rates that were entered stay, and so does the office class with them.
    TPeriodHeader entered = BlankHeader();
    entered.GeneralBusiness = false;
    entered.EmploymentRate = 0.6;
    entered.CareRate = 0.9;
    entered.PensionRate = 9.0;
    ApplyRateDefaults(entered, {2026, 1});
    EXPECT_FALSE(entered.GeneralBusiness);
    EXPECT_DOUBLE_EQ(entered.EmploymentRate, 0.6);
    EXPECT_DOUBLE_EQ(entered.CareRate, 0.9);
    EXPECT_DOUBLE_EQ(entered.PensionRate, 9.0);
}

// The levy is collected from the April 2026 premium on: an office that deducts the month's own premium takes it
// from April's salary, one that deducts the previous month's (翌月徴収) from May's; a bonus from itself.
TEST(LevyIndication, SaysTheRateIncludesTheLevyOnlyWhenItIsAPrefecturesRateWithIt) {
    const char* const tokyoOrKumamoto =
        "子ども・子育て支援金 0.23% を含む東京都の率か、含まない熊本県の率です（都道府県を確認して下さい）";
    THealthRateList list;
    list.Found = true;
    list.Lines = {{QStringLiteral("東京都     9.85"), 9.85}, {QStringLiteral("大阪府    10.13"), 10.13},
                  {QStringLiteral("熊本県    10.08"), 10.08}};
    list.Levy = TChildSupportLevy{0.23, 2026, 4};
    struct Case {
        TPremiumMonth month;
        double healthRate;
        const char* text;
        bool missing;
    };
    const char* const april = "子ども・子育て支援金 0.23% は4月分の保険料から含まれます。当月分の保険料を控除する場合は"
                              "4月分給与から、前月分の保険料を控除する場合（翌月徴収）は5月分給与から控除します。";
    const Case cases[] = {
        // April's salary: both ways, whatever the rate.
        {{2026, 4}, 4.925, april, false},
        {{2026, 4}, 5.04, april, false},
        // A bonus paid in April, and the salaries from May on, include it.
        {{2026, 4, true}, 4.925, "子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）", true},
        {{2026, 5}, 5.065, "子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）", true},
        {{2027, 1}, 4.925, "子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）", true},
        // 東京都 with it is 熊本県 without it: the window cannot tell.
        {{2026, 5}, 5.04, tokyoOrKumamoto, true},
        {{2026, 4, true}, 5.04, tokyoOrKumamoto, true},
        {{2026, 5}, 5.155, "子ども・子育て支援金 0.23% を含む", false},  // 大阪府 with it
        {{2026, 4, true}, 5.155, "子ども・子育て支援金 0.23% を含む", false},
        // A rate that is no prefecture's: the window cannot tell, so it says what the rate is to include.
        {{2026, 5}, 5.0, "子ども・子育て支援金を含めて入力して下さい", false},
        {{2026, 5}, 0.0, "子ども・子育て支援金を含めて入力して下さい", false},
        {{2026, 4, true}, 0.0, "子ども・子育て支援金を含めて入力して下さい", false},
        {{2026, 5}, 5.039, "子ども・子育て支援金を含めて入力して下さい", false},
        // Before the levy no rate includes it.
        {{2026, 3}, 4.925, "子ども・子育て支援金を含まない", false},
        {{2026, 3}, 5.04, "子ども・子育て支援金を含まない", false},
        {{2026, 3}, 0.0, "子ども・子育て支援金を含まない", false},
        {{2026, 3, true}, 4.925, "子ども・子育て支援金を含まない", false},
        {{2026, 0, true}, 5.04, "子ども・子育て支援金を含まない", false},  // a bonus without a payment month
    };
    for (const Case& c : cases) {
        const TLevyIndication indication = HealthRateLevyIndication(list, c.month, c.healthRate);
        EXPECT_EQ(indication.Text, QString::fromUtf8(c.text)) << c.month.Month << " " << c.healthRate;
        EXPECT_EQ(indication.Red, c.missing) << c.month.Month << " " << c.healthRate;
    }
    EXPECT_EQ(HealthRateLevyIndication(THealthRateList(), {2026, 4}, 4.925).Text, QString());
    EXPECT_EQ(HealthRateLevyIndication(THealthRateList(), {2026, 5}, 0.0).Text, QString());

    // A levy from a December premium is deducted from January's salary under 翌月徴収.
    list.Levy = TChildSupportLevy{0.3, 2027, 12};
    EXPECT_EQ(HealthRateLevyIndication(list, {2027, 12}, 4.925).Text,
              QStringLiteral("子ども・子育て支援金 0.30% は12月分の保険料から含まれます。当月分の保険料を控除する場合は"
                             "12月分給与から、前月分の保険料を控除する場合（翌月徴収）は1月分給与から控除します。"));
}

// The shipped list holds pairs of prefectures where one's rate with the levy is the other's without it
// (千葉県 9.73 % = 福島県 9.50 % + 0.23 %): such a rate is never said to include the levy.
TEST(LevyIndication, TheShippedListsRatesThatAreOnePrefecturesWithTheLevyAndAnothersWithoutItAreToBeChecked) {
    const THealthRateList list =
        ReadHealthRateList(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(HealthRateListFileName));
    ASSERT_TRUE(list.Levy.has_value());
    const auto either = [](const char* with, const char* without) {
        return QStringLiteral("子ども・子育て支援金 0.23% を含む%1の率か、含まない%2の率です（都道府県を確認して下さい）")
            .arg(QString::fromUtf8(with), QString::fromUtf8(without));
    };
    const QString included = QStringLiteral("子ども・子育て支援金 0.23% を含む");
    const QString missing = QStringLiteral("子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）");
    const QString toInclude = QStringLiteral("子ども・子育て支援金を含めて入力して下さい");
    const struct {
        double healthRate;
        QString text;
        bool red;
    } cases[] = {
        // Ambiguous pairs, one prefecture or two on either side.
        {4.865, either("福島県", "千葉県"), true},  // 千葉県 kept its rate of March
        {5.04, either("青森県・東京都", "熊本県・大分県"), true},
        {5.14, either("岡山県・高知県", "北海道"), true},
        {5.025, either("栃木県", "岡山県・高知県"), true},
        // With the levy only.
        {5.39, included, false},   // 佐賀県
        {5.255, included, false},  // 北海道
        {5.0, included, false},    // 三重県 and 宮崎県
        // Without it only.
        {5.275, missing, true},  // 佐賀県
        {4.605, missing, true},  // 新潟県
        // No prefecture's rate.
        {4.5, toInclude, false},
        {0.0, toInclude, false},
    };
    for (const TPremiumMonth month : {TPremiumMonth{2026, 5}, TPremiumMonth{2026, 7, true}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.healthRate);
            const TLevyIndication indication = HealthRateLevyIndication(list, month, c.healthRate);
            EXPECT_EQ(indication.Text, c.text);
            EXPECT_EQ(indication.Red, c.red);
        }
    }

    // The rate picked for any prefecture is told to include the levy, or to be checked naming that prefecture.
    for (const THealthRateLine& line : list.Lines) {
        const QString prefecture = PrefectureName(line);
        SCOPED_TRACE(prefecture.toStdString());
        const TLevyIndication indication = HealthRateLevyIndication(list, {2026, 5}, PickerHalfRate(line, 0.23));
        if (indication.Text != included) {
            EXPECT_TRUE(indication.Text.section(QStringLiteral("の率か"), 0, 0).contains(prefecture)) << indication.Text.toStdString();
        }
    }
}

TEST(CorporateNumber, ThirteenDigitsInTwoParts) {
    EXPECT_EQ(ParseCorpNumber(QStringLiteral("1234567890123")), 1234567890123LL);
    EXPECT_EQ(ParseCorpNumber(QStringLiteral("0000001000001")), 1000001LL);
    EXPECT_EQ(ParseCorpNumber(QString()), 0);
    EXPECT_THROW(ParseCorpNumber(QStringLiteral("12345x7890123")), EConvertError);
    EXPECT_EQ(CorporateNumberText(1000001), QStringLiteral("0000001000001"));
    EXPECT_EQ(CorporateNumberText(0), QString());
}

TCompanyEntry ValidCompany() {
    TCompanyEntry entry;
    entry.CompanyName = QStringLiteral("株式会社テスト");
    entry.Payday = 25;
    entry.HoursPerDay = 8;
    entry.EmploymentRate = 0.5;
    entry.HealthRate = 4.925;
    entry.CareRate = 0.81;
    entry.PensionRate = 9.15;
    return entry;
}

TEST(CompanyChecks, InTheirOrderEachWithItsFieldAndMessage) {
    struct Case {
        const char* what;
        void (*change)(TCompanyEntry&);
        TCompanyField field;
        const char* message;
    };
    const Case cases[] = {
        {"valid", [](TCompanyEntry&) {}, TCompanyField::None, ""},
        {"pension fund may be 0", [](TCompanyEntry& e) { e.PensionFundRate = 0; }, TCompanyField::None, ""},
        {"13-digit number", [](TCompanyEntry& e) { e.CorporateNumberText = QStringLiteral("1234567890123"); },
         TCompanyField::None, ""},
        {"blank name", [](TCompanyEntry& e) { e.CompanyName = QStringLiteral("　 "); }, TCompanyField::CompanyName,
         "会社名が入力されていません。"},
        {"short number", [](TCompanyEntry& e) { e.CorporateNumberText = QStringLiteral("123456789012"); },
         TCompanyField::CorporateNumber, "法人番号の入力に誤りがあります。"},
        {"payday 0", [](TCompanyEntry& e) { e.Payday = 0; }, TCompanyField::Payday, "給与支給日の入力に誤りがあります。"},
        {"payday 32", [](TCompanyEntry& e) { e.Payday = 32; }, TCompanyField::Payday, "給与支給日の入力に誤りがあります。"},
        {"no hours", [](TCompanyEntry& e) { e.HoursPerDay = 0; }, TCompanyField::HoursPerDay,
         "所定労働条件が入力されていません。"},
        {"no health rate", [](TCompanyEntry& e) { e.HealthRate = 0; }, TCompanyField::EmploymentRate,
         "保険料負担率が入力されていません。"},
        {"no pension rate", [](TCompanyEntry& e) { e.PensionRate = 0; }, TCompanyField::EmploymentRate,
         "保険料負担率が入力されていません。"},
        {"name before payday", [](TCompanyEntry& e) { e.CompanyName.clear(); e.Payday = 0; }, TCompanyField::CompanyName,
         "会社名が入力されていません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCompanyEntry entry = ValidCompany();
        c.change(entry);
        const TCompanyCheck check = CheckCompanyEntry(entry);
        EXPECT_EQ(check.Field, c.field);
        EXPECT_EQ(check.Message, QString::fromUtf8(c.message));
    }
}

TEST(CompanyStore, TrimsTheNameAndStoresEveryField) {
    TCompanyEntry entry = ValidCompany();
    entry.CompanyName = QStringLiteral("  株式会社テスト ");
    entry.CorporateNumber = 1234567890123LL;
    entry.PaydayNextMonth = true;
    entry.GeneralBusiness = false;
    entry.EmploymentRate = 0.6;
    entry.PensionFundRate = 1.5;
    TPeriodHeader header = BlankHeader();
    header.ScheduledDays = 21;
    StoreCompanyEntry(entry, header);
    EXPECT_EQ(header.CompanyName.text(), QStringLiteral("株式会社テスト"));
    EXPECT_EQ(header.CorporateNumber, 1234567890123LL);
    EXPECT_EQ(header.Payday, 25);
    EXPECT_EQ(header.PaydayNextMonth, 1);
    EXPECT_DOUBLE_EQ(header.HoursPerDay, 8);
    EXPECT_FALSE(header.GeneralBusiness);
    EXPECT_DOUBLE_EQ(header.EmploymentRate, 0.6);
    EXPECT_DOUBLE_EQ(header.HealthRate, 4.925);
    EXPECT_DOUBLE_EQ(header.CareRate, 0.81);
    EXPECT_DOUBLE_EQ(header.PensionRate, 9.15);
    EXPECT_DOUBLE_EQ(header.PensionFundRate, 1.5);
    EXPECT_EQ(header.ScheduledDays, 21);  // not the window's
}

TEST(AttendanceNames, HoursItemsNameHoursAndTheOthersDoNot) {
    struct Case {
        int label;
        const char* name;
        const char* error;
    };
    const char* const needsHours = "｢時間｣か｢残業｣の文字を含む必要があります。";
    const char* const mustNot = "｢時間｣や｢残業｣の文字を含んではいけません。";
    const Case cases[] = {
        {8, "実働時間", ""},        {8, "実働", needsHours},   {9, "残業(普通)", ""},
        {14, "遅刻早退", needsHours}, {2, "出勤日数", ""},     {2, "出勤時間", mustNot},
        {13, "遅刻残業回数", mustNot}, {15, "有休残", ""},       {7, "所定時間", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttendanceNameError(IsHoursItemLabel(c.label), QString::fromUtf8(c.name)), QString::fromUtf8(c.error));
    }
}

TItemNames FixedNames() {
    TItemNames names;
    for (int n = 1; n <= ItemLabelCount; ++n) names[n] = FixedItemName(n);
    return names;
}

TEST(ItemNames, RenamingChecksInTheirOrder) {
    const QString conflictOf = QStringLiteral("｣は既に設定されている項目名です。\r同じ項目名を複数設定する事は出来ません。");
    struct Case {
        const char* what;
        int label;
        const char* name;
        int failedLabel;  // 0: accepted
        TNamePage page;
        const char* message;  // empty: the conflict message of the name
    };
    const Case cases[] = {
        {"固定手当１ -> 出勤日数", 27, "出勤日数", 27, TNamePage::FreeItems, ""},
        {"固定手当１ -> 所得税", 27, "所得税", 27, TNamePage::FreeItems, ""},
        {"固定手当１ -> 賞与", 27, "賞与", 27, TNamePage::FreeItems, ""},
        {"固定手当１ -> 日給計", 27, "日給計", 27, TNamePage::FreeItems, ""},
        {"固定手当１ -> 基本給", 27, "基本給", 27, TNamePage::FreeItems, ""},
        {"固定手当１ -> 固定控除１", 27, "固定控除１", 0, TNamePage::ItemNames, nullptr},
        {"固定手当１ -> 住宅手当", 27, "住宅手当", 0, TNamePage::ItemNames, nullptr},
        {"変動控除２ -> 住民税", 37, "住民税", 37, TNamePage::FreeItems, ""},
        {"変動控除２ -> 役員報酬", 37, "役員報酬", 37, TNamePage::FreeItems, ""},
        {"変動控除２ -> 固定手当１", 37, "固定手当１", 0, TNamePage::ItemNames, nullptr},
        {"その他１ -> 所得税 (only the その他 names count)", 39, "所得税", 0, TNamePage::ItemNames, nullptr},
        {"その他１ -> その他２", 39, "その他２", 40, TNamePage::FreeItems, "項目名が重複しています。"},
        // A duplicate is named on the other field: the later one.
        {"変動手当１ -> 固定手当１", 30, "固定手当１", 30, TNamePage::FreeItems, "項目名が重複しています。"},
        {"empty allowance", 28, "", 28, TNamePage::FreeItems, "項目名は必須入力です。"},
        {"役職手当 -> 家族手当", 17, "家族手当", 18, TNamePage::ItemNames, "項目名が重複しています。"},
        {"有休日数 -> 出勤日数", 3, "出勤日数", 3, TNamePage::ItemNames, "項目名が重複しています。"},
        {"出勤日数 -> 有休日数", 2, "有休日数", 3, TNamePage::ItemNames, "項目名が重複しています。"},
        {"a blank is a name", 5, " ", 0, TNamePage::ItemNames, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TItemNames names = FixedNames();
        names[c.label] = QString::fromUtf8(c.name);
        const TItemNamesCheck check = CheckAllItemNames(names);
        EXPECT_EQ(check.Label, c.failedLabel);
        if (c.failedLabel == 0) continue;
        EXPECT_EQ(check.Page, c.page);
        const QString message = *c.message ? QString::fromUtf8(c.message)
                                           : QStringLiteral("項目名｢") + QString::fromUtf8(c.name) + conflictOf;
        EXPECT_EQ(check.Message, message);
    }
}

TEST(ItemNames, TheFirstEmptyFieldOfAGroupAndTheGroupsInOrder) {
    // Two empty payment names: the first one is named.
    TItemNames names = FixedNames();
    names[19] = QString();
    names[24] = QString();
    EXPECT_EQ(CheckAllItemNames(names).Label, 19);
    EXPECT_EQ(CheckAllItemNames(names).Message, QStringLiteral("項目名は必須入力です。"));

    // Attendance before payments, payments before the free items.
    names[2] = QString();
    names[33] = QString();
    EXPECT_EQ(CheckAllItemNames(names).Label, 2);
    names[2] = FixedItemName(2);
    EXPECT_EQ(CheckAllItemNames(names).Label, 19);

    // Allowances are checked for conflicts before the deductions' names.
    names = FixedNames();
    names[27] = QStringLiteral("所得税");
    names[33] = QString();
    EXPECT_EQ(CheckAllItemNames(names).Label, 27);

    // Conflicts compare with the names as entered in the window, not the fixed ones.
    names = FixedNames();
    names[2] = QStringLiteral("出社日数");
    names[27] = QStringLiteral("出勤日数");
    EXPECT_EQ(CheckAllItemNames(names).Label, 0);
}

// ---- the store ----

class ChosenSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        Settings = TCommonSettings();
    }
    void TearDown() override { Settings = TCommonSettings(); }

    static void WriteIni(const QByteArray& text) {
        writeFile(IniFilePath, text);
    }

    FreshHome home_;
};

TEST_F(ChosenSettingsTest, AMonthTakesTheChosenModesAndTheWindowShowsTheSalaryKeys) {
    WriteIni("[Option]\r\nHasuuSik=2\r\nHasuuGen=2\r\nHasuuKou=2\r\nHasuuSikS=1\r\n");
    Settings.HasuuSik = 1;  // as a bonus period opened with HasuuSikS holds them
    Settings.HasuuGen = 0;
    Settings.HasuuKou = 0;
    TIniFile ini(IniFilePath);
    const TCommonSettings shown = ShownSettings(ini);
    EXPECT_EQ(shown.HasuuSik, 2);
    EXPECT_EQ(shown.HasuuGen, 2);
    EXPECT_EQ(shown.HasuuKou, 2);

    TCommonSettings chosen = shown;
    chosen.ItemLabels[27] = QStringLiteral("住宅手当");
    chosen.HasuuSik = 1;
    chosen.HasuuGen = 0;
    chosen.HasuuKou = 0;
    ASSERT_TRUE(StoreChosenSettings(ini, chosen, 7.75, false));
    EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("住宅手当"));
    EXPECT_EQ(Settings.HasuuSik, 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("HasuuSik"), 0), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QString()), QStringLiteral("7.75"));
}

TEST_F(ChosenSettingsTest, ABonusPeriodKeepsItsOwnModesAndNeverCopiesThemIntoTheSalaryKeys) {
    WriteIni("[Option]\r\nHasuuSik=1\r\nHasuuGen=0\r\nHasuuKou=0\r\nHasuuSikS=2\r\n");
    Settings.HasuuSik = 2;  // the bonus period's mode, read from HasuuSikS
    TIniFile ini(IniFilePath);
    TCommonSettings chosen = ShownSettings(ini);
    EXPECT_EQ(chosen.HasuuSik, 1);
    chosen.HasuuGen = 2;  // the user changes the deduction rounding only
    chosen.HasuuKou = 2;
    ASSERT_TRUE(StoreChosenSettings(ini, chosen, 8, true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("HasuuSik"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("HasuuGen"), 0), 2);
    // In memory the bonus period goes on with its own 2; the others follow the salary keys (no HasuuGenS).
    EXPECT_EQ(Settings.HasuuSik, 2);
    EXPECT_EQ(Settings.HasuuGen, 2);
    EXPECT_EQ(Settings.HasuuKou, 2);
}

TEST_F(ChosenSettingsTest, AReadOnlySettingsFileIsLeftWholeAndSettingsStayAsTheyWere) {
    const QByteArray before = "[Option]\r\nHasuuSik=1\r\nFixTeate1=\"固定手当１\"\r\n";
    WriteIni(cp932::encode(QString::fromUtf8(before)));
    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TCommonSettings chosen = Settings;
    chosen.ItemLabels[27] = QStringLiteral("住宅手当");
    chosen.HasuuSik = 2;
    TIniFile ini(IniFilePath);
    EXPECT_FALSE(StoreChosenSettings(ini, chosen, 8, false));
    EXPECT_EQ(readFile(IniFilePath), cp932::encode(QString::fromUtf8(before)));
    EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("固定手当１"));
    EXPECT_EQ(Settings.HasuuSik, 1);
}

}  // namespace
