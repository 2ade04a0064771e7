#pragma once
// Steps that the main windows of both programs take alike.

#include <QMainWindow>

#include <functional>

// A main window whose start-up steps run once, at its first activation, and whose closing asks first: the
// window closes only when FormCloseQuery agrees, then runs FormClose and reports closed().
class TMainWindowBase : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    bool FirstActivationDone = false;

    // The start-up steps of the first activation; they begin with BeginFirstActivation().
    virtual void FormActivate() = 0;
    // True when the window may close.
    virtual bool FormCloseQuery() = 0;
    virtual void FormClose() = 0;

    // A second start asked for this window: restore it when minimised and bring it to the front.
    void BringToFront();

signals:
    // The window has closed; the program ends.
    void closed();

protected:
    // False when the first activation has already run or is running; otherwise marks it as begun.
    bool BeginFirstActivation();

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void queueFirstActivation();

    bool activationStarted_ = false;
};

// Whether the data in memory differ from their file (dataChanged), and when they do and ask is set, the save
// question after a beep: mrYes, mrNo or mrCancel; mrNo when nothing changed or ask is false. When the file
// cannot be read (YearFileError) the error is shown and the data in memory count as changed.
int AskSaveChangedData(bool ask, bool& changed, const std::function<bool()>& dataChanged);
