#pragma once
// The file that a job on the PDF target goes to, asked for through the save dialog.

#include <QString>

class QWidget;
class TPrinter;

// Asks where the PDF target writes the job: the save dialog offers baseName (characters that a file name
// cannot hold become "_") with ".pdf" in the folder used last, and the answer becomes the printer's output
// file. False when the dialog was cancelled.
bool ChoosePdfFile(TPrinter& printer, const QString& baseName, QWidget* parent = nullptr);

// The folder that the next PDF save dialog starts in: the one used last, at first the home folder.
QString LastPdfFolder();
