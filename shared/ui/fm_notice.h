#pragma once
// A borderless notice over a window that closes itself after a second and a half.

#include <QDialog>

class QLabel;
class QTimer;

class TfmNotice : public QDialog {
    Q_OBJECT
public:
    explicit TfmNotice(QWidget* parent = nullptr);

    QWidget* BaseForm = nullptr;  // the window the notice is centred over
    QLabel* pnMessage;            // its caption is the message
    QTimer* Timer1;               // closes the notice

    void FormShow();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the text centred over base and returns when the notice has closed itself.
void ShowNotice(QWidget* base, const QString& text);
