#include "yearend/ui/program_start.h"

#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/single_instance.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/program_body.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/write_system_log.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/fm_main.h"
#include "yearend/ui/fm_option.h"

#include <QApplication>
#include <QFileInfo>

bool SetUpYearEndProgram(const TIniFile& settings, const QDate& today) {
    const QString dataFolder = DataFolderOf(IniFilePath);
    // A restore cut short (or under way) leaves the year's files half switched; the payroll program's next start
    // completes it or takes it back.
    if (HasInterruptedSwitch(SettingsFolder, {SettingsFolder, dataFolder})) {
        MessageDlg(InterruptedRestoreRefusal, mtError, mbOK);
        return false;
    }
    // Withholding saves cut short leave their copies in the data folder.
    const QStringList stale = RemoveStaleSavingCopies(dataFolder);
    if (!stale.isEmpty()) MessageDlg(NotRemovedMessage(stale), mtWarning, mbOK);

    const QString sinGengou = ReadSinGengou(settings);
    SetUpProgramData({today, sinGengou, QCoreApplication::applicationDirPath() + QLatin1Char('/')});
    if (IsSinGengouRefused(today, sinGengou) && QFileInfo(DataFolder).isDir()) {
        WriteSystemLogText(RefusedSinGengouLogText());
    }
    LoadWithholdingSettings(settings, WithholdingSettings);  // the year-end options, read once
    return true;
}

TYearEndProgram::TYearEndProgram(TYearEndStartOptions options) : options_(std::move(options)) {}

TYearEndProgram::~TYearEndProgram() {
    ForgetWindowMakers();
    fmMain_.reset();  // its windows go with it, and their globals with them
    instance_.reset();
}

bool TYearEndProgram::Start() {
    SubstituteJapaneseFonts();
    UseBuiltInStandardIcons();
    IsWindowsNT6();

    QCoreApplication::setApplicationName(YearEndTitle);
    if (!PrepareSettingsFolderOrRefuse()) return false;
    // One copy per settings folder: the lock lives there. Taken before anything in the folders is touched.
    instance_ = std::make_unique<SingleInstance>(SettingsFolder, options_.InstanceName);
    if (!AcquireSingleInstance(*instance_, YearEndTitle)) {
        instance_.reset();
        return false;
    }
    // The settings file is read once, at its first read: after the check for a restore cut short.
    const TIniFile settings(IniFilePath);
    if (!SetUpYearEndProgram(settings)) {
        instance_.reset();  // the start leaves nothing behind in the folder it refuses
        return false;
    }
    CreateWindows(settings);
    fmMain_->show();
    return true;
}

void TYearEndProgram::CreateWindows(const TIniFile& settings) {
    fmMain_ = std::make_unique<TfmMain>(settings);
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, fmMain_.get(), &TfmMain::BringToFront);
    MakeWindowsOnDemand();
}

void TYearEndProgram::MakeWindowsOnDemand() {
    TfmMain* main = fmMain_.get();
    // The entry forms keep the list's selection on the employee they show.
    auto entryForm = [main](TWithholdingEntryForm* form) {
        form->SelectListLine = [main](int slot) { main->SelectSlotLine(slot); };
    };
    MakeOnDemand<TfmCorpInfo>(fmCorpInfo, [main] { return new TfmCorpInfo(main); });
    MakeOnDemand<yearend::TfmDataEdit>(yearend::fmDataEdit, [main, entryForm] {
        auto* form = new yearend::TfmDataEdit(main);
        entryForm(form);
        return form;
    });
    MakeOnDemand<TfmOption>(fmOption, [main] { return new TfmOption(main); });
    MakeOnDemand<TfmDataEdit2>(fmDataEdit2, [main, entryForm] {
        auto* form = new TfmDataEdit2(main);
        entryForm(form);
        return form;
    });
    MakeOnDemand<TfmFamily>(fmFamily, [main] { return new TfmFamily(main); });
    MakeOnDemand<TfmShowLog>(fmShowLog, [main] { return new TfmShowLog(main); });
    MakeOnDemand<TfmPreView>(fmPreView, [main] { return new TfmPreView(main); });
}

int TYearEndProgram::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(fmMain_.get(), &TfmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
