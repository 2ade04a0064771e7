#pragma once
// Answers the year and period selection window in tests of the main window and the program body.

#include <QString>

// Confirms the period chosen in the selection window, with these scheduled days and hours, as soon as the
// window shows.
void ConfirmPeriodSelectionWhenShown(const QString& days = QStringLiteral("20"),
                                     const QString& hours = QStringLiteral("160:00"));
