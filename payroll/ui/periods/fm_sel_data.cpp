/*
 * The year and period selection dialog: the clerk picks a yearly file in the combo box and one of
 * fifteen periods in the list, edits the scheduled days and hours of a month or the payment date
 * of a bonus, then confirms. FormShow reads the chosen file into ShownYear. The list delegate
 * paints from ShownYear.Header, and ListBoxClick fills the fields from ShownYear. On OK,
 * ConfirmPeriod passes the raw field texts through ChoosePeriod and OpenPeriod. yearFileRead_
 * makes a confirm read the file again after a failed read. The menu creates a yearly file, backs
 * up the data, or restores it and then closes the window through RestoreDone and done(mrCancel).
 */
#include "payroll/ui/periods/fm_sel_data.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/periods/backup_restore.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_lock.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/windows_on_demand.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

TfmSelData* fmSelData = nullptr;

namespace {

// Row r of the list is period r + 1: twelve monthly salaries, then the summer, winter and special
// bonuses. FormShow replaces the text of the last row with Settings.TokuSyoyo.
const char* const PeriodItems[PeriodCount] = {
    "１月分給与", "２月分給与", "３月分給与", "４月分給与", "５月分給与", "６月分給与", "７月分給与", "８月分給与",
    "９月分給与", "10月分給与", "11月分給与", "12月分給与", "夏期賞与",   "冬期賞与",   "特別賞与",
};

const QColor SavedColour(0, 0, 255);         // a period that holds data
const QColor NotSavedColour(192, 192, 192);  // a period without data

// The periods of the list: blue when the period holds data, silver otherwise; a selected period is filled with
// its colour and written in white.
class TPeriodItemDelegate : public QStyledItemDelegate {
public:
    // header: the header of the yearly file on show.
    TPeriodItemDelegate(const TYearFileHeader& header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // HasData is indexed by period, so row 0 reads HasData[1]. header_ is a reference, so a
        // repaint after ShownYear is reassigned shows the new file's flags.
        const QColor colour = header_.HasData[index.row() + 1] ? SavedColour : NotSavedColour;
        const bool selected = option.state & QStyle::State_Selected;
        // Saving and restoring the painter keeps this item's pen from carrying over to the next
        // item painted.
        painter->save();
        painter->fillRect(option.rect, selected ? colour : option.palette.color(QPalette::Base));
        painter->setPen(selected ? QColor(Qt::white) : colour);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Each row is the font height plus 4 pixels; with uniform item sizes set, every row takes
        // this height.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 4);
    }

private:
    // Bound to ShownYear.Header of the dialog that owns the list, so it stays valid for the
    // delegate's life; assignments to ShownYear change what it shows, not what it refers to.
    const TYearFileHeader& header_;
};

QString TwoDigits(int value) {
    // Pads to width 2 with a space: 5 gives " 5", 12 gives "12".
    return QStringLiteral("%1").arg(value, 2);
}

// Names the temporary files that a backup or a restore left behind.
void ShowNotRemoved(const QStringList& notRemoved) {
    if (!notRemoved.isEmpty()) MessageDlg(NotRemovedMessage(notRemoved), mtWarning, mbOK);
}

// A backup into the chosen folder that was cut short is finished before a backup or restore; says what was
// found. False when it could not be finished, which stops the run.
bool ReportEarlierBackup(const TCopyResult& result) {
    // The message is empty when no cut-short backup was found, so in that case nothing is shown
    // and the run goes on.
    const QString earlier = InterruptedRunMessage({result.Earlier, result.NotRemoved}, QStringLiteral("バックアップ"));
    if (result.Earlier == TInterruptedRun::Failed) {
        MessageDlg(earlier, mtError, mbOK);
        return false;
    }
    if (!earlier.isEmpty()) MessageDlg(earlier, mtInformation, mbOK);
    return true;
}

// The message of a backup or restore that stopped: that it stopped, the file and the cause that stopped it, then
// what it leaves, where there is more to say.
QString StoppedRunText(const QString& stopped, const TCopyResult& result, const QString& leaves = QString()) {
    QStringList lines{stopped};
    if (!result.Failure.isEmpty()) lines << result.Failure;
    if (!leaves.isEmpty()) lines << leaves;
    // The lines are joined with '\r', as in the other multi-line messages here.
    return lines.join(QLatin1Char('\r'));
}

QString FailedRestoreText(const TCopyResult& result, const QString& leaves) {
    return StoppedRunText(QStringLiteral("ファイルが存在しない等のエラーにより中断しました。"), result, leaves);
}

QString FailedBackupText(const TCopyResult& result, const QString& leaves = QString()) {
    return StoppedRunText(QStringLiteral("容量不足､書き込み不可等のエラーにより中断しました。"), result, leaves);
}

}  // namespace

TfmSelData::TfmSelData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("給与対象月/賞与時期の選択"));
    setObjectName(QStringLiteral("fmSelData"));

    MainMenu = new QMenuBar(this);
    mnData = MainMenu->addMenu(QStringLiteral("データの管理(&D)"));
    mnDataBackup = mnData->addAction(QStringLiteral("データのバックアップ(&B)"));
    mnDataBackup->setObjectName(QStringLiteral("mnDataBackup"));
    mnDataRestore = mnData->addAction(QStringLiteral("データの復元(&R)"));
    mnDataRestore->setObjectName(QStringLiteral("mnDataRestore"));
    mnCreate = mnData->addAction(QStringLiteral("データファイル作成(&C)"));
    mnCreate->setObjectName(QStringLiteral("mnCreate"));

    cbTaisyoNen = new QComboBox(this);
    cbTaisyoNen->setObjectName(QStringLiteral("cbTaisyoNen"));

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // The delegate takes the header before any file has been read; the list owns the delegate.
    ListBox->setItemDelegate(new TPeriodItemDelegate(ShownYear.Header, ListBox));
    ListBox->setUniformItemSizes(true);
    for (const char* item : PeriodItems) ListBox->addItem(QString::fromUtf8(item));

    gbKyuyo = new QGroupBox(QStringLiteral("給与"), this);
    gbKyuyo->setObjectName(QStringLiteral("gbKyuyo"));
    lbNissu = new QLabel(gbKyuyo);
    lbNissu->setObjectName(QStringLiteral("lbNissu"));
    edNissu = new QLineEdit(gbKyuyo);
    edNissu->setObjectName(QStringLiteral("edNissu"));
    lbJikan = new QLabel(gbKyuyo);
    lbJikan->setObjectName(QStringLiteral("lbJikan"));
    edJikan = new QLineEdit(gbKyuyo);
    edJikan->setObjectName(QStringLiteral("edJikan"));
    auto* salary = new QGridLayout(gbKyuyo);
    salary->addWidget(lbNissu, 0, 0);
    salary->addWidget(edNissu, 0, 1);
    salary->addWidget(lbJikan, 1, 0);
    salary->addWidget(edJikan, 1, 1);

    gbSyoyo = new QGroupBox(QStringLiteral("賞与"), this);
    gbSyoyo->setObjectName(QStringLiteral("gbSyoyo"));
    edSikyuM = new QLineEdit(gbSyoyo);
    edSikyuM->setObjectName(QStringLiteral("edSikyuM"));
    edSikyuD = new QLineEdit(gbSyoyo);
    edSikyuD->setObjectName(QStringLiteral("edSikyuD"));
    auto* bonus = new QHBoxLayout(gbSyoyo);
    bonus->addWidget(edSikyuM);
    bonus->addWidget(new QLabel(QStringLiteral("月"), gbSyoyo));
    bonus->addWidget(edSikyuD);
    bonus->addWidget(new QLabel(QStringLiteral("日"), gbSyoyo));
    bonus->addStretch();

    // Two characters for the days, month and day fields, six for the hours; each field is
    // right-aligned and filtered by this dialog.
    SetEditFormat(edNissu, 20, 2);
    SetEditFormat(edJikan, 62, 6);
    SetEditFormat(edSikyuM, 20, 2);
    SetEditFormat(edSikyuD, 20, 2);

    bbOk = new QPushButton(QStringLiteral("ＯＫ"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbCancel = new QPushButton(QStringLiteral("終了"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* right = new QVBoxLayout;
    right->addWidget(gbKyuyo);
    right->addWidget(gbSyoyo);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(ListBox);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addWidget(cbTaisyoNen);
    layout->addLayout(body);
    resize(460, 400);

    // Filtering the combo box and the list lets Enter confirm or move on, and Delete erase a
    // period.
    for (QWidget* control : {static_cast<QWidget*>(cbTaisyoNen), static_cast<QWidget*>(ListBox)}) {
        control->installEventFilter(this);
    }
    // activated fires only on a user choice; FillYearList also blocks the combo box's signals
    // while it refills.
    connect(cbTaisyoNen, &QComboBox::activated, this, &TfmSelData::cbTaisyoNenChange);
    connect(ListBox, &QListWidget::currentRowChanged, this, &TfmSelData::ListBoxClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfmSelData::bbOkClick);
    connect(bbOk, &QPushButton::clicked, this, &TfmSelData::bbOkClick);
    // Both 終了 and Esc go through done, where FormCloseQuery may keep the window open.
    connect(bbCancel, &QPushButton::clicked, this, &TfmSelData::reject);
    connect(mnDataBackup, &QAction::triggered, this, &TfmSelData::mnDataBackupClick);
    connect(mnDataRestore, &QAction::triggered, this, &TfmSelData::mnDataRestoreClick);
    connect(mnCreate, &QAction::triggered, this, &TfmSelData::mnCreateClick);
}

void TfmSelData::SetEditFormat(QLineEdit* field, int tag, int maxLength) {
    SetEditTag(field, tag);
    field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignRight);
    // With the input method off, text arrives as key presses, which EditKeyPress checks; composed
    // text still passes through the default case of eventFilter.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
}

int TfmSelData::ShowModal() {
    // Any exec result other than mrOk is reported as mrCancel.
    return exec() == mrOk ? mrOk : mrCancel;
}

void TfmSelData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show requested by the program reads the file again; a show event coming from the
    // window system does not.
    if (event->spontaneous()) return;
    FormShow(true);
    // The zero-delay timer runs FormActivate after the show has been handled; isVisible skips it
    // if the window closed in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) FormActivate();
    });
}

// ---- showing ----

void TfmSelData::FormShow(bool bySender) {
    Timer1.stop();
    lbNissu->setText(Settings.ItemLabels[FirstAttendanceLabel]);
    lbJikan->setText(Settings.ItemLabels[ScheduledHoursLabel]);
    // The special bonus row takes its text from the settings on every show.
    ListBox->item(PeriodCount - 1)->setText(Settings.TokuSyoyo);

    // The window opens on the open period's year (at the start, the current year's file).
    const QString path = bySender ? CurrentSel.Path : ShownYear.Path;
    try {
        // Cleared before the read, so a throw from ReadYearOnShow leaves it false and a later
        // confirm reads the file again.
        yearFileRead_ = false;
        ShownYear = ReadYearOnShow(path);
        yearFileRead_ = true;
    } catch (const YearFileError& error) {
        // Nothing of another file stays on show; confirming reads the file again.
        ShownYear = TYearOnShow{path};
        MessageDlg(error.text(), mtError, mbOK);
    }

    // The value read at program start is used once; later shows read the settings file again.
    if (HoursPerDayAtStart) {
        DefaultHoursPerDay = *HoursPerDayAtStart;
        HoursPerDayAtStart.reset();
    } else {
        DefaultHoursPerDay = ReadHoursPerDay(TIniFile(IniFilePath));
    }
    // Only a show from a window event refills the year list; a year change keeps the list as it
    // is, and mnCreateClick refills it itself.
    if (bySender) FillYearList(QFileInfo(path).fileName());
    // Sets today's date as the default bonus date; ListBoxClick replaces it when the bonus already
    // has a stored date.
    ShowTodaysPaymentDate();
    {
        // Signals are blocked so that ListBoxClick runs exactly once below, even when the row does
        // not change.
        const QSignalBlocker quiet(ListBox);
        ListBox->setCurrentRow(PeriodOnShow(CurrentSel.Period, QDate::currentDate()) - 1);
    }
    ListBoxClick();
    // Repaints the colours from the header just read.
    ListBox->viewport()->update();
    ListBox->setFocus();
}

void TfmSelData::ShowTodaysPaymentDate() {
    const QDate today = QDate::currentDate();
    edSikyuM->setText(TwoDigits(today.month()));
    edSikyuD->setText(TwoDigits(today.day()));
}

void TfmSelData::FormActivate() {
    // Lets pending events, such as the window's first paint, run before a message box can appear.
    QCoreApplication::processEvents();
    // A non-zero default of hours per day counts as a finished initial setup; otherwise the hint
    // is shown only once.
    if (DefaultHoursPerDay != 0) {
        InitialSetupDone = true;
    } else if (FirstRunHintPending) {
        FirstRunHintPending = false;
        MessageDlg(QStringLiteral("入力する給与または賞与を選択し､必要な情報を入力して下さい。"), mtInformation, mbOK);
    }
}

void TfmSelData::FillYearList(const QString& fileName) {
    const QSignalBlocker quiet(cbTaisyoNen);
    cbTaisyoNen->clear();
    // Stays -1 when no existing year matches fileName, which leaves the combo box with no current
    // item.
    int selected = -1;
    for (const TEraYear& year : ExistingYears()) {
        const QString name = YearDataFileName(year.Era, year.Year);
        if (name == fileName) selected = cbTaisyoNen->count();
        // The item data holds the full path that cbTaisyoNenChange reads back.
        cbTaisyoNen->addItem(YearEntry(year.Era, year.Year), YearDataFilePath(year.Era, year.Year));
    }
    cbTaisyoNen->setCurrentIndex(selected);
}

void TfmSelData::cbTaisyoNenChange() {
    ShownYear.Path = cbTaisyoNen->currentData().toString();
    FormShow(false);
}

void TfmSelData::ListBoxClick() {
    const int period = ListBox->currentRow() + 1;
    // currentRow is -1 with no row selected, which gives period 0 and nothing to show.
    if (period < 1) return;
    const bool bonus = IsBonusPeriod(period);
    gbKyuyo->setEnabled(!bonus);
    gbSyoyo->setEnabled(bonus);
    if (!bonus) {
        lbNissu->setText(QStringLiteral("%1月分･所定労働日数").arg(period));
        lbJikan->setText(QStringLiteral("%1月分･所定労働時間").arg(period));
        // MonthHeaders is indexed by period, so periods 1 to 12 read their own month.
        edNissu->setText(TwoDigits(ShownYear.MonthHeaders[period].ScheduledDays));
        edJikan->setText(FormatHours(ShownYear.MonthHeaders[period].ScheduledHours));
        return;
    }
    const int k = BonusOfPeriod(period);
    // A stored month of 0 means the bonus has no payment date yet, so today's date is shown
    // instead.
    if (ShownYear.Header.BonusMonth[k] != 0) {
        edSikyuM->setText(TwoDigits(ShownYear.Header.BonusMonth[k]));
        edSikyuD->setText(TwoDigits(ShownYear.Header.BonusDay[k]));
    } else {
        ShowTodaysPaymentDate();
    }
}

// ---- entry fields ----

bool TfmSelData::eventFilter(QObject* watched, QEvent* event) {
    // field is null for the combo box and the list.
    auto* field = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = IsEnterKey(key);
        // Every key press in an entry field goes to EditKeyPress, Enter included.
        if (field != nullptr) return EditKeyPress(field, key);
        if (watched == ListBox && enter) {
            bbOkClick();
            return true;
        }
        if (watched == cbTaisyoNen && enter) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // Delete is handled on key release, in ListBoxKeyUp.
        if (watched == ListBox) ListBoxKeyUp(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::FocusIn:
        if (field != nullptr) EditEnter(field);
        break;
    case QEvent::FocusOut: {
        // Only leaving the field counts, not a message box or a pop-up taking the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (field != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            EditExit(field);
        }
        break;
    }
    default:
        // Pastes by the menu or the mouse, dropped text and the input method's text.
        if (field != nullptr &&
            FilterCheckedEntry(field, event, [this, field](QChar c) { return EditAccepts(field, c); }, Settings.InputOverN)) {
            return true;
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfmSelData::EditKeyPress(QLineEdit* field, QKeyEvent* key) {
    return FilterEntryFieldKey(
        field, key, [this] { focusNextChild(); }, [this, field](QChar c) { return EditAccepts(field, c); },
        Settings.InputOverN);
}

bool TfmSelData::EditAccepts(const QLineEdit* field, QChar c) const {
    // Only the hours field takes '.' and ':'; every field takes the digits 0 to 9.
    if (field == edJikan && (c == QLatin1Char('.') || c == QLatin1Char(':'))) return true;
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void TfmSelData::EditEnter(QLineEdit* field) {
    if (Settings.AutoSelect) Timer1.start(field);
    if (field != edJikan) return;
    try {
        // An hours value of 0 is filled in as days times the default: 20 days at 8 hours per day
        // gives 160 hours, formatted by FormatHours. If the days text does not convert, the error
        // is shown and the hours field is left as it was.
        if (ParseNumber(edJikan->text()) == 0) {
            edJikan->setText(FormatHours(ParseIntStripped(edNissu->text()) * DefaultHoursPerDay));
        }
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
}

void TfmSelData::EditExit(QLineEdit* field) {
    try {
        // On leaving a field its text is checked and rewritten in the standard form; if it does
        // not convert, the error is shown and the text stays as typed.
        const double value = ParseHoursMinutes(ValidateNumericEdit(field));
        field->setText(field == edJikan ? FormatHours(value) : FormatFixed(2, 0, value));
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
}

// ---- confirming ----

void TfmSelData::bbOkClick() {
    // Stays false when either kind of error is thrown, so the window stays open.
    bool confirmed = false;
    try {
        confirmed = ConfirmPeriod();
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    } catch (const YearFileError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
    if (confirmed) done(mrOk);
}

bool TfmSelData::ConfirmPeriod() {
    // The dialog's result is cleared before the steps run.
    setResult(mrNone);
    if (!yearFileRead_) {
        // The header on show is not the file's: a period confirmed on it could write it over the file.
        ShownYear = ReadYearOnShow(ShownYear.Path);
        yearFileRead_ = true;
        // Repaints the colours from the header just read.
        ListBox->viewport()->update();
    }
    const TPeriodToOpen chosen = ChoosePeriod(ShownYear, ClerkChoice());
    // A refusal from ChoosePeriod puts the focus on the field it names, and nothing is opened.
    if (!chosen.Refusal.isEmpty()) {
        MessageDlg(chosen.Refusal, mtError, mbOK);
        FieldOf(chosen.Field)->setFocus();
        return false;
    }
    // The callback shows fmRefData with the newer-data flag and returns true unless the clerk
    // cancels it; OpenPeriod's result says whether the common settings open next.
    OpenSettingsAfterSelect = OpenPeriod(chosen, [](bool newerDataExists) {
        Created(fmRefData)->NewerDataExists = newerDataExists;
        return fmRefData->ShowModal() != mrCancel;
    });

    // With both flags set, FormCloseQuery no longer asks before closing.
    Tag = 0;
    InitialSetupDone = true;
    SelectionDone = true;
    // The message is only informative: the period stays opened and the confirm succeeds.
    if (IsLegacyYearData()) {
        MessageDlg(QStringLiteral("平成24年以前のデータは給与/賞与の計算を行いません。"), mtInformation, mbOK);
    }
    return true;
}

TClerkChoice TfmSelData::ClerkChoice() const {
    // The period is the row plus 1; the field texts are passed as typed, unparsed.
    return {ListBox->currentRow() + 1, edNissu->text(), edJikan->text(), edSikyuM->text(), edSikyuD->text()};
}

QLineEdit* TfmSelData::FieldOf(TChoiceField field) const {
    switch (field) {
    // Days and None, like any other value, give the days field.
    case TChoiceField::BonusMonth: return edSikyuM;
    case TChoiceField::BonusDay: return edSikyuD;
    case TChoiceField::Days:
    case TChoiceField::None: break;
    }
    return edNissu;
}

// ---- erasing a period ----

void TfmSelData::ListBoxKeyUp(int key) {
    const int period = ListBox->currentRow() + 1;
    // Delete acts only on a selected period that holds data, and only after the clerk says yes.
    if (key != Qt::Key_Delete || period < 1 || !ShownYear.Header.HasData[period]) return;
    if (MessageDlg(QStringLiteral("選択されている給与/賞与のデータを削除しますか？"), mtConfirmation, mbYesNo) != mrYes) {
        return;
    }
    try {
        ErasePeriod(ShownYear, period);
    } catch (const YearFileError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
    // Runs also after a failed erase, so the list and the fields show the header as it now stands.
    ListBox->viewport()->update();
    ListBoxClick();
}

// ---- closing ----

void TfmSelData::reject() {
    done(mrCancel);
}

void TfmSelData::done(int result) {
    // Every result except mrOk becomes mrCancel and may be refused by FormCloseQuery; mrOk closes
    // without asking.
    if (result != mrOk) {
        result = mrCancel;
        if (!FormCloseQuery()) return;
    }
    Timer1.stop();
    QDialog::done(result);
}

bool TfmSelData::FormCloseQuery() {
    // After a restore the program ends without asking.
    if (closingAfterRestore_) return true;
    QString question;
    // Before the initial setup the question is about stopping the setup, before a confirm it is
    // about stopping the selection; once both are done, nothing is asked.
    if (!InitialSetupDone) {
        question = QStringLiteral("初期設定を中止し、") + ProductTitle + QStringLiteral("を終了して宜しいですか？");
    } else if (!SelectionDone) {
        question = QStringLiteral("処理をする給与対象月/賞与時期の選択を中止し、") + ProductTitle +
                   QStringLiteral("を終了して宜しいですか？");
    } else {
        return true;
    }
    return MessageDlg(question, mtConfirmation, mbYesNo) == mrYes;
}

// ---- creating a yearly file ----

void TfmSelData::mnCreateClick() {
    if (Created(fmInpDlg)->ShowModal() != mrOk) return;
    const QString path = YearDataFilePath(fmInpDlg->Gengo, fmInpDlg->Year);
    // If the file cannot be made, the error is shown and ShownYear stays unchanged.
    try {
        CreateYearDataFile(path);
    } catch (const YearFileError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    // The new file becomes the one on show: it is selected in the refilled year list and then
    // read.
    ShownYear.Path = path;
    FillYearList(QFileInfo(path).fileName());
    FormShow(false);
}

// ---- backup and restore ----

void TfmSelData::mnDataBackupClick() {
    // A backup may make a new folder; a restore cannot.
    Created(fmFolder)->btMkDir->setEnabled(true);
    fmFolder->setWindowTitle(QStringLiteral("データファイルのバックアップ場所を指定"));
    if (fmFolder->ShowModal() != mrOk) return;
    const TCopyResult result = BackupData(DataFolder, IniFilePath, fmFolder->FolderPath);
    // The checks run in order: a cut-short earlier backup first, then a refusal, then the leftover
    // temporary files, then the outcome.
    if (!ReportEarlierBackup(result)) return;
    if (!result.Refusal.isEmpty()) {
        MessageDlg(result.Refusal, mtError, mbOK);
        return;
    }
    ShowNotRemoved(result.NotRemoved);
    switch (result.Outcome) {
    case TCopyOutcome::NothingChanged:
        MessageDlg(FailedBackupText(result), mtError, mbOK);
        return;
    case TCopyOutcome::PartlyDone:
        MessageDlg(FailedBackupText(result, QStringLiteral("バックアップ先の一部のファイルだけが新しいものに置き換わっています。\r"
                                                           "次のバックアップで残りのファイルを置き換えます。")),
                   mtError, mbOK);
        return;
    case TCopyOutcome::Done:
        break;
    }
    // The backup folder is remembered only after a full backup; if it cannot be written, the error
    // is shown and the success message still follows.
    TIniFile ini(IniFilePath);
    if (!ini.WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), fmFolder->FolderPath)) {
        MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
    }
    // LeftOut lists the damaged files that were not copied.
    if (result.LeftOut.isEmpty()) {
        MessageDlg(QStringLiteral("指定場所にバックアップしました。"), mtInformation, mbOK);
    } else {
        MessageDlg(QStringLiteral("指定場所にバックアップしましたが、次のファイルは壊れているのでバックアップしていません。\r") +
                       result.LeftOut.join(QLatin1Char('\r')),
                   mtWarning, mbOK);
    }
}

void TfmSelData::mnDataRestoreClick() {
    if (MessageDlg(QStringLiteral("復元を行うと現在の設定内容とデータは上書きされます。"), mtConfirmation, mbYesNo) != mrYes) {
        return;
    }
    Created(fmFolder)->btMkDir->setEnabled(false);
    fmFolder->setWindowTitle(QStringLiteral("復元するデータファイルの場所を指定"));
    if (fmFolder->ShowModal() != mrOk) return;

    // The year-end program keeps the year it opened in memory and would write it back over the restored files:
    // no restore while it runs, and it cannot start until the files are in place.
    TProgramLock yearEnd(SettingsFolder, YearEndProgramName);
    // A non-empty refusal means the lock could not be taken; the lock object lives until this
    // method returns.
    const QString refusal = YearEndLockRefusal(yearEnd.Take(), yearEnd.FileName(), QStringLiteral("復元"));
    if (!refusal.isEmpty()) {
        MessageDlg(refusal, mtError, mbOK);
        return;
    }
    const TCopyResult result = RestoreData(fmFolder->FolderPath, DataFolder, IniFilePath);
    if (!ReportEarlierBackup(result)) return;
    if (!result.Refusal.isEmpty()) {
        MessageDlg(result.Refusal, mtError, mbOK);
        return;
    }
    ShowNotRemoved(result.NotRemoved);
    switch (result.Outcome) {
    case TCopyOutcome::NothingChanged:
        // Nothing was replaced, so the window stays open and the program goes on.
        MessageDlg(FailedRestoreText(result, QStringLiteral("データと設定は復元前のままです。")), mtError, mbOK);
        return;
    case TCopyOutcome::PartlyDone:
        // The records in memory no longer match the files: nothing more may be written.
        MessageDlg(FailedRestoreText(result, QStringLiteral("一部のファイルだけが復元されたので、プログラムを終了します。\r"
                                                            "次の起動で残りのファイルを復元します。")),
                   mtError, mbOK);
        break;
    case TCopyOutcome::Done:
        if (result.LeftOut.isEmpty()) {
            MessageDlg(QStringLiteral("指定された場所のデータで復元しました。\r復元を有効にする為、プログラムを終了します。"),
                       mtInformation, mbOK);
        } else {
            MessageDlg(QStringLiteral("指定された場所のデータで復元しましたが、次のファイルは壊れているので復元していません。\r") +
                           result.LeftOut.join(QLatin1Char('\r')) + QStringLiteral("\r復元を有効にする為、プログラムを終了します。"),
                       mtWarning, mbOK);
        }
        break;
    }
    // Set before done so that FormCloseQuery asks nothing; RestoreDone is emitted first, and
    // done(mrCancel) makes ShowModal return mrCancel.
    closingAfterRestore_ = true;
    emit RestoreDone();
    done(mrCancel);
}
