#include "yearend/ui/program_start.h"

#include "platform/ui/message_dlg.h"
#include "platform/ui/single_instance.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/program_body.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/fm_main.h"
#include "yearend/ui/fm_option.h"

#include <QApplication>
#include <QFileInfo>

TYearEndProgram::TYearEndProgram(TYearEndStartOptions options) : options_(std::move(options)) {}

TYearEndProgram::~TYearEndProgram() {
    fmCorpInfo = nullptr;
    yearend::fmDataEdit = nullptr;
    fmOption = nullptr;
    fmDataEdit2 = nullptr;
    fmFamily = nullptr;
    fmShowLog = nullptr;
    fmPreView = nullptr;
    fmMain_.reset();
    instance_.reset();
}

bool TYearEndProgram::Start() {
    SubstituteJapaneseFonts();
    IsWindowsNT6();

    instance_ = std::make_unique<SingleInstance>(options_.InstanceName);
    if (!AcquireSingleInstance(*instance_, YearEndTitle)) {
        instance_.reset();
        return false;
    }
    QCoreApplication::setApplicationName(YearEndTitle);

    if (!PrepareSettingsFolderOrRefuse()) return false;
    ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // Withholding saves cut short leave their copies in the data folder.
    const QStringList stale = RemoveStaleSavingCopies(QFileInfo(IniFilePath).path() + QStringLiteral("/Data/"));
    if (!stale.isEmpty()) MessageDlg(NotRemovedMessage(stale), mtWarning, mbOK);
    CreateWindows();
    fmMain_->show();
    return true;
}

void TYearEndProgram::CreateWindows() {
    // A window's creation may rely only on the windows created before it.
    fmMain_ = std::make_unique<TfmMain>();
    QObject::connect(instance_.get(), &SingleInstance::raiseRequested, fmMain_.get(), &TfmMain::BringToFront);
    TfmMain* main = fmMain_.get();
    fmCorpInfo = new TfmCorpInfo(main);
    yearend::fmDataEdit = new yearend::TfmDataEdit(main);
    fmOption = new TfmOption(main);  // loads the year-end options
    fmDataEdit2 = new TfmDataEdit2(main);
    fmFamily = new TfmFamily(main);
    fmShowLog = new TfmShowLog(main);
    // The entry forms keep the list's selection on the employee they show.
    for (TWithholdingEntryForm* form : {static_cast<TWithholdingEntryForm*>(yearend::fmDataEdit),
                                        static_cast<TWithholdingEntryForm*>(fmDataEdit2)}) {
        form->SelectListLine = [main](int slot) { main->SelectSlotLine(slot); };
    }
    fmPreView = new TfmPreView(main);
}

int TYearEndProgram::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(fmMain_.get(), &TfmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
