#include "payroll/core/settings/config_logic.h"

#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/periods/period_selection.h"
#include "platform/core/ini_file.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"

#include <cmath>

namespace {

// The first and the last label of each group of names.
constexpr int AttendanceLabels[] = {FirstAttendanceLabel, LastAttendanceLabel};
constexpr int PaymentLabels[] = {BasicPayLabel, LatenessDeductionLabel};
constexpr int AllowanceLabels[] = {FixedAllowance1Label, FixedDeduction1Label - 1};
constexpr int DeductionLabels[] = {FixedDeduction1Label, Other1Label - 1};
constexpr int OtherLabels[] = {Other1Label, ItemLabelCount};

// The names of labels first..last.
QStringList NamesOf(const TItemNames& names, const int (&range)[2]) {
    QStringList result;
    for (int n = range[0]; n <= range[1]; ++n) result << names[n];
    return result;
}

// The prefectures whose half rate with the levy rate is the health rate. Rates are entered and stored with
// three decimals.
QStringList PrefecturesOfHalfRate(const THealthRateList& list, double healthRate, double levyRate) {
    QStringList prefectures;
    for (const THealthRateLine& line : list.Lines) {
        if (std::abs(healthRate - PickerHalfRate(line, levyRate)) < 0.0005) prefectures << PrefectureName(line);
    }
    return prefectures;
}

// Names that no allowance or deduction may take besides the attendance and payment names.
QStringList ReservedNames() {
    QStringList reserved{QStringLiteral("日給計"), QStringLiteral("時給計")};
    // The fixed items of the default deduction layout, without the free deductions and the empty rows.
    for (int row = 0; row < KoujoRowCount; ++row) {
        const QString name = DefaultItemKey(TLayoutKind::Salary, igKoujo, row).mid(1);
        if (name.isEmpty() || name.startsWith(QStringLiteral("固定控除")) || name.startsWith(QStringLiteral("変動控除"))) {
            continue;
        }
        reserved << name;
    }
    reserved << QStringLiteral("賞与") << QStringLiteral("役員報酬");
    return reserved;
}

}  // namespace

TRateDefaults RateDefaultsOf(TPremiumMonth month) {
    const auto from = [month](int year, int firstMonth) {
        return month.Year * 100 + month.Month >= year * 100 + firstMonth;
    };
    TRateDefaults defaults;
    const bool newEmploymentRates = from(2026, 4);
    defaults.GeneralEmployment = newEmploymentRates ? 0.50 : 0.55;
    defaults.OtherEmployment = newEmploymentRates ? 0.60 : 0.65;
    defaults.Care = from(2026, 3) ? 0.81 : 0.795;
    defaults.Pension = 9.15;
    return defaults;
}

double EmploymentRateOfClass(bool generalBusiness, TPremiumMonth month) {
    const TRateDefaults defaults = RateDefaultsOf(month);
    return generalBusiness ? defaults.GeneralEmployment : defaults.OtherEmployment;
}

void ApplyRateDefaults(TPeriodHeader& header, TPremiumMonth month) {
    const TRateDefaults defaults = RateDefaultsOf(month);
    if (header.EmploymentRate == 0) {
        header.GeneralBusiness = true;
        header.EmploymentRate = defaults.GeneralEmployment;
    }
    if (header.CareRate == 0) header.CareRate = defaults.Care;
    if (header.PensionRate == 0) header.PensionRate = defaults.Pension;
}

TLevyIndication HealthRateLevyIndication(const THealthRateList& list, TPremiumMonth month, double healthRate) {
    if (!list.Levy) return {};
    const double levy = IncludedLevyRate(list, month);
    if (levy == 0) return {QStringLiteral("子ども・子育て支援金を含まない"), false};
    if (!month.Bonus && month.Year == list.Levy->FromYear && month.Month == list.Levy->FromMonth) {
        return {LevyFirstMonthText(*list.Levy), false};
    }
    const QStringList withLevy = PrefecturesOfHalfRate(list, healthRate, levy);
    const QStringList withoutLevy = PrefecturesOfHalfRate(list, healthRate, 0);
    if (!withLevy.isEmpty() && !withoutLevy.isEmpty()) {
        // One prefecture's rate with the levy is another's without it: only the office knows which it is.
        return {LevyIncludedText(levy) + withLevy.join(QStringLiteral("・")) + QStringLiteral("の率か、含まない") +
                    withoutLevy.join(QStringLiteral("・")) + QStringLiteral("の率です（都道府県を確認して下さい）"),
                true};
    }
    if (!withLevy.isEmpty()) return {LevyIncludedText(levy), false};
    if (!withoutLevy.isEmpty()) {
        return {QStringLiteral("子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）"), true};
    }
    return {QStringLiteral("子ども・子育て支援金を含めて入力して下さい"), false};
}

QString CorporateNumberText(int64_t number) {
    return number != 0 ? QStringLiteral("%1").arg(number, 13, 10, QLatin1Char('0')) : QString();
}

int64_t ParseCorpNumber(const QString& text) {
    const int64_t high = ParseIntStripped(text.left(7));
    const int64_t low = ParseIntStripped(text.mid(7, 6));
    return high * 1000000 + low;
}

TCompanyCheck CheckCompanyEntry(const TCompanyEntry& entry) {
    if (TrimmedEntry(entry.CompanyName).isEmpty()) {
        return {TCompanyField::CompanyName, QStringLiteral("会社名が入力されていません。")};
    }
    if (!entry.CorporateNumberText.isEmpty() && entry.CorporateNumberText.size() != 13) {
        return {TCompanyField::CorporateNumber, QStringLiteral("法人番号の入力に誤りがあります。")};
    }
    if (entry.Payday < 1 || entry.Payday > 31) {
        return {TCompanyField::Payday, QStringLiteral("給与支給日の入力に誤りがあります。")};
    }
    if (entry.HoursPerDay == 0) {
        return {TCompanyField::HoursPerDay, QStringLiteral("所定労働条件が入力されていません。")};
    }
    if (entry.EmploymentRate == 0 || entry.HealthRate == 0 || entry.CareRate == 0 || entry.PensionRate == 0) {
        return {TCompanyField::EmploymentRate, QStringLiteral("保険料負担率が入力されていません。")};
    }
    return {};
}

void StoreCompanyEntry(const TCompanyEntry& entry, TPeriodHeader& header) {
    header.CompanyName.setText(TrimmedEntry(entry.CompanyName));
    header.CorporateNumber = entry.CorporateNumber;
    header.Payday = entry.Payday;
    header.PaydayNextMonth = entry.PaydayNextMonth ? 1 : 0;
    header.HoursPerDay = entry.HoursPerDay;
    header.GeneralBusiness = entry.GeneralBusiness;
    header.EmploymentRate = entry.EmploymentRate;
    header.HealthRate = entry.HealthRate;
    header.CareRate = entry.CareRate;
    header.PensionRate = entry.PensionRate;
    header.PensionFundRate = entry.PensionFundRate;
}

QString AttendanceNameError(bool hoursItem, const QString& name) {
    const bool namesHours = name.contains(QStringLiteral("時間")) || name.contains(QStringLiteral("残業"));
    if (hoursItem && !namesHours) return QStringLiteral("｢時間｣か｢残業｣の文字を含む必要があります。");
    if (!hoursItem && namesHours) return QStringLiteral("｢時間｣や｢残業｣の文字を含んではいけません。");
    return QString();
}

TNameCheck CheckItemNames(const QStringList& names) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) return {i, QStringLiteral("項目名は必須入力です。")};
        for (int other = 0; other < names.size(); ++other) {
            if (other != i && names[other] == names[i]) return {other, QStringLiteral("項目名が重複しています。")};
        }
    }
    return {};
}

TNameCheck CheckItemNameConflicts(const QStringList& group, const QStringList& attendance, const QStringList& payments) {
    const QStringList taken = attendance + payments + ReservedNames();
    for (int i = 0; i < group.size(); ++i) {
        if (!taken.contains(group[i])) continue;
        return {i, QStringLiteral("項目名｢") + group[i] + QStringLiteral("｣は既に設定されている項目名です。") +
                       QStringLiteral("\r") + QStringLiteral("同じ項目名を複数設定する事は出来ません。")};
    }
    return {};
}

TItemNamesCheck CheckAllItemNames(const TItemNames& names) {
    const QStringList attendance = NamesOf(names, AttendanceLabels);
    const QStringList payments = NamesOf(names, PaymentLabels);
    struct Step {
        const int (&labels)[2];
        TNamePage page;
        bool conflicts;
    };
    const Step steps[] = {
        {AttendanceLabels, TNamePage::ItemNames, false},
        {PaymentLabels, TNamePage::ItemNames, false},
        {AllowanceLabels, TNamePage::FreeItems, true},
        {DeductionLabels, TNamePage::FreeItems, true},
        {OtherLabels, TNamePage::FreeItems, false},
    };
    for (const Step& step : steps) {
        const QStringList group = NamesOf(names, step.labels);
        TNameCheck check = CheckItemNames(group);
        if (!check.Failed() && step.conflicts) check = CheckItemNameConflicts(group, attendance, payments);
        if (check.Failed()) return {step.labels[0] + check.Index, step.page, check.Message};
    }
    return {};
}

TCommonSettings ShownSettings(const TIniFile& ini) {
    TCommonSettings fromFile;
    LoadCommonSettings(ini, fromFile);
    TCommonSettings shown = Settings;
    shown.HasuuSik = fromFile.HasuuSik;
    shown.HasuuGen = fromFile.HasuuGen;
    shown.HasuuKou = fromFile.HasuuKou;
    return shown;
}


bool StoreChosenSettings(TIniFile& ini, const TCommonSettings& chosen, double hoursPerDay, bool bonusPeriod) {
    if (!StoreCommonSettings(ini, chosen, hoursPerDay)) return false;
    Settings = chosen;
    ReadRoundingSettings(ini, bonusPeriod);
    return true;
}
