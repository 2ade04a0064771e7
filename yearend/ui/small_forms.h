#pragma once
// The year-end program's forms of the shared small windows and its clipping of entry texts.

#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_notice.h"
#include "shared/ui/fm_version.h"

#include <QString>

class QLineEdit;

// The field's text cut to its byte limit (maxLength) without splitting a double-byte character; the field
// itself, its text and its caret stay as they are.
QString ClipEditText(const QLineEdit* field);

// The calculator of the entry forms: Ｃ also from the keys C and c, centred on the opening form at every show.
inline constexpr TCalcVariant YearEndCalculator{true, true};

// The notice: 250 × 28 pixels, and the window messages pending once it is placed are let run.
class TfmYearEndNotice : public TfmNotice {
    Q_OBJECT
public:
    explicit TfmYearEndNotice(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the text centred over base and returns when the notice has closed itself.
void ShowYearEndNotice(QWidget* base, const QString& text);

// The about box: the version text that the main window sets, painted lower over the picture; showing it only
// asks for the one paint.
class TfmYearEndVersion : public TfmVersion {
    Q_OBJECT
public:
    explicit TfmYearEndVersion(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
