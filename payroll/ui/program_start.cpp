#include "payroll/ui/program_start.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll_print/core/payslip_picture.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_form_s.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/single_instance.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/windows_on_demand.h"

#include <QApplication>

TPayrollProgram::TPayrollProgram(TProgramStartOptions options) : options_(std::move(options)) {
    if (options_.ProgramFolder.isEmpty()) options_.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TPayrollProgram::~TPayrollProgram() {
    ForgetWindowMakers();
    fmSelData = nullptr;
    fmMembList = nullptr;
    fmConfig = nullptr;
    RosterPrintDialog = nullptr;
    fmInji = nullptr;
    fmPrnItem = nullptr;
    fmPreView = nullptr;
    fmPrnFormK = nullptr;
    fmMembEdit = nullptr;
    fmPrnFormS = nullptr;
    fmDataEdit = nullptr;
    fmFolder = nullptr;
    fmKenhoHyo = nullptr;
    fmRefData = nullptr;
    fmInpDlg = nullptr;
    fmShowLog = nullptr;
    fmMain_.reset();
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
    CreateWindows();
    if (fmMain_->EndedWhileCreating) return false;
    fmMain_->show();
    return true;
}

void TPayrollProgram::CreateWindows() {
    fmMain_ = std::make_unique<TfmMain>(options_.ProgramFolder);
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, fmMain_.get(), &TfmMain::BringToFront);
    // The settings are read once, here; the windows come when first needed and leave them as they are.
    LoadCommonSettings();
    MakeWindowsOnDemand();
}

void TPayrollProgram::MakeWindowsOnDemand() {
    TfmMain* main = fmMain_.get();
    MakeOnDemand<TfmSelData>(fmSelData, [main] {
        auto* window = new TfmSelData(main);
        window->CreateYearDataFile = [main] { main->CreateYearDataFile(); };
        QObject::connect(window, &TfmSelData::RestoreDone, main, [main] { main->SkipCloseSave = true; });
        return window;
    });
    MakeOnDemand<TfmMembList>(fmMembList, [main] { return new TfmMembList(main); });
    // Makes the password setting and the rate picker too.
    MakeOnDemand<TfmConfig>(fmConfig, [main] { return new TfmConfig(main); });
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
