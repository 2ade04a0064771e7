/*
 * Builds and drives the shared payslip item layout dialog: a pay form tab bar, one two-column grid
 * for each item group of the layout kind, a legend and the buttons. The grids show the EditItems
 * of each group. Selecting a label flips that item's Use flag for the tab's pay form, and dragging
 * a handle reorders the items with std::rotate, in both cases in the editing buffers. FormShow
 * takes a snapshot of the buffers and reloads them from the settings file. reject puts the
 * snapshot back, while bbOkClick stores the layout, applies it and drops the snapshot. The
 * delegate reads the flags at paint time, so a change only needs a repaint.
 */
#include "payroll_print/ui/prn_form_grid.h"

#include "payroll/core/calc/item_values.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each grid is exactly rows times this height plus its frame, so every row shows without
// scrolling.
constexpr int RowHeight = 20;
constexpr int HandleWidth = 12;
constexpr int LabelWidth = 140;
constexpr int ItemColumnWidth = 999;  // wider than the grid, so a label never wraps or shows a scroll bar

// Tab indexes 0, 1 and 2 become pay forms 1, 2 and 3 in CurrentPayForm.
const char* const PayFormTabs[PayFormCount] = {"月 給", "日 給", "時間給"};

QString GroupHeading(TItemGroup group) {
    switch (group) {
    case igKintai: return QStringLiteral("勤怠項目");
    case igSikyu: return QStringLiteral("支給項目");
    case igKoujo: return QStringLiteral("控除項目");
    case igSonota: return QStringLiteral("その他");
    }
    return {};
}

QString GridName(TItemGroup group) {
    switch (group) {
    case igKintai: return QStringLiteral("sgKintai");
    case igSikyu: return QStringLiteral("sgSikyu");
    case igKoujo: return QStringLiteral("sgKoujo");
    case igSonota: return QStringLiteral("sgSonota");
    }
    return {};
}

// Returns the group number that MakeGrid stored under the dynamic property Tag; it is how a grid
// leads back to its EditItems.
int GridTag(const QTableWidget* grid) {
    return grid->property("Tag").toInt();
}

// Paints the handle column teal and the labels in window colours, or greyed where the row is not used.
class ItemCellDelegate : public QStyledItemDelegate {
public:
    // Keeps the form, so each row's use flag can be asked at paint time, and the group number of
    // its grid.
    ItemCellDelegate(const TfmPrnFormBase* form, int gridTag, QObject* parent)
        : QStyledItemDelegate(parent), form_(form), gridTag_(gridTag) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect cell = option.rect;
        // The handle column is a plain teal swatch, with no text and no focus frame.
        if (index.column() == 0) {
            painter->fillRect(cell, RowHandleColor);
            return;
        }
        // Rows outside the item span read as unused, so they paint grey.
        const bool enabled = form_->IsItemEnabled(gridTag_, index.row());
        painter->fillRect(cell, enabled ? option.palette.color(QPalette::Base) : DisabledItemColor);
        painter->setPen(enabled ? option.palette.color(QPalette::Text) : DisabledItemTextColor);
        painter->setFont(option.font);
        // The text is inset 2 pixels from the left and 4 from the top.
        painter->drawText(cell.adjusted(2, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        // The focus frame is drawn by hand, because this delegate replaces all of the cell's
        // default painting.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = cell.adjusted(0, 0, -1, -1);
            focus.palette = option.palette;
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

private:
    const TfmPrnFormBase* form_;
    int gridTag_;
};

}  // namespace

// Grids are made only for the groups that LayoutGroups gives for the kind. The other grid members
// stay null, and that null is what Grid returns for them.
TfmPrnFormBase::TfmPrnFormBase(TLayoutKind kind, const QString& caption, const QString& dragLegend, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setWindowTitle(caption);

    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    for (const char* tab : PayFormTabs) TabControl->addTab(QString::fromUtf8(tab));
    // Only the labels and the greying depend on the tab, so a tab change needs nothing more than
    // TabControlChange.
    connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });

    auto* grids = new QHBoxLayout;
    for (TItemGroup group : LayoutGroups(kind_)) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(GroupHeading(group), this));
        QTableWidget* grid = MakeGrid(group);
        column->addWidget(grid);
        column->addStretch();
        grids->addLayout(column);
        // Keeps each grid in the member that Grid looks up by group.
        switch (group) {
        case igKintai: sgKintai = grid; break;
        case igSikyu: sgSikyu = grid; break;
        case igKoujo: sgKoujo = grid; break;
        case igSonota: sgSonota = grid; break;
        }
    }

    // The legend panel is a label tinted in the disabled colours, so it matches the greyed rows.
    auto* disableLegend = new QLabel(QStringLiteral("未使用項目(項目名をクリックで切替)"), this);
    disableLegend->setAutoFillBackground(true);
    QPalette disablePalette = disableLegend->palette();
    disablePalette.setColor(QPalette::Window, DisabledItemColor);
    disablePalette.setColor(QPalette::WindowText, DisabledItemTextColor);
    disableLegend->setPalette(disablePalette);
    disableLegend->setFrameShape(QFrame::Panel);
    disableLegend->setContentsMargins(4, 2, 4, 2);
    pnDisable = disableLegend;
    pnDisable->setObjectName(QStringLiteral("pnDisable"));

    auto* handleSwatch = new QFrame(this);
    handleSwatch->setFixedSize(HandleWidth, RowHeight);
    handleSwatch->setAutoFillBackground(true);
    QPalette handlePalette = handleSwatch->palette();
    handlePalette.setColor(QPalette::Window, RowHandleColor);
    handleSwatch->setPalette(handlePalette);

    auto* legend = new QHBoxLayout;
    legend->addWidget(pnDisable);
    legend->addSpacing(16);
    legend->addWidget(handleSwatch);
    legend->addWidget(new QLabel(dragLegend, this));
    legend->addStretch();

    sbDefault = new QPushButton(QStringLiteral("初期状態に戻す"), this);
    sbDefault->setObjectName(QStringLiteral("sbDefault"));
    // No button is auto-default, so focusing a button does not make it the dialog's Enter button.
    sbDefault->setAutoDefault(false);
    connect(sbDefault, &QPushButton::clicked, this, [this] { sbDefaultClick(); });
    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setAutoDefault(false);
    connect(bbOk, &QPushButton::clicked, this, [this] { bbOkClick(); });
    bbCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setAutoDefault(false);
    connect(bbCancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbDefault);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabControl);
    layout->addLayout(grids);
    layout->addLayout(legend);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QTableWidget* TfmPrnFormBase::MakeGrid(TItemGroup group) {
    const int rows = GroupRowCount(group);
    auto* grid = new QTableWidget(rows, 2, this);
    grid->setObjectName(GridName(group));
    // The group number is stored on the grid, so the handlers and the delegate can find the grid's
    // items.
    grid->setProperty("Tag", static_cast<int>(group));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->setColumnWidth(0, HandleWidth);
    grid->setColumnWidth(1, LabelWidth);
    // Editing and selection highlighting are off: the delegate paints every state, and a click
    // acts as a toggle instead.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    // The item column is far wider than the grid: scrolling to a selected label would push the handles and
    // the labels out of sight.
    grid->setAutoScroll(false);
    // The fixed size fits the handle, the label and both frame borders. Example: 10 rows give a
    // height of 200 plus twice the frame width.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(HandleWidth + LabelWidth + frame, rows * RowHeight + frame);
    // Both cells of every row get an item, so later setText calls always find one.
    for (int r = 0; r < rows; ++r) {
        grid->setItem(r, 0, new QTableWidgetItem);
        grid->setItem(r, 1, new QTableWidgetItem);
    }
    // The delegate is parented to the grid and is deleted with it.
    grid->setItemDelegate(new ItemCellDelegate(this, group, grid));
    // Mouse events arrive at the viewport, so the filter watches the viewport and eventFilter maps
    // it back to its grid.
    grid->viewport()->installEventFilter(this);
    // A keyboard move of the current cell also toggles, except while selectingByProgram_ marks a
    // move made in code.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid](int row, int column, int, int) { SelectByKeyboard(grid, row, column); });
    return grid;
}

int TfmPrnFormBase::ShowModal() {
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmPrnFormBase::LoadItemLayout(bool Apply) {
    for (TItemGroup group : LayoutGroups(kind_)) Grid(group)->setColumnWidth(1, ItemColumnWidth);
    // The file is read afresh on every load, so edits dropped earlier by Cancel do not reappear.
    ReadItemLayout(TIniFile(IniFilePath), kind_);
    if (Apply) ApplyItemLayout(kind_);
}

int TfmPrnFormBase::CurrentPayForm() const {
    // Tab 2 gives 3 and tab 1 gives 2; tab 0, or -1 when there is no current tab, gives 1.
    switch (TabControl->currentIndex()) {
    case 2: return 3;
    case 1: return 2;
    default: return 1;
    }
}

bool TfmPrnFormBase::IsItemEnabled(int gridTag, int row) const {
    std::span<TEditItems> items = EditItems(static_cast<TItemGroup>(gridTag));
    // Rows outside the group's item span count as unused.
    if (row < 0 || row >= static_cast<int>(items.size())) return false;
    // Use is indexed by the pay form number 1..3, not by the tab index.
    return items[row].Use[CurrentPayForm()];
}

QTableWidget* TfmPrnFormBase::Grid(TItemGroup group) const {
    switch (group) {
    case igKintai: return sgKintai;
    case igSikyu: return sgSikyu;
    case igKoujo: return sgKoujo;
    case igSonota: return sgSonota;
    }
    return nullptr;
}

void TfmPrnFormBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfmPrnFormBase::FormShow() {
    // Cancel puts these back: what the payslips and the grid read stays as it was before the window opened.
    buffersBeforeShow_ = TakeItemLayoutBuffers();
    // The layout is loaded without Apply, so until OK the edits live only in the buffers.
    LoadItemLayout(false);
    {
        // The blocker keeps the return to the first tab from running TabControlChange before the
        // labels are filled.
        const QSignalBlocker blocker(TabControl);
        TabControl->setCurrentIndex(0);
    }
    FillGridLabels();
    // Setting the current cell of each grid to its top-left handle must not count as a keyboard
    // selection, so the flag silences SelectByKeyboard during these calls.
    selectingByProgram_ = true;
    for (TItemGroup group : LayoutGroups(kind_)) Grid(group)->setCurrentCell(0, 0);
    selectingByProgram_ = false;
    // The first grid of the layout takes the focus, so the arrow keys work at once.
    Grid(LayoutGroups(kind_).front())->setFocus();
    RepaintGrids();
}

void TfmPrnFormBase::TabControlChange() {
    // Only the salary layout shows the basic pay row under the wording of the tab's pay form.
    if (kind_ == TLayoutKind::Salary) RelabelBasicPay();
    RepaintGrids();
}

void TfmPrnFormBase::sgSelectCell(int gridTag, int ACol, int ARow) {
    // Only the label column toggles; a press on the handle starts a drag in eventFilter instead.
    if (ACol != 1) return;
    std::span<TEditItems> items = EditItems(static_cast<TItemGroup>(gridTag));
    if (ARow < 0 || ARow >= static_cast<int>(items.size())) return;
    // Writes the opposite of the current flag for the tab's pay form only. Example: on the 日 給 tab
    // only Use[2] flips.
    items[ARow].Use[CurrentPayForm()] = !IsItemEnabled(gridTag, ARow);
    RepaintGrids();
}

void TfmPrnFormBase::sgRowMoved(int gridTag, int FromIndex, int ToIndex) {
    std::span<TEditItems> items = EditItems(static_cast<TItemGroup>(gridTag));
    const int rows = static_cast<int>(items.size());
    // Moves that fall outside the rows, or that stay in place, are ignored.
    if (FromIndex < 0 || FromIndex >= rows || ToIndex < 0 || ToIndex >= rows || FromIndex == ToIndex) return;
    if (FromIndex < ToIndex) {
        // Moving down rotates [From, To] left by one. Example: A B C D with From 0 and To 2 become
        // B C A D.
        std::rotate(items.begin() + FromIndex, items.begin() + FromIndex + 1, items.begin() + ToIndex + 1);
    } else {
        // Moving up rotates [To, From] right by one. Example: A B C D with From 3 and To 1 become
        // A D B C.
        std::rotate(items.begin() + ToIndex, items.begin() + FromIndex, items.begin() + FromIndex + 1);
    }
    // The rows now hold different items, so the labels are refilled from the keys. The flags moved
    // with their items, so the grey rows follow them.
    FillGridLabels();
    RepaintGrids();
}

void TfmPrnFormBase::sbDefaultClick() {
    if (MessageDlg(QStringLiteral("項目使用有無と順序の変更を初期状態に戻します。"), mtConfirmation, mbYesNo) != mrYes) {
        return;
    }
    // Only the editing buffers are reset; the settings file changes only on OK.
    ResetItemLayout(kind_);
    FillGridLabels();
    RepaintGrids();
}

void TfmPrnFormBase::bbOkClick() {
    TIniFile ini(IniFilePath);
    // If the write fails, nothing is applied or accepted, and the snapshot stays, so a later
    // Cancel still restores it.
    if (!StoreItemLayout(ini, kind_)) {
        MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
        return;
    }
    ApplyItemLayout(kind_);
    // The snapshot is dropped, so a later reject cannot write it back over the saved layout.
    buffersBeforeShow_.reset();
    accept();
}

void TfmPrnFormBase::reject() {
    // Escape and closing the window also reach here. Without a snapshot there is nothing to
    // restore.
    if (buffersBeforeShow_) {
        RestoreItemLayoutBuffers(*buffersBeforeShow_);
        buffersBeforeShow_.reset();
    }
    QDialog::reject();
}

void TfmPrnFormBase::FillGridLabels() {
    for (TItemGroup group : LayoutGroups(kind_)) {
        QTableWidget* grid = Grid(group);
        std::span<TEditItems> items = EditItems(group);
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            // mid(1) drops the first character of the text that ItemKeyToLabel gives.
            grid->item(r, 1)->setText(ItemKeyToLabel(items[r].Key).mid(1));
        }
    }
    // The salary grid is relabelled after refilling, so the basic pay row shows the current tab's
    // wording.
    if (kind_ == TLayoutKind::Salary) RelabelBasicPay();
}

void TfmPrnFormBase::RelabelBasicPay() {
    // The basic pay row of the salary layout is shown under the word of the tab's pay form.
    const QString word = BasicPayCaption(CurrentPayForm());
    // Every row of the pay grid is checked, because after a drag the basic pay row can sit
    // anywhere.
    for (int r = 0; r < sgSikyu->rowCount(); ++r) {
        QTableWidgetItem* cell = sgSikyu->item(r, 1);
        if (IsBasicPayCaption(cell->text())) cell->setText(word);
    }
}

void TfmPrnFormBase::RepaintGrids() {
    // A repaint is enough, because the delegate reads the flags and the current tab while
    // painting.
    for (TItemGroup group : LayoutGroups(kind_)) Grid(group)->viewport()->update();
}

QTableWidget* TfmPrnFormBase::GridOfViewport(QObject* viewport) const {
    for (TItemGroup group : LayoutGroups(kind_)) {
        QTableWidget* grid = Grid(group);
        // The null test passes over a group that has no grid.
        if (grid && grid->viewport() == viewport) return grid;
    }
    return nullptr;
}

void TfmPrnFormBase::SelectByKeyboard(QTableWidget* grid, int row, int column) {
    // A row or column of -1 comes when the grid has no current cell, and is ignored.
    if (selectingByProgram_ || row < 0 || column < 0) return;
    sgSelectCell(GridTag(grid), column, row);
}

// The mouse on a grid: a press on a label selects it (and so toggles it), a press on the handle starts
// dragging the row, which moves when the button is released over another row.
bool TfmPrnFormBase::eventFilter(QObject* watched, QEvent* event) {
    QTableWidget* grid = GridOfViewport(watched);
    // Events of other objects go to the base filter unchanged.
    if (!grid) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses of other buttons are swallowed, so the grid makes no selection of its own.
        if (mouse->button() != Qt::LeftButton) return true;
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        // Presses below the last row are swallowed as well.
        if (!index.isValid()) return true;
        grid->setFocus(Qt::MouseFocusReason);
        // The current cell moves only for the focus frame; the flag stops SelectByKeyboard from
        // toggling a second time.
        selectingByProgram_ = true;
        grid->setCurrentCell(index.row(), index.column());
        selectingByProgram_ = false;
        if (index.column() == 0) {
            // A press on a handle only records the grid and row; the move waits for the release.
            dragGrid_ = grid;
            dragRow_ = index.row();
        } else {
            sgSelectCell(GridTag(grid), index.column(), index.row());
        }
        return true;
    }
    case QEvent::MouseMove:
        // Moves with a button held are eaten, so the view never drag-selects; moves with no button
        // held pass through.
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease: {
        // Only a release that follows a handle press on this grid moves a row.
        if (dragGrid_ == grid && dragRow_ >= 0) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            int target = grid->rowAt(y);
            // A release above the rows targets the first row, and one below them targets the last.
            // Example: y = -5 gives row 0.
            if (target < 0) target = y < 0 ? 0 : grid->rowCount() - 1;
            const int from = dragRow_;
            // The drag state is cleared before the move, so an ignored move leaves no drag
            // pending.
            dragGrid_ = nullptr;
            dragRow_ = -1;
            sgRowMoved(GridTag(grid), from, target);
        }
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
