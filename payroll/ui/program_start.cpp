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
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/fm_show_log.h"

#include <QApplication>

TPayrollProgram::TPayrollProgram(TProgramStartOptions options) : options_(std::move(options)) {
    if (options_.ProgramFolder.isEmpty()) options_.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TPayrollProgram::~TPayrollProgram() {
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
    IsWindowsNT6();

    instance_ = std::make_unique<SingleInstance>(options_.InstanceName);
    if (!AcquireSingleInstance(*instance_, ProductTitle)) {
        instance_.reset();
        return false;
    }
    QCoreApplication::setApplicationName(ProductTitle);

    if (!PrepareSettingsFolderOrRefuse()) return false;
    CreateWindows();
    if (fmMain_->EndedWhileCreating) return false;
    fmMain_->show();
    return true;
}

void TPayrollProgram::CreateWindows() {
    // A window's creation may rely only on the windows created before it.
    fmMain_ = std::make_unique<TfmMain>(options_.ProgramFolder);
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, fmMain_.get(), &TfmMain::BringToFront);
    TfmMain* main = fmMain_.get();
    fmSelData = new TfmSelData(main);
    fmSelData->CreateYearDataFile = [main] { main->CreateYearDataFile(); };
    QObject::connect(fmSelData, &TfmSelData::RestoreDone, main, [main] { main->SkipCloseSave = true; });
    fmMembList = new TfmMembList(main);
    fmConfig = new TfmConfig(main);  // loads the settings; makes the password setting and the rate picker
    fmInji = new TfmInji(main);
    fmInji->EmployeeListSelection = [] { return fmMembList->SelectedSlots(); };
    RosterPrintDialog = [](const QString& caption, int tag) {
        fmInji->setWindowTitle(caption);
        fmInji->Tag = tag;
        fmInji->ShowModal();
    };
    fmInji->ChoosePictureFolder = [](QString& folder) {
        fmFolder->setWindowTitle(PictureFolderCaption);
        if (fmFolder->ShowModal() != mrOk) return false;
        folder = fmFolder->FolderPath;
        return true;
    };
    fmPrnItem = new TfmPrnItem(main);
    fmPreView = new TfmPreView(main);
    fmPrnFormK = new TfmPrnFormK(main);
    fmMembEdit = new TfmMembEdit(main);
    fmPrnFormS = new TfmPrnFormS(main);
    fmDataEdit = new TfmDataEdit(main);
    fmFolder = new TfmFolder(main);
    fmKenhoHyo = new TfmKenhoHyo(main);
    fmRefData = new TfmRefData(main);
    fmInpDlg = new TfmInpDlg(main);
    fmShowLog = new TfmShowLog(main);
}

int TPayrollProgram::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(fmMain_.get(), &TfmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
