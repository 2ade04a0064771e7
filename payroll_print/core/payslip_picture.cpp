/*
 * Turns drawn payslips into JPEG files. ExportPayslipPictures asks the caller's drawing function
 * for each chosen slot's picture, EncodeJpeg converts it to 24-bit RGB and hands it to the libjpeg
 * wrapper Compress, and WriteReportFile stores the bytes under a name from
 * UniquePayslipPicturePath. The paths already written in the result double as the set of taken
 * names, so the order of the slots decides which employee keeps the plain name. SetupPictureTarget
 * prepares the engine before drawing, and PictureDoneMessage reports the count afterwards.
 */
#include "payroll_print/core/payslip_picture.h"

#include "shared/core/period_word.h"
#include "payroll_print/core/report_files.h"
#include "print/core/print_engine.h"
#include "shared/core/period_data.h"

#include <QDir>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg reports its errors by jumping back to the encoder instead of ending the program.
struct TJpegErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit casts that
    // pointer to the whole struct.
    jpeg_error_mgr Manager;
    // Where the setjmp in Compress resumes when libjpeg reports a fatal error.
    std::jmp_buf Jump;
    // The formatted error text, filled in before the jump so that Compress can copy it out.
    char Message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which would end the program. It formats the message into
// the manager and jumps back to Compress, which then returns false.
void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<TJpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Runs the compression; no C++ object with a destructor may live in here, since an error jumps out of it.
bool Compress(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size, char* message) {
    jpeg_compress_struct info;
    TJpegErrorManager errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JpegErrorExit;
    // setjmp returns 0 on the first pass. A nonzero return means JpegErrorExit jumped here, so the
    // half-built compressor is destroyed and the message is copied out.
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.Message);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output buffer itself and reports its address and length through buffer
    // and size; EncodeJpeg frees it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    // Three components per pixel match the Format_RGB888 rows that EncodeJpeg passes in, so each
    // scanline can be handed over as it is.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is a non-const pointer type, hence the const_cast on the image's read-only row.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

void SetupPictureTarget(TPrintEngine& engine, const TDeviceCaps& printer, double paperWidthPixels, int screenDpi,
                        QPainter* canvas) {
    // Example: for a 600 dpi printer with paper 4960 pixels wide and a 96 dpi screen,
    // screenToPrinter is 0.16. The zoom is then 840 / 4960 / 0.16 × 100 = 105.85…, which
    // RoundHalfEven turns into 106.
    const double screenToPrinter = static_cast<double>(screenDpi) / printer.LogPixelsY;
    engine.PreviewZoom = RoundHalfEven(PayslipPictureWidth / paperWidthPixels / screenToPrinter * 100);
    engine.SetupScreenTarget(printer, screenDpi, 1, 2, canvas, TPrintTarget::Picture);
}

QString PictureDoneMessage(const QString& folder, int written) {
    // Each \r starts a new line of the message, and the count of written pictures appears in
    // full-width parentheses.
    return QStringLiteral("下記の場所に明細書をJPEG画像として保存しました。\r") +
           QStringLiteral("【%1】").arg(QDir::toNativeSeparators(folder)) + QStringLiteral("\r（%1件）").arg(written);
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray& jpeg, QString& error) {
    // A null image gets its own message instead of reaching libjpeg.
    if (image.isNull()) {
        error = QStringLiteral("画像がありません。");
        return false;
    }
    // The conversion gives three bytes per pixel in the order that Compress declares as JCS_RGB,
    // whatever the source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool compressed = Compress(rgb, quality, &buffer, &size, message);
    if (compressed) jpeg = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // The buffer is freed on both paths, because libjpeg may have allocated it before failing;
    // freeing a null pointer does nothing.
    std::free(buffer);
    if (!compressed) error = QStringLiteral("JPEG画像を作成できません。\r%1").arg(QString::fromLocal8Bit(message));
    return compressed;
}

QString PictureNamePeriodPart() {
    // The year is padded to two digits and %1 is left for PeriodWord: year 8 gives the pattern
    // "給与08-%1".
    const QString monthPattern = QStringLiteral("給与%1-").arg(CurrentSel.Year, 2, 10, QLatin1Char('0')) + QStringLiteral("%1");
    return PeriodWord(CurrentSel.Period, monthPattern, TMonthDigits::TwoDigits);
}

QString PayslipPicturePath(const QString& folder, int slot) {
    const QString name = QStringLiteral("%1[%2].jpg").arg(PictureNamePeriodPart(), Employees[slot].Name.text());
    return ReportFilePath(folder, name);
}

QString UniquePayslipPicturePath(const QString& folder, int slot, const QStringList& taken) {
    // Paths are compared without regard to letter case, after ReportFilePath has built them.
    const auto isTaken = [&taken](const QString& path) { return taken.contains(path, Qt::CaseInsensitive); };
    QString path = PayslipPicturePath(folder, slot);
    if (!isTaken(path)) return path;
    // Second try: the employee code in parentheses. For two employees named 山田太郎 with codes A01
    // and A02, the first keeps "[山田太郎].jpg" and the second gets "[山田太郎](A02).jpg".
    const QString named = QStringLiteral("%1[%2](%3)").arg(PictureNamePeriodPart(), Employees[slot].Name.text(),
                                                          Employees[slot].Code.text());
    path = ReportFilePath(folder, named + QStringLiteral(".jpg"));
    // Numbering starts at 2, so the first numbered name is "…(A02)_2.jpg".
    for (int n = 2; isTaken(path); ++n) path = ReportFilePath(folder, named + QStringLiteral("_%1.jpg").arg(n));
    return path;
}

TPictureExportResult ExportPayslipPictures(const QString& folder, const QList<int>& chosenSlots,
                                           const TDrawPayslip& drawPayslip) {
    TPictureExportResult result;
    for (int slot : chosenSlots) {
        // Passing result.Written as the taken list keeps one employee of this export from
        // overwriting another's picture. Files from earlier exports are not in the list, so they
        // are replaced.
        const QString path = UniquePayslipPicturePath(folder, slot, result.Written);
        QByteArray jpeg;
        if (!EncodeJpeg(drawPayslip(slot), PayslipJpegQuality, jpeg, result.Error) ||
            !WriteReportFile(path, jpeg, result.Error)) {
            // Error was already set by EncodeJpeg or WriteReportFile. Written keeps the paths
            // saved before this failure.
            result.Ok = false;
            return result;
        }
        result.Written << path;
    }
    return result;
}
