#pragma once
// Steps that the main windows of both programs take alike.

class QWidget;

// A second start asked for the window: restore it when minimised and bring it to the front.
void BringWindowToFront(QWidget* window);

// Beeps and asks whether the changed data are saved: mrYes, mrNo or mrCancel.
int AskSaveChangedData();
