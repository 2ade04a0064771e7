/*
 * Turns correction millimetres into the dialogs' text and back, and into the tenths that the
 * settings file stores.
 */
#include "print/core/position_corrections.h"

#include "print/core/print_engine.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"

QString CorrectionText(double millimetres) {
    return QString::asprintf("%5.1f", millimetres);
}

double CorrectionValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !IsPrintCorrection(value)) throw EConvertError(QStringLiteral("'%1' は正しい浮動小数点値ではありません。").arg(text).toStdString());
    return value;
}

int CorrectionTenths(double millimetres) {
    // For example, 1.25 mm gives 12.5, which rounds half to even to 12.
    return RoundHalfEven(millimetres * 10);
}
