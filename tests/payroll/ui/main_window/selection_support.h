#pragma once
// Answers the year and period selection window in tests of the main window and the program body.

#include <QString>

// Confirms a period in the selection window, with these scheduled days and hours, as soon as the window
// shows: the period it opens on, or the one given (1..15) as the user would click it.
void ConfirmPeriodSelectionWhenShown(const QString& days = QStringLiteral("20"),
                                     const QString& hours = QStringLiteral("160:00"), int period = 0);

// Closes the common settings window as soon as it shows, as a user who leaves the company data for later (a
// new period that took no company data over opens it after the selection). The question that follows on an
// empty company name is the caller's to answer.
void CancelSettingsWhenShown();
