#pragma once
// Payslips saved as JPEG pictures instead of being printed: one picture per chosen employee, drawn by the
// payslip painters on an off-screen picture, compressed with libjpeg and written into the folder the user
// picked. An existing picture of the same name from an earlier export is replaced without asking; two
// employees of one export never share a file.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class TPrintEngine;
struct TDeviceCaps;

// The off-screen picture the payslip is drawn on.
constexpr int PayslipPictureWidth = 840;
constexpr int PayslipPictureHeight = 592;
// The compression quality (the platform picture class's default).
constexpr int PayslipJpegQuality = 90;

inline const QString PictureFolderCaption = QStringLiteral("明細書を画像として保存する場所を指定");

// The engine's picture target: the printer's margins, a zoom that maps the width of the printer's paper
// (paperWidthPixels, in the printer's pixels) onto the picture's width at the screen's resolution, pens of 1 and
// 2 pixels, drawing on the canvas.
void SetupPictureTarget(TPrintEngine& engine, const TDeviceCaps& printer, double paperWidthPixels, int screenDpi,
                        QPainter* canvas);

// "下記の場所に明細書をJPEG画像として保存しました。" with the folder in 【】 below it and the number of
// pictures written.
QString PictureDoneMessage(const QString& folder, int written);

// The picture as a baseline JPEG file of the given quality. False with the text of the error when libjpeg
// refuses it (for example an empty picture).
bool EncodeJpeg(const QImage& image, int quality, QByteArray& jpeg, QString& error);

// The period part of a picture's name: "夏期賞与", "冬期賞与", the third bonus's name, or "給与08-04" (era year
// and month of the open period).
QString PictureNamePeriodPart();

// The picture of the employee in the slot: in the folder, the period part and the employee's name in
// brackets, "給与08-04[山田太郎].jpg". The name never leads out of the folder.
QString PayslipPicturePath(const QString& folder, int slot);

// PayslipPicturePath, unless a picture of the export has already taken that file (names that are the same,
// or become the same file name, such as "a/b" and "a_b"; letter case does not tell files apart): then the
// employee code follows the name in parentheses, "給与08-04[山田太郎](A01).jpg", and a number after it when
// that is taken too.
QString UniquePayslipPicturePath(const QString& folder, int slot, const QStringList& taken);

struct TPictureExportResult {
    bool Ok = true;
    QString Error;        // the failure that stopped the export; the pictures written before it stay
    QStringList Written;  // the files written, in order
};

// Draws the payslip of one employee onto a white picture of PayslipPictureWidth × PayslipPictureHeight.
using TDrawPayslip = std::function<QImage(int slot)>;

// Saves the picture of every slot in turn under a file name of its own (UniquePayslipPicturePath), each file
// written whole or not at all; stops at the first picture that cannot be made or written.
TPictureExportResult ExportPayslipPictures(const QString& folder, const QList<int>& chosenSlots,
                                           const TDrawPayslip& drawPayslip);
