/*
 * Adapts a QTableWidget to the string grid's addressing. Grid row 0 and column 0 are the table's
 * horizontal and vertical header items, and cell (col, row) is table item (row - 1, col - 1), so
 * every public call shifts by one. Each move of the current cell passes through
 * TGridSelectionModel, which calls canSelect: it commits any open editor and asks the window's
 * OnSelectCell. A refusal sets selectionRefused_, which the key and mouse handlers then use to
 * undo extra marking and to block drags and double-clicks. TGridCellDelegate draws cells through
 * OnDrawCell, creates the editor the grid tracks in editor_, and routes the editor's keys and
 * clicks back to the grid's hooks.
 */
#include "payroll/ui/main_window/main_grid_widget.h"

#include "platform/ui/input_method.h"
#include "shared/core/entry.h"
#include "shared/ui/checked_entry.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The constructor sets this font on the grid, and the delegate's paint and createEditor both take
// it from the grid, so cells and editor match.
QFont GridFont() {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setStyleHint(QFont::TypeWriter);  // the figures are padded to line up, so any stand-in is fixed-pitch
    font.setPixelSize(15);
    return font;
}

// Pixel offsets of text: TextLeft and TextTop from the top left of a fixed cell, CellTextRight
// from the right edge of a cell for the editor.
constexpr int TextLeft = 2;
constexpr int TextTop = 4;
constexpr int CellTextRight = 4;

}  // namespace

// The grid's selection: a move of the current cell is asked for first, and a refused move changes nothing.
class TGridSelectionModel : public QItemSelectionModel {
public:
    explicit TGridSelectionModel(TStringGrid* grid) : QItemSelectionModel(grid->model(), grid), grid_(grid) {}

    // An invalid index (clearing the current cell) and the cell already current pass without
    // asking. Only a real move asks the grid, and a refused move returns before the base class, so
    // neither the current cell nor the selection changes.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (index.isValid() && index != currentIndex() && !grid_->canSelect(index)) return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TStringGrid* grid_;
};

// ---- the grid ----

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    setFont(GridFont());
    // Both headers are TFixedHeader, so the fixed row and column are drawn in the fixed colour and
    // take no clicks.
    setHorizontalHeader(new TFixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new TFixedHeader(Qt::Vertical, this));
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    // Columns can be dragged no narrower than a quarter of the default width, 25 pixels. The
    // header row is fixed at the row height, and the label column is at least one column wide.
    horizontalHeader()->setMinimumSectionSize(DefaultColWidth / 4);
    horizontalHeader()->setFixedHeight(DefaultRowHeight);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(DefaultColWidth);
    // The header viewport is filtered by this grid so that the window's OnHeaderMouseMove and
    // OnHeaderMouseUp see moves and releases; mouse tracking makes moves arrive with no button
    // pressed.
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setMouseTracking(true);
    // The corner button takes the colour of the fixed cells and, once disabled, does not select
    // the whole table.
    setStyleSheet(QStringLiteral("QTableCornerButton::section { background-color: rgb(94, 173, 228); border: 0px; }"));
    setCornerButtonEnabled(false);

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any printable key opens the editor on the current cell, so the key pressed goes straight
    // into it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new TGridCellDelegate(this));
    // Every move of the current cell, by key, mouse or SelectCell, now passes through canSelect.
    setSelectionModel(new TGridSelectionModel(this));
}

void TStringGrid::SetColCount(int count) {
    // count includes the fixed column: SetColCount(5) makes 4 table columns, and ColCount() then
    // returns 5. A count of 0 or less leaves no table column.
    setColumnCount(std::max(0, count - 1));
    // A header without an item would show its section number.
    for (int col = 0; col < columnCount(); ++col) {
        if (!horizontalHeaderItem(col)) setHorizontalHeaderItem(col, new QTableWidgetItem);
    }
}

void TStringGrid::SetRowCount(int count) {
    setRowCount(std::max(0, count - 1));
    for (int row = 0; row < rowCount(); ++row) {
        if (!verticalHeaderItem(row)) setVerticalHeaderItem(row, new QTableWidgetItem);
    }
}

QTableWidgetItem* TStringGrid::cellItem(int col, int row) const {
    // Positions outside the grid, and the corner (0, 0), which has no item, give nullptr, so Cells
    // returns an empty string for them.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount() || (col == 0 && row == 0)) return nullptr;
    if (row == 0) return horizontalHeaderItem(col - 1);
    if (col == 0) return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

QString TStringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* cell = cellItem(col, row);
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    // Writes outside the grid or to the corner are ignored.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount() || (col == 0 && row == 0)) return;
    if (QTableWidgetItem* cell = cellItem(col, row)) {
        cell->setText(text);
        return;
    }
    // When no item exists yet, one is created in the header row, the label column or the table, so
    // a later Cells call finds the text.
    auto* cell = new QTableWidgetItem(text);
    if (row == 0) {
        setHorizontalHeaderItem(col - 1, cell);
    } else if (col == 0) {
        setVerticalHeaderItem(row - 1, cell);
    } else {
        setItem(row - 1, col - 1, cell);
    }
}

void TStringGrid::SetCellEditable(int col, int row, bool editable) {
    // Only scrolling cells take the flag; the fixed row and column never become editable.
    if (col < 1 || row < 1 || col >= ColCount() || row >= RowCount()) return;
    QTableWidgetItem* cell = item(row - 1, col - 1);
    // An empty cell gets an item so that the flag has somewhere to live.
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row - 1, col - 1, cell);
    }
    cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
}

void TStringGrid::SelectCell(int col, int row) {
    if (col < 1 || row < 1 || col >= ColCount() || row >= RowCount()) return;
    // This goes through TGridSelectionModel, so the window's OnSelectCell can refuse even this
    // move.
    setCurrentCell(row - 1, col - 1);
}

void TStringGrid::ShowEditor() {
    // With no current cell, or with a cell lacking ItemIsEditable, no editor opens.
    if (QTableWidgetItem* cell = currentItem(); cell && (cell->flags() & Qt::ItemIsEditable)) editItem(cell);
}

void TStringGrid::CommitEditor() {
    if (!editor_) return;
    // The pointer is copied locally because closeEditor clears editor_; commitData writes the
    // editor's text into the cell through the delegate before the editor closes.
    QLineEdit* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A closed editor no longer belongs to the grid, even while it waits to be deleted.
    if (editor == editor_) editor_ = nullptr;
    QTableWidget::closeEditor(editor, hint);
}

int TStringGrid::HeaderColAt(int x) const {
    // logicalIndexAt gives -1 outside every section. Adding 1 turns section 0 into grid column 1,
    // and -1 into 0.
    const int section = horizontalHeader()->logicalIndexAt(x);
    return section < 0 ? 0 : section + 1;
}

void TStringGrid::SetHeaderCursor(Qt::CursorShape shape) {
    horizontalHeader()->viewport()->setCursor(shape);
}

bool TStringGrid::canSelect(const QModelIndex& index) {
    // An open editor's text reaches its cell first, so that the window checks what was typed.
    CommitEditor();
    // The hook gets grid coordinates, so table index (0, 0) is asked as (1, 1). With no hook set,
    // every move is allowed.
    selectionRefused_ = OnSelectCell && !OnSelectCell(index.column() + 1, index.row() + 1);
    return !selectionRefused_;
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // This runs after the base class has moved the current cell, so the editor opens on the new
    // cell.
    if (current.isValid() && AlwaysShowEditor) ShowEditor();
}

bool TStringGrid::keyDropped(QKeyEvent* event) {
    if (!OnKeyPress || event->text().isEmpty()) return false;
    return OnKeyPress(event->text().at(0));
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // A full-width digit or sign counts as its half-width form, also in the editor that the key opens.
    const QString text = event->text();
    // The key is sent again with its half-width text and the same key code, modifiers and repeat
    // flag; the original event takes on whether that copy was accepted.
    if (text.size() == 1 && HalfWidthChar(text.at(0)) != text.at(0)) {
        QKeyEvent halfWidth(event->type(), event->key(), event->modifiers(), QString(HalfWidthChar(text.at(0))),
                            event->isAutoRepeat(), static_cast<quint16>(event->count()));
        keyPressEvent(&halfWidth);
        event->setAccepted(halfWidth.isAccepted());
        return;
    }
    // The window's OnKeyPress sees only the first character of the key's text. A dropped key never
    // reaches the table and opens no editor.
    if (keyDropped(event)) {
        event->accept();
        return;
    }
    // The flag is cleared before the base handler, so that keepRefusedSelection acts only on a
    // refusal caused by this key.
    selectionRefused_ = false;
    QTableWidget::keyPressEvent(event);
    keepRefusedSelection();
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    // The flag this press leaves is what mouseMoveEvent and mouseDoubleClickEvent read.
    selectionRefused_ = false;
    QTableWidget::mousePressEvent(event);
    keepRefusedSelection();
}

void TStringGrid::keepRefusedSelection() {
    // The key or the press may have marked other cells although the selection stayed: only its cell is marked.
    if (selectionRefused_) selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (selectionRefused_ && event->buttons() != Qt::NoButton) return;  // a refused press drags nothing
    QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (selectionRefused_) return;  // the cell under the mouse was not selected: it opens no editor
    QTableWidget::mouseDoubleClickEvent(event);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event) {
    // The window's OnKeyUp gets the Qt key code before the table handles the release.
    if (OnKeyUp) OnKeyUp(event->key());
    QTableWidget::keyReleaseEvent(event);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // x is in the header viewport's coordinates, the same ones HeaderColAt takes.
            // Returning false lets the header still handle the move.
            if (OnHeaderMouseMove) OnHeaderMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;  // the header selects nothing
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only left-button releases reach the hook, but every release is eaten, like the press
            // before it.
            if (mouse->button() == Qt::LeftButton && OnHeaderMouseUp) OnHeaderMouseUp(mouse->position().toPoint().x());
            return true;
        }
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// ---- the fixed row and column ----

TFixedHeader::TFixedHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    // The fixed row and column look the same however the selection moves.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void TFixedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, FixedCellColor);
    // A darker line along the right and bottom edges separates each fixed cell from the next.
    painter->setPen(FixedCellColor.darker(140));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(Qt::white);
    painter->setFont(font());
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    // The text starts TextLeft and TextTop pixels in from the top left, stops one pixel short of
    // the edge lines, and stays on one line.
    painter->drawText(rect.adjusted(TextLeft, TextTop, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

// ---- drawing and editing the cells ----

TGridCellDelegate::TGridCellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Without the window's hook, the cell is drawn as a plain table cell.
    if (!grid_->OnDrawCell) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // save and restore keep the hook's pen, brush and font changes from reaching the next cell;
    // the hook gets grid coordinates, one more than the table's.
    painter->save();
    painter->setFont(grid_->font());
    grid_->OnDrawCell(*painter, index.column() + 1, index.row() + 1, option.rect,
                      option.state.testFlag(QStyle::State_Selected));
    painter->restore();
}

QWidget* TGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& /*index*/) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(grid_->font());
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The editor is frameless and right-aligned, its text ending 3 pixels (CellTextRight - 1)
    // before the cell's right edge.
    editor->setTextMargins(0, 0, CellTextRight - 1, 0);
    CloseInputMethod(editor);  // the cells take figures only
    // Recorded so that Editor() and CommitEditor reach the open editor; the QPointer becomes null
    // once the editor is deleted.
    grid_->editor_ = editor;
    return editor;
}

void TGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    // The whole text starts selected, so the first key typed replaces the entry.
    line->selectAll();
}

bool TGridCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor == nullptr) return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter or Return in the editor goes to the window's OnKeyPress first; when it drops the
        // key, the event is eaten before the delegate could commit and close the editor for it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->keyDropped(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // Key releases in the editor are also reported to the window's OnKeyUp.
        if (grid_->OnKeyUp) grid_->OnKeyUp(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::MouseButtonPress:
        // Clicking into the text of a cell just selected replaces it, as entering any entry field does.
        if (grid_->AlwaysShowEditor && !editor->property("Clicked").toBool() && !editor->isModified()) {
            // The property lives on this editor only, so each new editor starts without it and its
            // first click selects the text again. The click is eaten, so no caret is placed.
            editor->setProperty("Clicked", true);
            editor->selectAll();
            return true;
        }
        // Any later click, or a first click after typing, places the caret normally.
        editor->setProperty("Clicked", true);
        break;
    default:
        break;
    }
    // Finally, the event goes to FilterCheckedEntry with the window's character check; when that
    // reports the event handled, it is eaten before the delegate's own filter sees it.
    if (grid_->OnCharacterCheck && FilterCheckedEntry(editor, event, grid_->OnCharacterCheck)) return true;
    return QStyledItemDelegate::eventFilter(object, event);
}
