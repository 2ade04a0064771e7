#pragma once
// The string grid of the main window: a fixed header row and a fixed label column around the cells, addressed
// as Cells(col, row) with column 0 the labels and row 0 the header, like the grids of the other windows. The
// fixed row and column are the table's headers, so they stay in view while the cells scroll. The window
// handles the grid's events through the On... hooks; the grid itself only draws, edits and reports. The window
// may refuse a move of the selection (the cell being left holds a wrong entry): the selection then stays.

#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

// Colour of the fixed cells (their text is white).
inline const QColor FixedCellColor{94, 173, 228};

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    static constexpr int DefaultColWidth = 100;
    static constexpr int DefaultRowHeight = 24;

    // Column and row counts including the fixed column and row.
    int ColCount() const { return columnCount() + 1; }
    void SetColCount(int count);
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int count);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // Whether typing may change a cell (col, row >= 1).
    void SetCellEditable(int col, int row, bool editable);

    // The selected cell; 0 when none is selected.
    int Col() const { return currentColumn() + 1; }
    int Row() const { return currentRow() + 1; }
    // Selects a cell of the scrolling part (col, row >= 1).
    void SelectCell(int col, int row);

    // The cell editor while a cell is being edited.
    QLineEdit* Editor() const { return editor_; }
    // The editor opens on every cell the selection moves to, its text selected; the first click into it
    // selects the text again instead of placing the caret.
    bool AlwaysShowEditor = false;
    // Opens the editor on the selected cell, its text selected.
    void ShowEditor();
    // Puts the editor's text into its cell and closes it.
    void CommitEditor();

    // The header column under x of the header row (1-based; 0 outside every column).
    int HeaderColAt(int x) const;
    void SetHeaderCursor(Qt::CursorShape shape);

    // Hooks of the owning window.
    // Before the selection moves to (ACol, ARow); false keeps it where it is.
    std::function<bool(int ACol, int ARow)> OnSelectCell;
    std::function<void(QPainter& painter, int ACol, int ARow, const QRect& rect, bool selected)> OnDrawCell;
    std::function<bool(QChar key)> OnKeyPress;             // a typed character (half-width); true drops it
    // Whether the cell being edited takes a character, typed, pasted or from the input method.
    std::function<bool(QChar c)> OnCharacterCheck;
    std::function<void(int key)> OnKeyUp;                  // Qt key code of a released key
    std::function<void(int x)> OnHeaderMouseMove;
    std::function<void(int x)> OnHeaderMouseUp;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TGridCellDelegate;
    friend class TGridSelectionModel;
    QTableWidgetItem* cellItem(int col, int row) const;
    // True when the window's key handler dropped the key.
    bool keyDropped(QKeyEvent* event);
    // Asks the window before the selection moves to index; on a refusal the selection stays.
    bool canSelect(const QModelIndex& index);
    void keepRefusedSelection();

    QPointer<QLineEdit> editor_;
    bool selectionRefused_ = false;  // the last move of the selection was refused
};

// Draws the fixed row or column: the fixed colour, white text 2 pixels right and 4 down from the corner.
class TFixedHeader : public QHeaderView {
    Q_OBJECT
public:
    TFixedHeader(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// Draws the cells through the grid's OnDrawCell and makes the cell editor.
class TGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridCellDelegate(TStringGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TStringGrid* grid_;
};
