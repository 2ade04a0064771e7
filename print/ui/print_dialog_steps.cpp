#include "print/ui/print_dialog_steps.h"

#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "print/core/position_corrections.h"
#include "print/core/print_document.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"
#include "print/ui/printer_setup_dialog.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/named_controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace {

constexpr int CorrectionLength = 5;

QLineEdit* CorrectionEdit(QWidget* parent, const char* name, bool fitted) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(CorrectionLength);
    if (fitted) {
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (CorrectionLength + 2) + 8);
    }
    return edit;
}

}  // namespace

QLabel* NamedPanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

TCorrectionGroup NewCorrectionGroup(QWidget* parent, bool fitFields) {
    TCorrectionGroup c;
    c.Group = new QGroupBox(QStringLiteral("印刷位置補正"), parent);
    c.Group->setObjectName(QStringLiteral("GroupBox3"));
    c.Vertical = CorrectionEdit(c.Group, "edPrAdjustV", fitFields);
    c.Horizontal = CorrectionEdit(c.Group, "edPrAdjustH", fitFields);
    c.Up = NamedButton(c.Group, "sbPosUp", QStringLiteral("↑"));
    c.Down = NamedButton(c.Group, "sbPosDown", QStringLiteral("↓"));
    c.Left = NamedButton(c.Group, "sbPosLeft", QStringLiteral("←"));
    c.Right = NamedButton(c.Group, "sbPosRight", QStringLiteral("→"));
    c.Reset = NamedButton(c.Group, "sbPosReset", QStringLiteral("ﾘｾｯﾄ"));
    auto* grid = new QGridLayout(c.Group);
    grid->addWidget(new QLabel(QStringLiteral("縦位置"), c.Group), 0, 0);
    grid->addWidget(c.Vertical, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), c.Group), 0, 2);
    grid->addWidget(c.Up, 0, 3);
    grid->addWidget(c.Down, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("横位置"), c.Group), 1, 0);
    grid->addWidget(c.Horizontal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), c.Group), 1, 2);
    grid->addWidget(c.Left, 1, 3);
    grid->addWidget(c.Right, 1, 4);
    grid->addWidget(c.Reset, 0, 5, 2, 1);
    return c;
}

bool SavePrintSettings(const QString& printerSection, const QList<TIniFile::TValue>& options, double horizontal,
                       double vertical) {
    QList<TIniFile::TValue> optionValues = options;
    optionValues.append({QStringLiteral("PrAdjustH"), QString::number(CorrectionTenths(horizontal))});
    optionValues.append({QStringLiteral("PrAdjustV"), QString::number(CorrectionTenths(vertical))});
    TIniFile ini(IniFilePath);
    const bool written = ini.WriteChangedStrings({{printerSection, SavedPrinterValues(CurrentPrinterInfo(Printer()))},
                                                  {QStringLiteral("Option"), optionValues}});
    if (!written) MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
    return written;
}

void StepCorrection(QLineEdit* field, double step) {
    try {
        const double stepped = CorrectionValue(field->text()) + step;
        if (IsPrintCorrection(stepped)) field->setText(CorrectionText(stepped));
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
    }
}

void ResetCorrections(QLineEdit* vertical, QLineEdit* horizontal) {
    vertical->setText(CorrectionText(0));
    horizontal->setText(CorrectionText(0));
}

bool TakeCorrections(const QLineEdit* horizontal, const QLineEdit* vertical, double& settingH, double& settingV) {
    try {
        const double h = CorrectionValue(horizontal->text());
        const double v = CorrectionValue(vertical->text());
        settingH = h;
        settingV = v;
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    PrintEngine.PrAdjustH = settingH;
    PrintEngine.PrAdjustV = settingV;
    return true;
}

bool LoadSavedPrinter(const TIniFile& ini, const QString& section) {
    const TSavedPrinterInfo saved = ReadSavedPrinterInfo(ini, section);
    try {
        return ApplySavedPrinterInfo(Printer(), saved);
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
}

void ShowPrinterName(QLabel* printerPanel) {
    printerPanel->setText(QStringLiteral(" ") + Printer().DeviceName());
}

void ShowPrinterSetup(QWidget* owner, QLabel* printerPanel) {
    TPrinterSetupDialog dialog(Printer(), owner);
    dialog.exec();
    ShowPrinterName(printerPanel);
}

bool PrintPages(TPrinter& printer, int pageCount, const std::function<void(int page)>& drawPage) {
    TPrintDocument document(printer);
    if (!document.Begin()) {
        MessageDlg(document.Error(), mtError, mbOK);
        return false;
    }
    PrintEngine.SetupPrinterTarget(DeviceCapsOf(printer.Device()), &document.Canvas());
    try {
        for (int page = 1; page <= pageCount; ++page) {
            if (page > 1) document.NewPage();
            drawPage(page);
        }
    } catch (const std::runtime_error& e) {
        document.Abort();
        PrintEngine.PrnCanvas = nullptr;
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
    PrintEngine.PrnCanvas = nullptr;
    if (!document.End()) {
        MessageDlg(document.Error(), mtError, mbOK);
        return false;
    }
    return true;
}
