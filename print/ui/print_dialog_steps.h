#pragma once
// What the print dialogs "帳票の印刷" of both programs do alike: the group of position corrections, the
// printer saved in the settings file, the printer set-up and the print job of the pages.

#include "platform/core/ini_file.h"

#include <QList>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TPrinter;

// A sunken panel showing a text: the printer, the paper, the counts.
QLabel* NamedPanel(QWidget* parent, const char* name);

// The group "印刷位置補正": the vertical and horizontal corrections in millimetres with their buttons.
struct TCorrectionGroup {
    QGroupBox* Group;        // GroupBox3
    QLineEdit* Vertical;     // edPrAdjustV
    QLineEdit* Horizontal;   // edPrAdjustH
    QPushButton* Up;         // sbPosUp
    QPushButton* Down;       // sbPosDown
    QPushButton* Left;       // sbPosLeft
    QPushButton* Right;      // sbPosRight
    QPushButton* Reset;      // sbPosReset
};
// The group with its controls laid out, the buttons not yet connected. fitFields: the two fields as wide as
// their five characters.
TCorrectionGroup NewCorrectionGroup(QWidget* parent, bool fitFields);

// A print job's settings into the settings file in one update: the current printer into printerSection, then
// into the options the given keys and the two corrections in tenths of a millimetre. A file that holds them
// already is not written; false, with the error shown, when the file cannot be written.
bool SavePrintSettings(const QString& printerSection, const QList<TIniFile::TValue>& options, double horizontal,
                       double vertical);

// One step (± 0.1 mm) of a correction field, none beyond the range of a correction; a text that is not a number
// is shown as an error.
void StepCorrection(QLineEdit* field, double step);
// Both corrections back to 0.
void ResetCorrections(QLineEdit* vertical, QLineEdit* horizontal);
// The two fields into the settings and the print engine; false, with the error shown, when one of them is not a
// number (then nothing changes).
bool TakeCorrections(const QLineEdit* horizontal, const QLineEdit* vertical, double& settingH, double& settingV);

// The printer saved in the settings file's section made current; false when there is none or it is not
// installed, also after showing a section that cannot be read.
bool LoadSavedPrinter(const TIniFile& ini, const QString& section);
// The current printer's name, after a blank, on the dialog's printer panel.
void ShowPrinterName(QLabel* printerPanel);
// The printer set-up dialog; the panel shows the chosen printer's name after it.
void ShowPrinterSetup(QWidget* owner, QLabel* printerPanel);

// Prints pages 1 to pageCount onto the printer, each drawn through the print engine by drawPage; false, with
// the error shown, when the job cannot start, a page fails (std::runtime_error: the job is dropped) or the job
// cannot end.
bool PrintPages(TPrinter& printer, int pageCount, const std::function<void(int page)>& drawPage);
