#include "print/ui/printer_setup_dialog.h"

#include "print/core/printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>

namespace {

const struct {
    int code;
    const char* name;
} Papers[] = {{PaperA4, "Ａ４ (210×297mm)"}, {PaperA5, "Ａ５ (148×210mm)"}, {PaperB5, "Ｂ５ (182×257mm)"}};

}  // namespace

TPrinterSetupDialog::TPrinterSetupDialog(TPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer) {
    setObjectName(QStringLiteral("fmPrinterSetup"));
    setWindowTitle(QStringLiteral("プリンタの設定"));

    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->addItems(AvailablePrinterNames());
    cbPrinter->setCurrentText(printer.DeviceName());

    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const auto& paper : Papers) cbPaper->addItem(QString::fromUtf8(paper.name), paper.code);
    const int current = cbPaper->findData(printer.PaperSize());
    if (current >= 0) cbPaper->setCurrentIndex(current);

    rbPortrait = new QRadioButton(QStringLiteral("縦"), this);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("横"), this);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    (printer.Orientation() == OrientationLandscape ? rbLandscape : rbPortrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbLandscape);
    orientation->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPrinterSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPrinterSetupDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("プリンタ名"), cbPrinter);
    form->addRow(QStringLiteral("用紙サイズ"), cbPaper);
    form->addRow(QStringLiteral("印刷の向き"), orientation);
    form->addRow(buttons);
}

void TPrinterSetupDialog::accept() {
    if (cbPrinter->currentText() != printer_.DeviceName()) printer_.Select(cbPrinter->currentText());
    QPrinter& device = printer_.Device();
    device.setPageSize(QPageSize(QPageSize::id(cbPaper->currentData().toInt())));
    device.setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}
