#pragma once
// Answers the year and period selection window in tests of the main window and the program body.

#include <QString>

// Confirms a period in the selection window, with these scheduled days and hours, as soon as the window
// shows: the period it opens on, or the one given (1..15) as the user would click it.
void ConfirmPeriodSelectionWhenShown(const QString& days = QStringLiteral("20"),
                                     const QString& hours = QStringLiteral("160:00"), int period = 0);
