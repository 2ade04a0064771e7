#include "payroll/program_start.h"

#include "payroll/fm_folder.h"
#include "payroll/fm_inp_dlg.h"
#include "payroll/fm_kenho_hyo.h"
#include "payroll/fm_main.h"
#include "payroll/fm_memb_edit.h"
#include "payroll/fm_memb_list.h"
#include "payroll/fm_ref_data.h"
#include "payroll/fm_sel_data.h"
#include "payroll/main_window_logic.h"
#include "payroll_print/fm_inji.h"
#include "payroll_print/fm_prn_form_k.h"
#include "payroll_print/fm_prn_form_s.h"
#include "platform/message_dlg.h"
#include "platform/single_instance.h"
#include "print/core/printer.h"
#include "print/ui/fm_pre_view.h"
#include "shared/common_settings.h"
#include "shared/fm_show_log.h"
#include "shared/period_data.h"
#include "shared/settings_folder.h"

#include <QApplication>
#include <QFont>

void SubstituteJapaneseFonts() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

TPayrollProgram::TPayrollProgram(TProgramStartOptions options) : options_(std::move(options)) {
    if (options_.ProgramFolder.isEmpty()) options_.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TPayrollProgram::~TPayrollProgram() {
    fmSelData = nullptr;
    fmMembList = nullptr;
    RosterPrintDialog = nullptr;
    fmInji = nullptr;
    fmPreView = nullptr;
    fmPrnFormK = nullptr;
    fmMembEdit = nullptr;
    fmPrnFormS = nullptr;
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
    if (!instance_->Acquire()) {
        MessageDlg(ProductTitle + QStringLiteral("は二重起動できません。"), mtInformation, mbOK, ProductTitle);
        instance_->AskRunningCopyToRaise();
        instance_.reset();
        return false;
    }
    QCoreApplication::setApplicationName(ProductTitle);
    PrintJobTitle = ProductTitle;

    if (!PrepareSettingsFolder()) return false;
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
    LoadCommonSettings();  // the settings are read where the settings window is created
    fmInji = new TfmInji(main);
    fmInji->EmployeeListSelection = [] { return fmMembList->SelectedSlots(); };
    RosterPrintDialog = [](const QString& caption, int tag) {
        fmInji->setWindowTitle(caption);
        fmInji->Tag = tag;
        fmInji->ShowModal();
    };
    fmPreView = new TfmPreView(main);
    fmPrnFormK = new TfmPrnFormK(main);
    fmMembEdit = new TfmMembEdit(main);
    fmPrnFormS = new TfmPrnFormS(main);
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
