#pragma once
// Whether to ask again about entering by hand the income tax of a month's pay that the shipped tax tables do not
// reach (the file of the further bands is missing). The main window and the detail entry form ask it once for
// an employee and his pay: once the clerk declines, neither asks again until his 社保控除後計 changes, another
// employee takes the slot or another period is open. (A bonus whose tax is not computed is asked about at every
// recalculation until the answer is Yes.)

#include <QList>

// Of the slots of the open period whose monthly income tax was not determined, those to ask about.
QList<int> SlotsToAskTaxByHand(const QList<int>& undeterminedSlots);

// The clerk declined hand entry for the employees of the slots: they are not asked about again for their
// present pay.
void DeclineTaxByHand(const QList<int>& employeeSlots);
