#pragma once
// The printer that print jobs go to: one of the host's printers or the PDF target, which every machine has,
// with its paper. Paper sizes are named by the Windows codes that the settings file keeps (9 A4, 11 A5,
// 13 B5 = JIS B5, 182 x 257 mm); orientation 1 is portrait, 2 landscape.

#include "platform/core/ini_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

// The target that writes the job into a PDF file the user names.
inline const QString PdfPrinterName = QStringLiteral("PDF");

constexpr int PaperA4 = 9;
constexpr int PaperA5 = 11;
constexpr int PaperB5 = 13;
constexpr int OrientationPortrait = 1;
constexpr int OrientationLandscape = 2;

// The title of print jobs in both programs: the program's title, which it sets as the application's name at
// start-up.
QString PrintJobTitle();

// The host's printers, then "PDF".
QStringList AvailablePrinterNames();

class TPrinter {
public:
    // The host's default printer, else the first host printer, else PDF.
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    QPrinter& Device() { return *device_; }
    const QPrinter& Device() const { return *device_; }
    // The printer's name, "PDF" for the PDF target.
    QString DeviceName() const { return name_; }
    bool IsPdf() const { return name_ == PdfPrinterName; }

    // Selects the printer of that exact name with its default settings; false, leaving the choice as it was,
    // when there is none.
    bool Select(const QString& name);
    // Takes the default settings of the chosen printer afresh: what was applied to it before is dropped.
    void ResetToDefaults();

    // Paper and orientation on the current printer, starting from its defaults, in colour.
    void SetPaper(int paperSize, int orientation);

    // The Windows paper code of the current paper, 0 when it has none.
    int PaperSize() const;
    int Orientation() const;

private:
    QString name_;
    std::unique_ptr<QPrinter> device_;
};

// The printer of the running program.
TPrinter& Printer();

// The printer settings that the settings file keeps, one section per print dialog: the texts as read.
struct TSavedPrinterInfo {
    QString DeviceName;
    QString PaperSize;
    QString PaperWidth;     // tenths of a millimetre
    QString PaperLength;
    QString Orientation;
    QString DefaultSource;
    QString PrintQuality;   // dots per inch
};

// Reads the seven keys of the section: the device name cut to 128 bytes, every other value to 8 bytes.
TSavedPrinterInfo ReadSavedPrinterInfo(const TIniFile& ini, const QString& section);
// The current printer's settings as they are saved.
TSavedPrinterInfo CurrentPrinterInfo(const TPrinter& printer);
// The seven keys as the section keeps them, for a write of the settings file.
QList<TIniFile::TValue> SavedPrinterValues(const TSavedPrinterInfo& info);

// Selects the saved printer with its defaults and applies the saved paper, orientation, source and quality.
// False, leaving the current printer as it is, when no device name is saved or no printer has that name.
// Raises EConvertError when a saved value is not a whole number in -32768..32767.
bool ApplySavedPrinterInfo(TPrinter& printer, const TSavedPrinterInfo& info);
