/*
 * Shows the employee register as one text line per employee in fixed-pitch columns under a header
 * of eight clickable sections, and lets the user either maintain the register or choose employees
 * to print. Tag picks the mode: 0 shows the edit panel, whose commands open the employee editor,
 * delete, print the roster or move the register through a CSV file; 1 and 2 show the
 * multi-selection panel and end with mrOk. Every non-spontaneous showing runs FormShow and then
 * FormActivate. Each line's text is the only way back to its slot, through SlotOfLine. Commands
 * that refill the list save and restore the cursor and scroll position around it.
 */
#include "payroll/ui/employees/fm_memb_list.h"

#include "payroll/core/employees/employee_csv.h"
#include "payroll/core/employees/employee_list.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "platform/core/ini_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/write_system_log.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

// Set by the program to the list it shows; this file only defines it.
TfmMembList* fmMembList = nullptr;
// Stays empty until the print dialog assigns it; UpdateButtons and sbMeiboPrintClick both test it.
std::function<void(const QString& caption, int tag)> RosterPrintDialog;

namespace {

// Sections of the header: caption and fixed width in pixels, over the columns of the list lines.
struct THeaderSection {
    // A UTF-16 literal, turned into a QString when the header model is built.
    const char16_t* caption;
    int width;
};
// Each section's index plus 1 is the sort order that clicking it requests.
constexpr THeaderSection HeaderSections[] = {
    {u"No", 36},     {u"氏名", 143}, {u"社員区分", 100}, {u"支給", 60},
    {u"就業", 48},   {u"生年月日", 87}, {u"部署", 145},  {u"扶養", 100},
};

// The button's caption is the select-all state: sbAllOnOffClick compares against this text to
// decide whether to select or deselect.
const QString SelectAllCaption = QStringLiteral("全て選択");
const QString DeselectAllCaption = QStringLiteral("全て解除");
const QString NoLineMessage = QStringLiteral("データが未選択です。");
// Given to the platform file dialogs for both the export and the import.
const QString CsvFilter = QStringLiteral("社員情報データ(*.csv)|*.csv");

}  // namespace

TfmMembList::TfmMembList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmMembList"));
    setWindowTitle(QStringLiteral("社員一覧リスト"));

    BuildHeader();
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // The style hint and fixed pitch let Qt pick another monospaced family when this one is not
    // installed, so the columns still line up.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(16);  // 8 pixels a byte column, as the header sections are measured
    ListBox->setFont(font);
    ListBox->setUniformItemSizes(true);
    ListBox->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the header above does not scroll
    ListBox->setTextElideMode(Qt::ElideNone);
    // The filter lets Enter on the list act like a double-click.
    ListBox->installEventFilter(this);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TfmMembList::ListBoxDblClick);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(HeadCtrl);
    layout->addWidget(ListBox, 1);
    layout->addWidget(BuildEditPanel());
    layout->addWidget(BuildSelectPanel());
    layout->addWidget(StatusBar);

    // FormCreate
    DesignSize = QSize(677, 471);
    // The window can never be narrower or lower than the layout it was made for.
    setMinimumSize(DesignSize);
    setMaximumSize(DesignSize.width(), 1200);  // only the height can change
    // Runs after the limits are set, so a stored size is clamped against them.
    ReadWindowSize();
    // Only the export dialog starts here; the import dialog gets no initial folder.
    SaveDialogFolder = DataFolder;
}

void TfmMembList::BuildHeader() {
    auto* model = new QStandardItemModel(0, std::size(HeaderSections), this);
    for (int i = 0; i < static_cast<int>(std::size(HeaderSections)); ++i) {
        model->setHorizontalHeaderItem(i, new QStandardItem(QString::fromUtf16(HeaderSections[i].caption)));
    }
    HeadCtrl = new QHeaderView(Qt::Horizontal, this);
    HeadCtrl->setObjectName(QStringLiteral("HeadCtrl"));
    HeadCtrl->setModel(model);
    HeadCtrl->setSectionsClickable(true);
    HeadCtrl->setStretchLastSection(false);
    HeadCtrl->setToolTip(QStringLiteral("クリックすると並び替え"));
    HeadCtrl->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only the header's height is fixed, to its font's line height plus 8 pixels; section widths
    // are set in FormShow.
    HeadCtrl->setFixedHeight(HeadCtrl->fontMetrics().height() + 8);
    connect(HeadCtrl, &QHeaderView::sectionClicked, this, &TfmMembList::HeadCtrlSectionClick);
}

QWidget* TfmMembList::BuildEditPanel() {
    pnEdit = new QWidget(this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
    sbNewEnter = NamedButton(pnEdit, "sbNewEnter", QStringLiteral("新規作成"));
    sbModify = NamedButton(pnEdit, "sbModify", QStringLiteral("内容修正"));
    sbDelete = NamedButton(pnEdit, "sbDelete", QStringLiteral("登録削除"));
    sbMeiboPrint = NamedButton(pnEdit, "sbMeiboPrint", QStringLiteral("名簿印刷"));
    btInport = NamedButton(pnEdit, "btInport", QStringLiteral("インポート"));
    btExport = NamedButton(pnEdit, "btExport", QStringLiteral("エクスポート"));
    bbClose = NamedButton(pnEdit, "bbClose", QStringLiteral("閉じる"));
    connect(sbNewEnter, &QPushButton::clicked, this, &TfmMembList::sbNewEnterClick);
    connect(sbModify, &QPushButton::clicked, this, &TfmMembList::sbModifyClick);
    connect(sbDelete, &QPushButton::clicked, this, &TfmMembList::sbDeleteClick);
    connect(sbMeiboPrint, &QPushButton::clicked, this, &TfmMembList::sbMeiboPrintClick);
    connect(btInport, &QPushButton::clicked, this, &TfmMembList::btInportClick);
    connect(btExport, &QPushButton::clicked, this, &TfmMembList::btExportClick);
    connect(bbClose, &QPushButton::clicked, this, &TfmMembList::reject);

    auto* layout = new QHBoxLayout(pnEdit);
    // The six register commands sit on the left, with 閉じる pushed to the right edge by the stretch.
    for (QPushButton* button : {sbNewEnter, sbModify, sbDelete, sbMeiboPrint, btInport, btExport}) {
        layout->addWidget(button);
    }
    layout->addStretch();
    layout->addWidget(bbClose);
    return pnEdit;
}

QWidget* TfmMembList::BuildSelectPanel() {
    pnSelect = new QWidget(this);
    pnSelect->setObjectName(QStringLiteral("pnSelect"));
    sbAllOnOff = NamedButton(pnSelect, "sbAllOnOff", SelectAllCaption);
    bbOk = NamedButton(pnSelect, "bbOk", QStringLiteral("ＯＫ"));
    bbCancel = NamedButton(pnSelect, "bbCancel", QStringLiteral("キャンセル"));
    // As the default button, OK answers Enter everywhere except in the list, whose Enter the event
    // filter takes.
    bbOk->setDefault(true);
    connect(sbAllOnOff, &QPushButton::clicked, this, &TfmMembList::sbAllOnOffClick);
    connect(bbOk, &QPushButton::clicked, this, &TfmMembList::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmMembList::reject);

    auto* layout = new QHBoxLayout(pnSelect);
    layout->addWidget(sbAllOnOff);
    layout->addStretch();
    layout->addWidget(bbOk);
    layout->addWidget(bbCancel);
    return pnSelect;
}

void TfmMembList::ReadWindowSize() {
    TIniFile ini(IniFilePath);
    const QString section = QStringLiteral("Window");
    const int width = ini.ReadInteger(section, QStringLiteral("MembList_X"), DesignSize.width());
    const int height = ini.ReadInteger(section, QStringLiteral("MembList_Y"), DesignSize.height());
    // Example: stored values 900×300 become 677×471, because the width may not exceed the design
    // width and the height may not go below it.
    resize(std::clamp(width, minimumWidth(), maximumWidth()), std::clamp(height, minimumHeight(), maximumHeight()));
}

int TfmMembList::ShowModal() {
    return exec();
}

QList<int> TfmMembList::SelectedSlots() const {
    QList<int> result;
    for (int row = 0; row < ListBox->count(); ++row) {
        // The slot comes from the line's text, so the result follows the current sort order and
        // not slot numbers.
        if (ListBox->item(row)->isSelected()) result << SlotOfLine(ListBox->item(row)->text());
    }
    return result;
}

void TfmMembList::reject() {
    // Escape and 閉じる/キャンセル all end with mrCancel, the code the callers compare with, rather than
    // QDialog::Rejected.
    done(mrCancel);
}

void TfmMembList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // back from being minimised: not a new showing
    // FormShow must run first: it sets the selection mode that FormActivate's select-all and
    // SetCursorLine depend on.
    FormShow();
    FormActivate();
}

bool TfmMembList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed, so in the choice modes Enter on the list does nothing.
            ListBoxDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmMembList::FormShow() {
    for (int i = 0; i < static_cast<int>(std::size(HeaderSections)); ++i) {
        HeadCtrl->setSectionResizeMode(i, QHeaderView::Fixed);
        HeadCtrl->resizeSection(i, HeaderSections[i].width);
    }
    const bool choosing = Tag != 0;
    ListBox->setSelectionMode(choosing ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // Tag 0 also gets the ledger text, but there the status bar is hidden.
    StatusBar->showMessage(Tag == 1 ? QStringLiteral("給与/賞与明細書の印刷対象社員をクリックして選択して下さい。")
                                    : QStringLiteral("社員別給与台帳の印刷対象社員をクリックして選択して下さい。"));
    StatusBar->setVisible(choosing);
    pnSelect->setVisible(choosing);
    pnEdit->setVisible(!choosing);
    UpdateButtons();
}

void TfmMembList::FormActivate() {
    // Uses moSlot instead of the kept SortOrder, and FillMemberList stores it as the new
    // SortOrder.
    FillMemberList(moSlot);
    if (Tag != 0) {
        // Resetting the caption first makes the next call select all, whatever caption the last
        // showing left.
        sbAllOnOff->setText(SelectAllCaption);
        sbAllOnOffClick();
    }
    if (ListBox->count() > 0) {
        ListBox->scrollToTop();
        SetCursorLine(0);
    }
    ListBox->setFocus();
}

void TfmMembList::UpdateButtons() {
    const int count = CountMembersInUse();
    sbDelete->setEnabled(count > 0);
    // A new employee needs a free slot, so the button is off once MaxEmployees are in use.
    sbNewEnter->setEnabled(count < MaxEmployees);
    sbMeiboPrint->setEnabled(static_cast<bool>(RosterPrintDialog));
}

void TfmMembList::FillMemberList(int order) {
    if (order <= 0) order = SortOrder;
    // Read before clear, because clearing drops the current row.
    const int cursor = ListBox->currentRow();
    ListBox->clear();
    for (int slot : MemberSlotsInOrder(order)) ListBox->addItem(FormatMemberLine(slot));
    SortOrder = order;
    // Example: cursor on row 5 and the refilled list has 3 lines → row 2; an empty list or no
    // former cursor leaves no cursor.
    if (cursor >= 0 && ListBox->count() > 0) SetCursorLine(std::min(cursor, ListBox->count() - 1));
}

TfmMembList::TListPosition TfmMembList::ListPosition() const {
    return {ListBox->currentRow(), ListBox->verticalScrollBar()->value()};
}

void TfmMembList::RestoreListPosition(const TListPosition& position) {
    if (position.cursor >= 0 && ListBox->count() > 0) SetCursorLine(std::min(position.cursor, ListBox->count() - 1));
    // Set after the cursor, so the saved top line wins over any scrolling the cursor move causes.
    ListBox->verticalScrollBar()->setValue(position.top);
}

void TfmMembList::SetCursorLine(int row) {
    if (Tag != 0) {
        // In MultiSelection a plain setCurrentRow would also change the selection; NoUpdate moves
        // only the cursor.
        ListBox->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    } else {
        ListBox->setCurrentRow(row);
    }
}

// Sorting and choosing.

void TfmMembList::HeadCtrlSectionClick(int section) {
    // Example: clicking 氏名 (section 1) refills in order 2.
    FillMemberList(section + 1);
    if (ListBox->count() > 0) SetCursorLine(0);
    // The refilled lines start unselected, so the caption goes back to match that state.
    sbAllOnOff->setText(SelectAllCaption);
}

void TfmMembList::sbAllOnOffClick() {
    const bool selectAll = sbAllOnOff->text() == SelectAllCaption;
    sbAllOnOff->setText(selectAll ? DeselectAllCaption : SelectAllCaption);
    for (int row = 0; row < ListBox->count(); ++row) {
        QListWidgetItem* line = ListBox->item(row);
        // Pressing 全て選択 leaves lines whose employee is not active unselected; pressing 全て解除 clears
        // every line.
        line->setSelected(selectAll && IsEmployeeActive(SlotOfLine(line->text())));
    }
    ListBox->setFocus();
}

void TfmMembList::bbOkClick() {
    // pnSelect is hidden when Tag is 0, so this branch is reached only by double-click or Enter,
    // which open the current line in the editor.
    if (Tag == 0) {
        sbModifyClick();
        return;
    }
    if (ListBox->selectedItems().isEmpty()) {
        MessageDlg(QStringLiteral("印刷対象が選択されていません。"), mtError, mbOK);
        return;
    }
    // Checked after the selection because a line can be selected while the list has no current
    // row.
    if (ListBox->currentRow() < 0) {
        MessageDlg(NoLineMessage, mtError, mbOK);
        return;
    }
    // The caller then reads the choice through SelectedSlots.
    done(mrOk);
}

void TfmMembList::ListBoxDblClick() {
    // In the choice modes a double-click only toggles the line through the list's own selection
    // handling.
    if (Tag == 0) bbOkClick();
}

// Editing the register.

void TfmMembList::sbNewEnterClick() {
    // Saved before the editor runs, so after the refill the list returns to the line and scroll
    // the user left.
    const TListPosition position = ListPosition();
    if (ExecuteMembEdit(-1) == mrOk) {  // the editor's call writes the log event 11
        FillMemberList(0);
        RestoreListPosition(position);
        UpdateButtons();
    }
    ListBox->setFocus();
}

void TfmMembList::sbModifyClick() {
    if (ListBox->currentRow() < 0) {
        MessageDlg(NoLineMessage, mtError, mbOK);
    } else {
        const TListPosition position = ListPosition();
        if (ExecuteMembEdit(SlotOfLine(ListBox->currentItem()->text())) == mrOk) {  // writes the log event 12
            FillMemberList(0);
            // UpdateButtons is not called because changing an existing record does not change how
            // many slots are in use.
            RestoreListPosition(position);
        }
    }
    ListBox->setFocus();
}

void TfmMembList::sbDeleteClick() {
    if (ListBox->currentRow() < 0) {
        MessageDlg(NoLineMessage, mtError, mbOK);
        ListBox->setFocus();
        return;
    }
    // The year-end program keeps this year's data by slot: deleting puts it out of step.
    if (WithholdingDataFileExists() &&
        MessageDlg(QStringLiteral("今年の源泉徴収データが作成されているため、\r社員削除を行うと源泉徴収データにずれが生じます。\r"
                                  "（社員削除ではなく、就業形態を退職にする事を推奨）\r\rこのまま社員削除を続行しますか？"),
                   mtWarning, mbYesNo) != mrYes) {
        // Declining the warning ends the command before the deletion question is asked.
        return;
    }
    // The slot is taken from the line's text, because rows follow the sort order.
    const int slot = SlotOfLine(ListBox->currentItem()->text());
    if (MessageDlg(DeleteMemberQuestion(slot), mtConfirmation, mbYesNo) == mrYes) {
        DeleteMemberSlot(slot);
        // No saved position here: FillMemberList keeps the cursor's row number, clamped to the now
        // shorter list.
        FillMemberList(0);
        UpdateButtons();
        WriteSystemLog(slMemberDeleted);
    }
    ListBox->setFocus();
}

void TfmMembList::sbMeiboPrintClick() {
    // The print dialog receives the roster's caption and Tag 100.
    if (RosterPrintDialog) RosterPrintDialog(QStringLiteral("社員名簿一覧表"), 100);
    ListBox->setFocus();
}

// The register as a CSV file.

void TfmMembList::btExportClick() {
    TFileDialogOptions options;
    options.Title = QStringLiteral("社員情報データを保存する場所を指定");
    options.Filter = CsvFilter;
    options.DefaultExt = QStringLiteral("csv");
    options.InitialDir = SaveDialogFolder;
    options.OverwritePrompt = true;
    QString fileName;
    // Cancelling the dialog ends the command silently.
    if (!GetSaveFileName(options, fileName, this)) return;

    QString error;
    if (!ExportEmployeeCsv(fileName, error)) {
        // ExportEmployeeCsv composes the error text; it is shown unchanged.
        MessageDlg(error, mtError, mbOK);
        return;
    }
    MessageDlg(QStringLiteral("指定ファイルに出力しました。"), mtInformation, mbOK);
}

void TfmMembList::btInportClick() {
    // Taken before any dialog opens, so a successful import can put the list back where it was.
    const TListPosition position = ListPosition();
    TFileDialogOptions options;
    options.Title = QStringLiteral("読み込む社員情報データを指定");
    options.Filter = CsvFilter;
    options.DefaultExt = QStringLiteral("csv");
    QString fileName;
    if (!GetOpenFileName(options, fileName, this)) return;

    QList<TEmployeeCsvLine> lines;
    QString refusal;
    switch (ReadEmployeeCsv(fileName, lines, refusal)) {
    case TEmployeeCsvRead::CannotOpen:
        MessageDlg(QStringLiteral("指定されたファイルが開けません。"), mtError, mbOK);
        return;
    case TEmployeeCsvRead::NotEmployeeFile:
        MessageDlg(QStringLiteral("不正なデータファイルなので処理を中断しました。"), mtError, mbOK);
        return;
    case TEmployeeCsvRead::NotCp932Text:
    case TEmployeeCsvRead::BadLine:
        // For these two outcomes the reader writes the refusal text, which names the problem.
        MessageDlg(refusal, mtError, mbOK);
        return;
    case TEmployeeCsvRead::Ok:
        break;
    }

    // The callback runs for each code that is already registered and returns true only when the
    // user answers Yes to overwriting.
    const TEmployeeImportResult result = ImportEmployeeLines(lines, [](const QString& code) {
        return MessageDlg(QStringLiteral("社員コードが[%1]のデータは既に存在します。\r上書きされますがよろしいですか？").arg(code),
                          mtConfirmation, mbYesNo) == mrYes;
    });
    if (result.LimitReached) {
        // This warning comes before the summary; both are shown.
        MessageDlg(QStringLiteral("社員情報の登録上限に達したので中断します。"), mtWarning, mbOK);
    }
    MessageDlg(EmployeeImportMessage(result), mtInformation, mbOK);
    // The list, the buttons and the log are touched only when at least one line was imported.
    if (result.Count > 0) {
        FillMemberList(0);
        RestoreListPosition(position);
        UpdateButtons();
        // Puts the cursor on the first line when the saved position gave none, for example when
        // the list was empty before the import.
        if (ListBox->currentRow() < 0 && ListBox->count() > 0) SetCursorLine(0);
        WriteSystemLog(slMemberUpdated);  // one event for the whole import, new employees included
    }
    ListBox->setFocus();
}
