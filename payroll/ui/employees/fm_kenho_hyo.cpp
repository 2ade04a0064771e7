/*
 * Shows the health-insurance grade table with one list line per grade, and returns the chosen
 * grade through SelGrade. The caller sets SelGrade before exec. On the first non-spontaneous show,
 * FormShow centres the dialog over the parent's window and fills the list once; every show then
 * selects row SelGrade - 1, or row 0 when SelGrade is 0. OK, a double-click, or Return/Enter in
 * the list writes the current row + 1 back into SelGrade and ends with mrOk. Cancel, Escape and
 * closing the window end with mrCancel and leave SelGrade unchanged.
 */
#include "payroll/ui/employees/fm_kenho_hyo.h"

#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/employees/employee_logic.h"
#include "platform/ui/message_dlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmKenhoHyo* fmKenhoHyo = nullptr;

TfmKenhoHyo::TfmKenhoHyo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmKenhoHyo"));
    setWindowTitle(QStringLiteral("健康保険等級表"));

    QFont listFont(QStringLiteral("ＭＳ ゴシック"));
    listFont.setPixelSize(13);

    auto* headings = new QLabel(QStringLiteral("       報 酬 月 額                  標準報酬"), this);
    headings->setObjectName(QStringLiteral("lbHeadings"));
    headings->setFont(listFont);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setFont(listFont);
    ListBox->setMinimumSize(400, 300);
    // The filter catches Return and Enter in the list so that they choose the highlighted grade
    // the way OK does.
    ListBox->installEventFilter(this);
    connect(ListBox, &QListWidget::itemClicked, this, &TfmKenhoHyo::ListBoxClick);
    // Keyboard moves change the row without a click, so the label follows both signals; the row
    // number the signal carries is dropped because the slot takes no argument.
    connect(ListBox, &QListWidget::currentRowChanged, this, &TfmKenhoHyo::ListBoxClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfmKenhoHyo::btOkClick);

    lbSelGrade = new QLabel(this);
    lbSelGrade->setObjectName(QStringLiteral("lbSelGrade"));
    btOk = new QPushButton(QStringLiteral("ＯＫ"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // Neither button is auto-default, so Return in the list does not press a button; the list's
    // event filter handles it.
    btOk->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &TfmKenhoHyo::btOkClick);
    btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, &TfmKenhoHyo::btCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbSelGrade);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headings);
    layout->addWidget(ListBox);
    layout->addLayout(buttons);
}

void TfmKenhoHyo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmKenhoHyo::FormShow() {
    // Placement and rows are done once for each dialog object; later shows only reselect the
    // grade.
    if (!filled_) {
        filled_ = true;
        if (QWidget* editor = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect frame = editor->frameGeometry();
            // Centres the dialog over the parent's top-level window: with an 800-wide frame at
            // x=100 and a 400-wide dialog, x = 100 + (800 - 400) / 2 = 300.
            move(frame.left() + (frame.width() - frameGeometry().width()) / 2,
                 frame.top() + (frame.height() - frameGeometry().height()) / 2);
        }
        for (int grade = 1; grade <= HealthGradeTable.GradeCount; ++grade) {
            ListBox->addItem(GradeLineText(HealthGradeTable, grade));
        }
    }
    ListBox->setCurrentRow(SelGrade > 0 ? SelGrade - 1 : 0);
    // Called directly because setCurrentRow emits nothing when the row is already current, as on a
    // second show with the same grade.
    ListBoxClick();
    ListBox->setFocus();
}

void TfmKenhoHyo::ListBoxClick() {
    // Rows are 0-based and grades 1-based: row 4 shows 5等級, and no current row (-1) shows 0等級.
    lbSelGrade->setText(QStringLiteral("選択等級：%1等級").arg(ListBox->currentRow() + 1));
}

bool TfmKenhoHyo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btOkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmKenhoHyo::btOkClick() {
    // With no current row, the dialog stays open and SelGrade keeps its value.
    if (ListBox->currentRow() < 0) return;
    SelGrade = ListBox->currentRow() + 1;
    done(mrOk);
}

void TfmKenhoHyo::btCancelClick() {
    done(mrCancel);
}

// Escape and closing the window also end here, so every cancel path returns mrCancel.
void TfmKenhoHyo::reject() {
    btCancelClick();
}
