/*
 * Lists the system log in a modal dialog and exports the listed lines to a CSV file. Each show
 * clears the list and refills it from ReadSystemLog, so reopening the same window picks up new
 * entries. The export writes what the list holds at that moment, not a fresh read. Errors from
 * reading or writing arrive as text and are shown in an error box.
 */
#include "shared/ui/fm_show_log.h"

#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/system_log.h"

#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

TfmShowLog* fmShowLog = nullptr;

TfmShowLog::TfmShowLog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("システムログの表示"));
    setFixedWidth(550);
    setMinimumHeight(600);

    auto* menuBar = new QMenuBar(this);
    QMenu* mnFile = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    mnFile->setObjectName(QStringLiteral("mnFile"));
    mnCSV = mnFile->addAction(QStringLiteral("CSVファイルに出力(&C)..."));
    mnCSV->setObjectName(QStringLiteral("mnCSV"));
    connect(mnCSV, &QAction::triggered, this, &TfmShowLog::mnCSVClick);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(ListBox);
}

int TfmShowLog::ShowModal() {
    // Only an accepted dialog gives mrOk; closing it any other way, such as with the title bar's
    // close button, gives mrCancel.
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmShowLog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfmShowLog::FormActivate() {
    ListBox->clear();
    QStringList lines;
    QString error;
    if (!ReadSystemLog(lines, error)) {
        MessageDlg(error, mtError, mbOK);
        // After a read failure the list stays empty.
        return;
    }
    ListBox->addItems(lines);
}

void TfmShowLog::mnCSVClick() {
    if (MessageDlg(QStringLiteral("システムログをＣＳＶファイルに出力します。"), mtConfirmation, mbYesNo) != mrYes) return;

    TFileDialogOptions options;
    options.Filter = QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv");
    options.DefaultExt = QStringLiteral("csv");
    options.OverwritePrompt = true;
    QString fileName;
    if (!GetSaveFileName(options, fileName, this)) return;

    QStringList lines;
    // The lines are taken as displayed, so after a failed read there are no lines to pass.
    for (int i = 0; i < ListBox->count(); ++i) lines << ListBox->item(i)->text();
    QString error;
    if (!ExportSystemLogCsv(lines, fileName, error)) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    MessageDlg(QStringLiteral("指定ファイルに出力しました。"), mtInformation, mbOK);
}
