#include "payroll/ui/data_entry/fm_data_edit.h"

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/income_tax_by_hand.h"
#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/main_window/main_grid.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll_print/ui/prn_form_grid.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/named_controls.h"
#include "shared/core/rounding.h"
#include "shared/core/year_file.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

#include <algorithm>

TfmDataEdit* fmDataEdit = nullptr;

namespace {

// Placement of the controls, in pixels.
constexpr int Margin = 8;
constexpr int GroupTop = 36;
constexpr int RowTop = 22;     // first row inside a group
constexpr int RowPitch = 24;   // distance between two rows
constexpr int RowHeight = 21;
constexpr int GroupHeight = RowTop + 18 * RowPitch + 6;
constexpr int ColumnGap = 8;
constexpr int ButtonTop = GroupTop + GroupHeight + 10;

const QColor ManualTextColor{255, 0, 0};

const QString IncomeTaxLabel = QStringLiteral("所得税");

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A figure panel: a sunken box with the amount flush right.
QLabel* FigurePanel(QWidget* parent, const char* name) {
    QLabel* panel = NamedLabel(parent, QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return panel;
}

}  // namespace

TfmDataEdit::TfmDataEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmDataEdit"));
    setWindowTitle(QStringLiteral("詳細入力画面"));
    FormCreate();
}

// ---- creation ----

void TfmDataEdit::FormCreate() {
    NamedLabel(this, QStringLiteral("lbSimeiCaption"), QStringLiteral("氏名"))->setGeometry(Margin, 10, 40, RowHeight);
    lbSimei = NamedLabel(this, QStringLiteral("lbSimei"));
    lbSimei->setGeometry(Margin + 40, 10, 300, RowHeight);

    // The columns, their fields in the focus order of the form.
    const int kintaiWidth = 96 + 64 + 20;
    const int amountWidth = 100 + 92 + 20;
    int left = Margin;
    auto group = [this, &left](const char* name, const QString& caption, int width, int height) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(left, GroupTop, width, height);
        left += width + ColumnGap;
        return box;
    };
    gbKintai = group("gbKintai", QStringLiteral("勤 怠"), kintaiWidth, GroupHeight);
    gbSikyu = group("gbSikyu", QStringLiteral("支 給"), amountWidth, GroupHeight);
    gbKoujo = group("gbKoujo", QStringLiteral("控 除"), amountWidth, GroupHeight);
    gbSonota = group("gbSonota", QStringLiteral("その他"), amountWidth, RowTop + 3 * RowPitch + 6);
    AddGroupRows(gbKintai, "Kintai", KintaiRowCount, 96, 64, AttendanceEditTag, AttendanceMaxLength);
    AddGroupRows(gbSikyu, "Sikyu", SikyuRowCount, 100, 92, AmountEditTag, AmountMaxLength);
    AddGroupRows(gbKoujo, "Koujo", KoujoRowCount, 100, 92, AmountEditTag, AmountMaxLength);
    AddGroupRows(gbSonota, "Sonota", SonotaRowCount, 100, 92, AmountEditTag, AmountMaxLength);

    // Totals and the memo below the other items.
    const int totalsLeft = gbSonota->x();
    int top = gbSonota->geometry().bottom() + 12;
    const std::pair<QLabel**, std::pair<const char*, const char*>> totals[] = {
        {&pnSikyuTotal, {"pnSikyuTotal", "支給合計"}},
        {&pnKoujoTotal, {"pnKoujoTotal", "控除合計"}},
        {&pnSonotaTotal, {"pnSonotaTotal", "その他合計"}},
        {&pnSikyugaku, {"pnSikyugaku", "差引支給額"}},
    };
    for (const auto& [panel, names] : totals) {
        NamedLabel(this, QString::fromLatin1(names.first) + QStringLiteral("Caption"), QString::fromUtf8(names.second))
            ->setGeometry(totalsLeft + 8, top, 100, RowHeight + 2);
        *panel = FigurePanel(this, names.first);
        (*panel)->setGeometry(totalsLeft + 8 + 100 + 4, top, 92, RowHeight + 2);
        top += RowPitch + 4;
    }
    NamedLabel(this, QStringLiteral("lbBikou"), QStringLiteral("備考"))->setGeometry(totalsLeft + 8, top + 4, 100, RowHeight);
    mmBikou = new QPlainTextEdit(this);
    mmBikou->setObjectName(QStringLiteral("mmBikou"));
    mmBikou->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmBikou->setTabChangesFocus(true);
    mmBikou->setGeometry(totalsLeft, top + 4 + RowHeight + 2, amountWidth, 5 * 18 + 12);
    mmBikou->installEventFilter(this);
    connect(mmBikou, &QPlainTextEdit::textChanged, this, &TfmDataEdit::mmBikouChange);

    sbBackData = NamedButton(this, "sbBackData", QStringLiteral("前データ"));
    sbNextData = NamedButton(this, "sbNextData", QStringLiteral("次データ"));
    sbManual = NamedButton(this, "sbManual", QStringLiteral("修正ON/OFF"));
    sbCalculator = NamedButton(this, "sbCalculator", QStringLiteral("電卓起動"));
    btFormClose = NamedButton(this, "btFormClose", QStringLiteral("戻る"));
    SetEditTag(sbBackData, -1);
    SetEditTag(sbNextData, 1);
    int buttonLeft = Margin;
    for (QPushButton* button : {sbBackData, sbNextData, sbManual, sbCalculator}) {
        // The tool buttons leave the focus in the field they act on.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(buttonLeft, ButtonTop, 100, 30);
        buttonLeft += 108;
    }
    btFormClose->setGeometry(left - ColumnGap - 100, ButtonTop, 100, 30);
    connect(sbBackData, &QPushButton::clicked, this, [this] { sbBackNextDataClick(sbBackData); });
    connect(sbNextData, &QPushButton::clicked, this, [this] { sbBackNextDataClick(sbNextData); });
    connect(sbManual, &QPushButton::clicked, this, &TfmDataEdit::sbManualClick);
    connect(sbCalculator, &QPushButton::clicked, this, &TfmDataEdit::sbCalculatorClick);
    connect(btFormClose, &QPushButton::clicked, this, &TfmDataEdit::btFormCloseClick);

    pnAutoSet = NamedLabel(this, QStringLiteral("pnAutoSet"), QStringLiteral("自動セット項目"));
    pnAutoSet->setAutoFillBackground(true);
    pnAutoSet->setGeometry(buttonLeft, ButtonTop + 4, 100, RowHeight);
    pnAutoSet->hide();

    setFixedSize(left - ColumnGap + Margin, ButtonTop + 30 + Margin);
}

void TfmDataEdit::AddGroupRows(QGroupBox* group, const char* prefix, int count, int labelWidth, int editWidth,
                               int tag, int maxLength) {
    for (int n = 1; n <= count; ++n) {
        const int top = RowTop + (n - 1) * RowPitch;
        QLabel* label = NamedLabel(group, QStringLiteral("lb%1%2").arg(QLatin1String(prefix)).arg(n));
        label->setGeometry(8, top, labelWidth, RowHeight);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("ed%1%2").arg(QLatin1String(prefix)).arg(n));
        edit->setGeometry(8 + labelWidth + 4, top, editWidth, RowHeight);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(maxLength);
        edit->setProperty("BaseMaxLength", maxLength);
        SetEditTag(edit, tag);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { InputItemChange(edit); });
        RowLabels.append(label);
        RowEdits.append(edit);
    }
}

// ---- showing and storing ----

int TfmDataEdit::ShowModal() {
    return exec();
}

void TfmDataEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmDataEdit::FormShow() {
    QPalette legend = pnAutoSet->palette();
    legend.setColor(QPalette::Window, DisabledItemColor);
    pnAutoSet->setPalette(legend);
    // The field entered in an earlier showing belongs to what was shown then.
    CurrentEdit = nullptr;
    sbBackNextDataClick(nullptr);
}

void TfmDataEdit::ShowMonthData(int slot) {
    const QString name = Employees[slot].Name.text();
    setWindowTitle(QStringLiteral("詳細入力画面 【%1】").arg(name));
    lbSimei->setText(name);
    shownRows_ = DetailRows(slot);
    for (int i = 0; i < shownRows_.size(); ++i) ShowRow(i, shownRows_[i]);
    const TDetailTotals totals = DetailTotals(slot);
    pnSikyuTotal->setText(totals.Payments);
    pnKoujoTotal->setText(totals.Deductions);
    pnSonotaTotal->setText(totals.Others);
    pnSikyugaku->setText(totals.NetPay);
    // The remarks are shown as stored: showing them changes nothing.
    memoUpdating_ = true;
    mmBikou->setPlainText(MemoOfRemarks(Employees[slot]));
    memoUpdating_ = false;
}

void TfmDataEdit::ShowRow(int index, const TDetailRow& row) {
    QLabel* label = RowLabels[index];
    QLineEdit* edit = RowEdits[index];
    label->setText(row.Label);
    label->setVisible(row.Visible());
    edit->setVisible(row.Visible());
    edit->setReadOnly(!row.Editable());
    QPalette colours = edit->palette();
    const bool fixedColour = row.Fixed && row.Group != igSonota;
    colours.setColor(QPalette::Base, fixedColour ? DisabledItemColor : palette().color(QPalette::Base));
    colours.setColor(QPalette::Text, row.Manual ? ManualTextColor : QColor(Qt::black));
    edit->setPalette(colours);
    ShowText(edit, row.Text);
}

void TfmDataEdit::ShowText(QLineEdit* edit, const QString& text) {
    edit->setMaxLength(std::max(edit->property("BaseMaxLength").toInt(), static_cast<int>(text.size())));
    edit->setText(text);
}

bool TfmDataEdit::StoreMonthData(int slot) {
    try {
        ::StoreMonthData(slot, FormRows(), mmBikou->toPlainText());
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    return true;
}

int TfmDataEdit::IndexOf(const QLineEdit* edit) const {
    return static_cast<int>(RowEdits.indexOf(const_cast<QLineEdit*>(edit)));
}

TDetailRow TfmDataEdit::RowOf(const QLineEdit* edit) const {
    TDetailRow row = shownRows_.value(IndexOf(edit));
    row.Text = edit->text();
    return row;
}

TDetailRows TfmDataEdit::FormRows() const {
    TDetailRows rows = shownRows_;
    for (int i = 0; i < rows.size(); ++i) rows[i].Text = RowEdits[i]->text();
    return rows;
}

void TfmDataEdit::ShowStoredValue(QLineEdit* edit) {
    const int index = IndexOf(edit);
    if (index >= 0) ShowText(edit, DetailRows(EditSlot).value(index).Text);
}

// ---- moving between employees ----

void TfmDataEdit::sbBackNextDataClick(QObject* sender) {
    if (!NormaliseCurrentEdit()) return;
    if (sender != nullptr) {
        if (!StoreMonthData(EditSlot)) return;
        EditSlot = StepToActiveSlot(EditSlot, EditTag(sender));
    }
    leftEdit_ = nullptr;  // another employee's figures
    sbBackData->setEnabled(HasActiveSlotBelow(EditSlot));
    sbNextData->setEnabled(HasActiveSlotAbove(EditSlot));

    Loading = true;
    ShowMonthData(EditSlot);
    btFormClose->setFocus();
    focusNextChild();
    Loading = false;
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()); edit != nullptr && IndexOf(edit) >= 0) {
        InputItemEnter(edit);
    }
}

std::optional<QString> TfmDataEdit::CheckedText(const TDetailRow& row) {
    try {
        const TCheckedText checked = CheckNumericEntry(row.Text, ExitValidationTag(row));
        if (checked.Message.isEmpty()) return checked.Text;
        MessageDlg(checked.Message, mtError, mbOK);
    } catch (const EConvertError& e) {
        MessageDlg(e.text(), mtError, mbOK);
    }
    return std::nullopt;
}

bool TfmDataEdit::NormaliseCurrentEdit() {
    // A read-only field shows a stored figure: there is nothing typed to check.
    if (CurrentEdit == nullptr || CurrentEdit->isReadOnly()) return true;
    // The check of a field that is left, so that moving on takes nothing that leaving would refuse.
    const std::optional<QString> checked = CheckedText(RowOf(CurrentEdit));
    if (!checked) {
        ShowStoredValue(CurrentEdit);
        return false;
    }
    ShowText(CurrentEdit, *checked);
    return true;
}

// ---- recalculation ----

bool TfmDataEdit::sbCalcClick() {
    if (!NormaliseCurrentEdit()) return false;
    bool taxDetermined = true;
    auto fail = [this](const QString& text) {
        MessageDlg(text, mtError, mbOK);
        if (CurrentEdit != nullptr) ShowStoredValue(CurrentEdit);
        return false;
    };
    try {
        taxDetermined = StoreAndRecalc(EditSlot, FormRows(), mmBikou->toPlainText());
    } catch (const EConvertError& e) {
        return fail(e.text());
    } catch (const ERangeError& e) {
        return fail(e.text());
    } catch (const YearFileError& e) {
        return fail(e.text());
    }
    Loading = true;  // a field hidden by the layout may have had the focus
    ShowMonthData(EditSlot);
    Loading = false;
    if (!taxDetermined) AskIncomeTaxByHand();
    return true;
}

void TfmDataEdit::AskIncomeTaxByHand() {
    // A month's question comes once for the employee's pay; a bonus's at every recalculation until Yes.
    const bool bonus = IsBonusPeriod(CurrentSel.Period);
    if (!bonus && SlotsToAskTaxByHand({EditSlot}).isEmpty()) return;
    const QString reason = bonus ? BonusTaxNotComputedText() : IncomeTaxBeyondTablesText({EditSlot});
    const QString question = reason + QStringLiteral("\rこの社員の所得税を手入力モードに変更しますか？");
    if (MessageDlg(question, mtWarning, mbYesNo) != mrYes) {
        if (!bonus) DeclineTaxByHand({EditSlot});
        return;
    }
    Deductions[EditSlot].Manual[KoujoFlagIndex(IncomeTaxLabel)] = true;
    for (int i = 0; i < shownRows_.size(); ++i) {
        TDetailRow& row = shownRows_[i];
        if (row.Group != igKoujo || row.Label != IncomeTaxLabel) continue;
        row.Manual = true;
        row.Text = RowEdits[i]->text();
        ShowRow(i, row);
        FocusEdit(RowEdits[i]);
    }
    MessageDlg(QStringLiteral("所得税計算を手入力モードに変更しました。\r所得税の計算と入力を行って下さい。"),
               mtInformation, mbOK);
}

void TfmDataEdit::FocusEdit(QLineEdit* edit) {
    // Moving the focus here is no leaving of the field that had it.
    Loading = true;
    edit->setFocus();
    Loading = false;
    if (CurrentEdit != edit) InputItemEnter(edit);
}

// ---- the fields ----

void TfmDataEdit::InputItemChange(QLineEdit* edit) {
    if (edit->text().size() < 3) edit->setMaxLength(edit->property("BaseMaxLength").toInt());
}

void TfmDataEdit::InputItemEnter(QLineEdit* edit) {
    const int index = IndexOf(edit);
    if (index < 0) return;
    CurrentEdit = edit;
    leftEdit_ = nullptr;
    // A figure with separators fills the field: the separators can be typed over.
    if (edit->text().size() == 10) edit->setMaxLength(10);
    if (Settings.AutoSelect) Timer1.start(edit);
    const TDetailRow row = RowOf(edit);
    sbManual->setEnabled(ManualSwitchAllowed(row));
    sbCalculator->setEnabled(row.Editable());
}

bool TfmDataEdit::InputItemExit(QLineEdit* edit) {
    if (Loading) return true;
    const int index = IndexOf(edit);
    if (index < 0) return true;
    const TDetailRow row = RowOf(edit);
    if (!edit->isReadOnly()) {
        std::optional<QString> formatted;
        if (const std::optional<QString> checked = CheckedText(row)) {
            try {
                formatted = ReformattedText(row, *checked);
            } catch (const EConvertError& e) {
                MessageDlg(e.text(), mtError, mbOK);
            }
        }
        if (!formatted) {
            // A refused entry changes nothing stored: the field shows the stored value again.
            ShowStoredValue(edit);
            return false;
        }
        edit->setMaxLength(edit->property("BaseMaxLength").toInt());
        ShowText(edit, *formatted);
    }
    if (!sbCalcClick()) return false;

    if (IsPaidLeaveDaysLabel(row.Label)) {
        try {
            if (const std::optional<TCheckedText> left = PaidLeaveLeftAfterEntry(EditSlot, edit->text())) {
                const QString leftText = ShownCheckedText(*left);
                for (int i = 0; i < shownRows_.size(); ++i) {
                    if (shownRows_[i].IsAttendance() && IsPaidLeaveLeftLabel(shownRows_[i].Label)) {
                        ShowText(RowEdits[i], leftText);
                    }
                }
            }
        } catch (const YearFileError& e) {
            MessageDlg(e.text(), mtError, mbOK);
        }
    }
    leftEdit_ = edit;
    leftText_ = edit->text();
    return true;
}

bool TfmDataEdit::InputItemKeyDown(QLineEdit* edit, int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_PageDown:
        if (sbBackData->isEnabled()) sbBackNextDataClick(sbBackData);
        return true;
    case Qt::Key_PageUp:
        if (sbNextData->isEnabled()) sbBackNextDataClick(sbNextData);
        return true;
    case Qt::Key_Delete:
        if (!(modifiers & Qt::ControlModifier)) return false;
        if (!edit->isReadOnly()) edit->clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TfmDataEdit::InputItemKeyPress(QLineEdit* edit, QEvent* event) {
    // The keys of the grid's cells; a paste, dropped text and the input method's text pass the same check.
    const TDetailRow row = RowOf(edit);
    const auto accepted = [&row](QChar c) { return GridKeyAccepted(c, row.IsAttendance(), row.Label); };
    return FilterCheckedEntry(edit, event, accepted, Settings.InputOverN);
}

bool TfmDataEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mmBikou && event->type() == QEvent::FocusIn) mmBikouEnter();
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr || IndexOf(edit) < 0) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        InputItemEnter(edit);
        break;
    case QEvent::FocusOut: {
        // Only leaving the field counts, not another window or a pop-up taking the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) InputItemExit(edit);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (InputItemKeyDown(edit, key->key(), key->modifiers()) || InputItemKeyPress(edit, event)) return true;
        break;
    }
    default:
        if (InputItemKeyPress(edit, event)) return true;  // pastes by the menu or the mouse, drops, the input method
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- manual entry and the calculator ----

void TfmDataEdit::sbManualClick() {
    QLineEdit* edit = CurrentEdit;
    if (edit == nullptr) return;
    const TItemGroup group = RowOf(edit).Group;
    const QString label = RowOf(edit).Label;
    if (!ToggleManualFlag(EditSlot, group, label)) return;
    if (!sbCalcClick()) {
        // The switch goes with the recalculation that failed.
        ToggleManualFlag(EditSlot, group, label);
        return;
    }
    edit->deselect();
    sbCalculator->setEnabled(!edit->isReadOnly());
    FocusEdit(edit);
}

void TfmDataEdit::sbCalculatorClick() {
    QLineEdit* edit = CurrentEdit;
    if (edit == nullptr) return;
    double value = 0;
    if (RunCalculator(this, value)) {
        try {
            ShowText(edit, CalculatorText(RowOf(edit), value));
        } catch (const ERangeError& e) {
            MessageDlg(e.text(), mtError, mbOK);
        }
    }
    FocusEdit(edit);
}

// ---- the memo ----

void TfmDataEdit::mmBikouChange() {
    if (memoUpdating_) return;
    const QString text = mmBikou->toPlainText();
    const QString limited = LimitRemarks(text);
    if (limited == text) return;
    memoUpdating_ = true;
    mmBikou->setPlainText(limited);
    mmBikou->moveCursor(QTextCursor::End);
    memoUpdating_ = false;
}

void TfmDataEdit::mmBikouEnter() {
    sbCalculator->setEnabled(false);
}

// ---- closing ----

void TfmDataEdit::btFormCloseClick() {
    reject();
}

void TfmDataEdit::reject() {
    if (FormCloseQuery()) QDialog::reject();
}

bool TfmDataEdit::FormCloseQuery() {
    // A field left already (clicking 戻る leaves it first) is not left a second time: its question was answered.
    const bool leftAlready = CurrentEdit == leftEdit_ && CurrentEdit != nullptr && CurrentEdit->text() == leftText_;
    if (QLineEdit* edit = leftAlready ? nullptr : CurrentEdit) {
        const QString before = edit->text();
        if (!InputItemExit(edit)) return false;
        if (edit->text() != before) return false;  // the corrected value stays on screen
    }
    return StoreMonthData(EditSlot);
}

void TfmDataEdit::done(int result) {
    // The fields lose the focus as the window hides: that is no leaving of a field.
    Loading = true;
    Timer1.stop();
    QDialog::done(result);
}
