#include "payroll/program_start.h"

#include "payroll/fm_folder.h"
#include "payroll/fm_main.h"
#include "payroll/main_window_logic.h"
#include "payroll_print/fm_prn_form_k.h"
#include "payroll_print/fm_prn_form_s.h"
#include "platform/message_dlg.h"
#include "platform/single_instance.h"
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
    fmPrnFormK = nullptr;
    fmPrnFormS = nullptr;
    fmFolder = nullptr;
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
    LoadCommonSettings();  // the settings are read where the settings window is created
    fmPrnFormK = new TfmPrnFormK(fmMain_.get());
    fmPrnFormS = new TfmPrnFormS(fmMain_.get());
    fmFolder = new TfmFolder(fmMain_.get());
    fmShowLog = new TfmShowLog(fmMain_.get());
}

int TPayrollProgram::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(fmMain_.get(), &TfmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
