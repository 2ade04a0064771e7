#pragma once
// The choice of a saved month to start a new period from, when the period before it has no company data.

#include <QDialog>
#include <QTimer>

class QListWidget;
class QPushButton;

class TfmRefData : public QDialog {
    Q_OBJECT
public:
    explicit TfmRefData(QWidget* parent = nullptr);

    // Fills the list (the period records are emptied first) and shows the window modally. mrOk when the chosen
    // month had company data and the records now hold its header and employees; mrCancel otherwise. Raises
    // YearFileError when a yearly file cannot be read.
    int ShowModal();

    // Set by the caller: a month after the chosen one already holds data.
    bool NewerDataExists = false;

    QListWidget* ListBox;
    QPushButton* bbOk;
    QPushButton* bbCancel;
    // Closes the window when there is nothing to offer.
    QTimer Timer1;

    void FormShow();
    void FormActivate();
    void bbOkClick();
    void Timer1Timer();

public slots:
    // Every close but a successful choice is mrCancel; closing that way with entries in the list warns that
    // everything is entered anew.
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmRefData* fmRefData;
