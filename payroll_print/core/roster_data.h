#pragma once
// The employee roster (社員名簿一覧表) of the open period: ten employees a page as columns, 29 field rows,
// every employee in use whatever the employment status.

#include <QList>
#include <QString>

#include <array>

constexpr int RosterRowCount = 29;
constexpr int RosterColumnsPerPage = 10;

inline const QString RosterTitle = QStringLiteral("社 員 名 簿 一 覧 表");

// The row labels, with the current display names of the renamable items.
std::array<QString, RosterRowCount> RosterLabels();

// One field of an employee: a text drawn at the column's text position, or an amount (and the marks of the
// insurance rows) drawn at its amount position.
struct TRosterCell {
    QString Text;
    bool Amount = false;
};

struct TRosterColumn {
    int Slot = 0;
    std::array<TRosterCell, RosterRowCount> Cells;
};

// One page of the roster, ready to draw.
struct TRosterPage {
    QString CompanyName;
    QString PageText;
    std::array<QString, RosterRowCount> Labels;
    QList<TRosterColumn> Columns;  // at most ten
};

TRosterPage BuildRosterPage(int page, int pageCount);
