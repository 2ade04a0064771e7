#include "payroll/ui/program_start.h"

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/migration/legacy_migration.h"
#include "payroll/core/periods/backup_restore.h"
#include "payroll/core/periods/period_selection.h"
#include "payroll/core/settings/health_rate_list.h"
#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/migration/takeover_offer.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll/ui/settings/fm_ken_ritu.h"
#include "payroll/ui/settings/fm_set_pass.h"
#include "payroll_print/core/payslip_picture.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_form_s.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/single_instance.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/settings_folder.h"
#include "shared/core/system_log.h"
#include "shared/core/year_file.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/write_system_log.h"
#include "shared/ui/windows_on_demand.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Completes or takes back a restore that was cut short, before anything reads the settings or the data.
void finishInterruptedRestore() {
    const TRecovery recovery = CompleteInterruptedRun(SettingsFolder, {SettingsFolder, DataFolderOf(IniFilePath)});
    const QString message = InterruptedRunMessage(recovery, QStringLiteral("復元"));
    if (!message.isEmpty()) MessageDlg(message, recovery.Run == TInterruptedRun::Failed ? mtError : mtInformation, mbOK);
}

// The shipped tables, read once. A damaged table is named, and the start goes on without making the data folder;
// the main window's first activation then refuses to start, as it does when a table is missing.
bool loadShippedTables(int& tablesLoaded) {
    const TShippedTablesLoad tables = LoadShippedTables(ProgramFolder);
    tablesLoaded = tables.TablesLoaded;
    if (!tables.DamagedFile.isEmpty()) {
        MessageDlg(QStringLiteral("ファイル[%1]を読み込めません。").arg(tables.DamagedFile), mtError, mbOK);
        return false;
    }
    // The clerk hears of the missing bands now, not first from the tax of an employee with a high pay.
    if (tablesLoaded == RequiredTableCount && !QFileInfo::exists(ProgramFolder + QString::fromUtf8(SalaryTaxBandsFileName))) {
        MessageDlg(MissingSalaryTaxBandsText(ProgramFolder), mtWarning, mbOK);
    }
    return true;
}

enum class TDataFolder {
    Ready,
    SettingsTakenOver,      // the takeover replaced the settings file
    TakeoverAfterPassword,  // the takeover is offered once the password has been given
    NotMade,
};

// Makes the data folder, offering the data of the earlier product until that takeover has ended: finished, found
// nothing or declined (TakeoverToOffer). With a password stored the offer waits for the password.
TDataFolder prepareDataFolder(bool passwordStored) {
    if (!TakeoverToOffer()) return TDataFolder::Ready;
    if (!QDir().mkpath(DataFolder)) {
        MessageDlg(QStringLiteral("データ用フォルダーが作成できません。"), mtError, mbOK);
        return TDataFolder::NotMade;
    }
    MarkTakeoverPending();
    if (passwordStored) return TDataFolder::TakeoverAfterPassword;
    return OfferTakeover() ? TDataFolder::SettingsTakenOver : TDataFolder::Ready;
}

}  // namespace

bool SetUpPayrollProgram(const QString& programFolder, TPayrollStart& start, const QDate& today) {
    start = TPayrollStart();
    finishInterruptedRestore();
    TIniFile settings(IniFilePath);
    const QString sinGengou = ReadSinGengou(settings);
    SetUpProgramData({today, sinGengou, programFolder});
    HealthRateList = ReadHealthRateList(ProgramFolder + QString::fromUtf8(HealthRateListFileName));
    if (loadShippedTables(start.TablesLoaded)) {
        CurrentSel.Path = DataFolder + CurrentYearDataFileName(today, TodayEra);
        const TDataFolder dataFolder = prepareDataFolder(!ReadStoredPassword(settings).isEmpty());
        if (dataFolder == TDataFolder::NotMade) return false;
        if (dataFolder == TDataFolder::SettingsTakenOver) settings = TIniFile(IniFilePath);
        start.TakeoverAfterPassword = dataFolder == TDataFolder::TakeoverAfterPassword;
        if (IsSinGengouRefused(today, sinGengou)) WriteSystemLogText(RefusedSinGengouLogText());
        // Saves and exports cut short leave their copies here (exports are proposed in the settings folder).
        const QStringList stale = RemoveStaleSavingCopies(DataFolder) + RemoveStaleSavingCopies(SettingsFolder) +
                                  RemoveLeftoverSettingsWrites(IniFilePath);
        if (!stale.isEmpty()) MessageDlg(NotRemovedMessage(stale), mtWarning, mbOK);

        try {
            CreateYearDataFile(CurrentSel.Path);
        } catch (const YearFileError& e) {
            // Named once: the selection opens on the newest year there is, and with none there is nothing to open.
            MessageDlg(e.text(), mtError, mbOK);
            CurrentSel.Path = NewestYearFilePath();
            if (CurrentSel.Path.isEmpty()) return false;
        }
    }
    // What the windows read of the settings, read once.
    LoadCommonSettings(settings, Settings);
    start.Placement = ReadWindowPlacement(settings);
    start.StoredPassword = ReadStoredPassword(settings);
    start.HoursPerDay = ReadHoursPerDay(settings);
    return true;
}

TPayrollProgram::TPayrollProgram(TProgramStartOptions options) : options_(std::move(options)) {
    if (options_.ProgramFolder.isEmpty()) options_.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TPayrollProgram::~TPayrollProgram() {
    ForgetWindowMakers();
    RosterPrintDialog = nullptr;
    fmMain_.reset();  // its windows go with it, and their globals with them
    instance_.reset();
}

bool TPayrollProgram::Start() {
    SubstituteJapaneseFonts();
    UseBuiltInStandardIcons();
    IsWindowsNT6();

    QCoreApplication::setApplicationName(ProductTitle);
    if (!PrepareSettingsFolderOrRefuse()) return false;
    // One copy per settings folder: the lock lives there.
    instance_ = std::make_unique<SingleInstance>(SettingsFolder, options_.InstanceName);
    if (!AcquireSingleInstance(*instance_, ProductTitle)) {
        instance_.reset();
        return false;
    }
    TPayrollStart start;
    if (!SetUpPayrollProgram(options_.ProgramFolder, start)) return false;
    CreateWindows(start);
    fmMain_->show();
    return true;
}

void TPayrollProgram::CreateWindows(const TPayrollStart& start) {
    fmMain_ = std::make_unique<TfmMain>(start);
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, fmMain_.get(), &TfmMain::BringToFront);
    MakeWindowsOnDemand();
}

void TPayrollProgram::MakeWindowsOnDemand() {
    TfmMain* main = fmMain_.get();
    MakeOnDemand<TfmSelData>(fmSelData, [main] {
        auto* window = new TfmSelData(main);
        QObject::connect(window, &TfmSelData::RestoreDone, main, [main] { main->SkipCloseSave = true; });
        return window;
    });
    MakeOnDemand<TfmMembList>(fmMembList, [main] { return new TfmMembList(main); });
    MakeOnDemand<TfmConfig>(fmConfig, [main] { return new TfmConfig(main); });
    MakeOnDemand<TfmKenRitu>(fmKenRitu, [] { return new TfmKenRitu(Created(fmConfig)); });
    MakeOnDemand<TfmSetPass>(fmSetPass, [] { return new TfmSetPass(Created(fmConfig)); });
    MakeOnDemand<TfmInji>(fmInji, [main] {
        auto* window = new TfmInji(main);
        window->EmployeeListSelection = [] { return Created(fmMembList)->SelectedSlots(); };
        window->ChoosePictureFolder = [](QString& folder) {
            TfmFolder* picker = Created(fmFolder);
            picker->setWindowTitle(PictureFolderCaption);
            if (picker->ShowModal() != mrOk) return false;
            folder = picker->FolderPath;
            return true;
        };
        return window;
    });
    RosterPrintDialog = [](const QString& caption, int tag) {
        TfmInji* dialog = Created(fmInji);
        dialog->setWindowTitle(caption);
        dialog->Tag = tag;
        dialog->ShowModal();
    };
    MakeOnDemand<TfmPrnItem>(fmPrnItem, [main] { return new TfmPrnItem(main); });
    MakeOnDemand<TfmPreView>(fmPreView, [main] { return new TfmPreView(main); });
    MakeOnDemand<TfmPrnFormK>(fmPrnFormK, [main] { return new TfmPrnFormK(main); });
    MakeOnDemand<TfmMembEdit>(fmMembEdit, [main] { return new TfmMembEdit(main); });
    MakeOnDemand<TfmPrnFormS>(fmPrnFormS, [main] { return new TfmPrnFormS(main); });
    MakeOnDemand<TfmDataEdit>(fmDataEdit, [main] { return new TfmDataEdit(main); });
    MakeOnDemand<TfmFolder>(fmFolder, [main] { return new TfmFolder(main); });
    MakeOnDemand<TfmKenhoHyo>(fmKenhoHyo, [main] { return new TfmKenhoHyo(main); });
    MakeOnDemand<TfmRefData>(fmRefData, [main] { return new TfmRefData(main); });
    MakeOnDemand<TfmInpDlg>(fmInpDlg, [main] { return new TfmInpDlg(main); });
    MakeOnDemand<TfmShowLog>(fmShowLog, [main] { return new TfmShowLog(main); });
}

int TPayrollProgram::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(fmMain_.get(), &TfmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
