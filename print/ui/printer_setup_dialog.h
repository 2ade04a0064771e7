#pragma once
// The printer set-up dialog: the printer (the host's printers and "PDF"), the paper and the orientation.

#include <QDialog>

class QComboBox;
class QRadioButton;
class TPrinter;

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the printer's current choice.
    explicit TPrinterSetupDialog(TPrinter& printer, QWidget* parent = nullptr);

    QComboBox* cbPrinter;
    QComboBox* cbPaper;         // A4, A5, B5 (JIS)
    QRadioButton* rbPortrait;
    QRadioButton* rbLandscape;

    // OK: selects the printer (with its defaults when it is another one) and sets paper and orientation.
    void accept() override;

private:
    TPrinter& printer_;
};
