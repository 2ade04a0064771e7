#pragma once
// The about box: a picture with the program's short version text.

#include <QDialog>
#include <QString>

class QPainter;

// The short version text of a file version: its 1st character, ".", its 3rd and its 5th character
// ("1.1.2.0" gives "1.12"); empty without a version.
QString VersionText(const QString& fileVersion);
// The short version text of this build.
QString VersionText();

class TfmVersion : public QDialog {
    Q_OBJECT
public:
    explicit TfmVersion(QWidget* parent = nullptr);

    QString VersionText;      // shown after "Version "; this build's short version unless set otherwise
    bool NeedPaint = false;   // set on every show, cleared by the first paint
    QWidget* PaintBox1;       // carries the version text over the picture

    void FormShow();
    // Draws the version text once per show; later repaints draw nothing.
    void PaintBox1Paint(QPainter& painter);

    // The point size of the text: from 14 down while the sample "Version 0.00" is wider than the paint box.
    static int FittedFontSize(const QFont& font, int boxWidth);

protected:
    void showEvent(QShowEvent* event) override;
};
