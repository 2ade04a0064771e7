#pragma once
// What the two payslip item layout windows share: the tabs of the three pay forms, one grid per item group
// (a drag handle and the item's label, greyed where the item is not used for the pay form of the tab), the
// reset button and OK / Cancel.

#include "shared/core/item_layout.h"

#include <QColor>
#include <QDialog>

#include <optional>

class QFrame;
class QPushButton;
class QTabBar;
class QTableWidget;

// Colours of the layout grids; the disabled colour (the legend panel pnDisable) also marks the unused cells
// of the main grid and the fixed fields of the detail entry form.
inline const QColor DisabledItemColor{204, 221, 221};
inline const QColor DisabledItemTextColor{128, 128, 128};
inline const QColor RowHandleColor{0, 128, 128};

class TfmPrnFormBase : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally; mrOk after OK, else mrCancel.
    int ShowModal();

    // Reads the window's layout from the settings file into the editing buffers; with Apply also makes it
    // the live layout (without writing the settings file).
    void LoadItemLayout(bool Apply);

    // 3 on the 時間給 tab, 2 on 日 給, otherwise 1.
    int CurrentPayForm() const;
    // The use flag of a row for CurrentPayForm; grid Tags are the item groups (1 attendance .. 4 other).
    bool IsItemEnabled(int gridTag, int row) const;
    // The grid of a group; none for the attendance of the bonus layout.
    QTableWidget* Grid(TItemGroup group) const;

    void FormShow();
    void TabControlChange();
    // Selecting a label toggles its row's use for the pay form of the tab; selecting the handle does nothing.
    void sgSelectCell(int gridTag, int ACol, int ARow);
    // A row dragged by its handle from FromIndex to ToIndex takes its key and use flags along.
    void sgRowMoved(int gridTag, int FromIndex, int ToIndex);
    void sbDefaultClick();
    // Saves the layout and makes it live; on a failed save the window stays open and nothing is applied.
    void bbOkClick();
    // Cancel and closing the window: the editing buffers return to what they were before the window opened.
    void reject() override;

    QTabBar* TabControl = nullptr;        // 月 給, 日 給, 時間給
    QTableWidget* sgKintai = nullptr;     // salary layout only
    QTableWidget* sgSikyu = nullptr;
    QTableWidget* sgKoujo = nullptr;
    QTableWidget* sgSonota = nullptr;
    QFrame* pnDisable = nullptr;          // legend of the unused items, in DisabledItemColor
    QPushButton* sbDefault = nullptr;     // 初期状態に戻す
    QPushButton* bbOk = nullptr;
    QPushButton* bbCancel = nullptr;

protected:
    TfmPrnFormBase(TLayoutKind kind, const QString& caption, const QString& dragLegend, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* MakeGrid(TItemGroup group);
    QTableWidget* GridOfViewport(QObject* viewport) const;
    void FillGridLabels();
    void RelabelBasicPay();
    void RepaintGrids();
    void SelectByKeyboard(QTableWidget* grid, int row, int column);

    TLayoutKind kind_;
    std::optional<TItemLayoutBuffers> buffersBeforeShow_;
    bool selectingByProgram_ = false;
    QTableWidget* dragGrid_ = nullptr;
    int dragRow_ = -1;
};
