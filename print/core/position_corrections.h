#pragma once
// The print dialogs' position corrections: millimetres typed as text, kept in tenths in the settings file.

#include <QString>

// "%5.1f".
QString CorrectionText(double millimetres);
// A decimal number within the range of a correction (IsPrintCorrection), blanks around it allowed; raises
// EConvertError with the platform's text of a wrong number otherwise.
double CorrectionValue(const QString& text);
// Tenths of a millimetre, as the settings file keeps them.
int CorrectionTenths(double millimetres);
