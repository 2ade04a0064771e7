#include "print/core/printer.h"

#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/entry.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <optional>

QString PrintJobTitle() {
    return QCoreApplication::applicationName();
}

namespace {

const QString DeviceNameKey = QStringLiteral("DeviceName");
const QString PaperSizeKey = QStringLiteral("PaperSize");
const QString PaperWidthKey = QStringLiteral("PaperWidth");
const QString PaperLengthKey = QStringLiteral("PaperLength");
const QString OrientationKey = QStringLiteral("Orientation");
const QString DefaultSourceKey = QStringLiteral("DefaultSource");
const QString PrintQualityKey = QStringLiteral("PrintQuality");

constexpr int DeviceNameBytes = 128;
constexpr int ValueBytes = 8;

bool HostPrinterExists(const QString& name) {
    return QPrinterInfo::availablePrinterNames().contains(name);
}

// What a PDF target has when it is made, of every setting the programs change on one: kept from the first one made,
// to give a PDF device its defaults back without making another, which would ask the printing system again.
struct TPdfDefaults {
    QString OutputFileName;
    QString DocName;
    bool FullPage = true;
    int Resolution = 0;
    QPrinter::ColorMode ColorMode = QPrinter::Color;
    QPrinter::PaperSource PaperSource = QPrinter::Auto;
    QPageLayout PageLayout;
};
std::optional<TPdfDefaults> MadePdfDefaults;

// A device made for no printer in particular made the PDF target: a PDF file covers the whole paper, so nothing
// is unprintable.
void MakePdfTarget(QPrinter& device) {
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setFullPage(true);
    device.setPageSize(QPageSize(QPageSize::A4));
    if (!MadePdfDefaults) {
        MadePdfDefaults = TPdfDefaults{device.outputFileName(), device.docName(),         device.fullPage(),
                                       device.resolution(),     device.colorMode(),       device.paperSource(),
                                       device.pageLayout()};
    }
}

// A printer with its default settings. Making a QPrinter asks the printing system for its printers, a round trip
// to it each time.
std::unique_ptr<QPrinter> MakeDevice(const QString& name) {
    if (name != PdfPrinterName) return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    MakePdfTarget(*device);
    return device;
}

// Every setting the programs change on a PDF device, back to what a new one has: the file name too (through
// the engine: the printer's own setter would turn an empty name into a change of format).
void RestorePdfDefaults(QPrinter& device) {
    const TPdfDefaults& made = *MadePdfDefaults;  // taken when the device was made
    device.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, made.OutputFileName);
    device.setDocName(made.DocName);
    device.setFullPage(made.FullPage);
    device.setResolution(made.Resolution);
    device.setColorMode(made.ColorMode);
    device.setPaperSource(made.PaperSource);
    device.setPageLayout(made.PageLayout);
}

// A saved device-mode value: a whole decimal number of 16 bits.
int ParseDeviceModeValue(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) throw EConvertError(QStringLiteral("'%1' は正しい整数値ではありません。").arg(text).toStdString());
    if (value < -32768 || value > 32767) {
        throw EConvertError(QStringLiteral("範囲チェックエラー: '%1' は -32768..32767 の範囲外です。").arg(text).toStdString());
    }
    return value;
}

QString ReadValue(const TIniFile& ini, const QString& section, const QString& key) {
    return cp932::clipText(ini.ReadString(section, key, QStringLiteral("0")), ValueBytes);
}

}  // namespace

QStringList AvailablePrinterNames() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(PdfPrinterName);  // a host printer of that name is reached as the PDF target
    names.append(PdfPrinterName);
    return names;
}

// A device made for no printer in particular is on the host's default printer, else on its first printer, else
// it writes PDF: the printing system is asked once.
TPrinter::TPrinter() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    const QString host = device_->outputFormat() == QPrinter::NativeFormat ? device_->printerName() : QString();
    name_ = host.isEmpty() ? PdfPrinterName : host;
    if (name_ == PdfPrinterName) MakePdfTarget(*device_);  // a host printer of that name is reached as the PDF target
}

TPrinter::~TPrinter() = default;

bool TPrinter::Select(const QString& name) {
    if (name != PdfPrinterName && !HostPrinterExists(name)) return false;
    name_ = name;
    ResetToDefaults();
    return true;
}

void TPrinter::ResetToDefaults() {
    // The PDF target is set back in place: each print dialog does this several times a job.
    if (IsPdf() && device_ && device_->outputFormat() == QPrinter::PdfFormat) {
        RestorePdfDefaults(*device_);
    } else {
        device_ = MakeDevice(name_);
    }
}

void TPrinter::SetPaper(int paperSize, int orientation) {
    ResetToDefaults();
    device_->setColorMode(QPrinter::Color);
    device_->setPageOrientation(orientation == OrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QPageSize::PageSizeId id = QPageSize::id(paperSize);
    if (id != QPageSize::Custom) device_->setPageSize(QPageSize(id));
}

int TPrinter::PaperSize() const {
    return device_->pageLayout().pageSize().windowsId();
}

int TPrinter::Orientation() const {
    return device_->pageLayout().orientation() == QPageLayout::Landscape ? OrientationLandscape : OrientationPortrait;
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

TSavedPrinterInfo ReadSavedPrinterInfo(const TIniFile& ini, const QString& section) {
    TSavedPrinterInfo info;
    info.DeviceName = cp932::clipText(ini.ReadString(section, DeviceNameKey, QString()), DeviceNameBytes);
    info.PaperSize = ReadValue(ini, section, PaperSizeKey);
    info.PaperWidth = ReadValue(ini, section, PaperWidthKey);
    info.PaperLength = ReadValue(ini, section, PaperLengthKey);
    info.Orientation = ReadValue(ini, section, OrientationKey);
    info.DefaultSource = ReadValue(ini, section, DefaultSourceKey);
    info.PrintQuality = ReadValue(ini, section, PrintQualityKey);
    return info;
}

TSavedPrinterInfo CurrentPrinterInfo(const TPrinter& printer) {
    const QPrinter& device = printer.Device();
    const QSizeF size = device.pageLayout().pageSize().size(QPageSize::Millimeter);
    TSavedPrinterInfo info;
    info.DeviceName = printer.DeviceName();
    info.PaperSize = QString::number(printer.PaperSize());
    info.PaperWidth = QString::number(std::lround(size.width() * 10));
    info.PaperLength = QString::number(std::lround(size.height() * 10));
    info.Orientation = QString::number(printer.Orientation());
    info.DefaultSource = QString::number(static_cast<int>(device.paperSource()));
    info.PrintQuality = QString::number(device.resolution());
    return info;
}

QList<TIniFile::TValue> SavedPrinterValues(const TSavedPrinterInfo& info) {
    return {{DeviceNameKey, info.DeviceName},     {PaperSizeKey, info.PaperSize},
            {PaperWidthKey, info.PaperWidth},     {PaperLengthKey, info.PaperLength},
            {OrientationKey, info.Orientation},   {DefaultSourceKey, info.DefaultSource},
            {PrintQualityKey, info.PrintQuality}};
}

bool ApplySavedPrinterInfo(TPrinter& printer, const TSavedPrinterInfo& info) {
    if (info.DeviceName.isEmpty() || !printer.Select(info.DeviceName)) return false;
    const int paperSize = ParseDeviceModeValue(info.PaperSize);
    const int paperWidth = ParseDeviceModeValue(info.PaperWidth);
    const int paperLength = ParseDeviceModeValue(info.PaperLength);
    const int orientation = ParseDeviceModeValue(info.Orientation);
    const int source = ParseDeviceModeValue(info.DefaultSource);
    const int quality = ParseDeviceModeValue(info.PrintQuality);

    QPrinter& device = printer.Device();
    device.setColorMode(QPrinter::Color);
    const QPageSize::PageSizeId id = QPageSize::id(paperSize);
    if (paperSize > 0 && id != QPageSize::Custom) {
        device.setPageSize(QPageSize(id));
    } else if (paperWidth > 0 && paperLength > 0) {
        device.setPageSize(QPageSize(QSizeF(paperWidth / 10.0, paperLength / 10.0), QPageSize::Millimeter));
    }
    if (orientation == OrientationPortrait || orientation == OrientationLandscape) {
        device.setPageOrientation(orientation == OrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    if (source >= 0 && source <= QPrinter::LastPaperSource) device.setPaperSource(static_cast<QPrinter::PaperSource>(source));
    if (quality > 0) device.setResolution(quality);
    return true;
}
