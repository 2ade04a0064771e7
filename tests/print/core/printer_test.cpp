// The PDF target's settings between jobs: whatever a print dialog or a saved setting changed, taking the
// defaults again gives what a new PDF target has, and a paper set afterwards starts from them.

#include "print/core/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The settings of a device that the tests compare between a new PDF target and one that was
// changed and then reset.
struct TDeviceSettings {
    QString OutputFileName;
    QString DocName;
    bool FullPage;
    int Resolution;
    QPrinter::ColorMode ColorMode;
    QPrinter::PaperSource PaperSource;
    QPageLayout Layout;

    static TDeviceSettings Of(const QPrinter& device) {
        return {device.outputFileName(), device.docName(), device.fullPage(), device.resolution(),
                device.colorMode(), device.paperSource(), device.pageLayout()};
    }
    // The layout is held with isEquivalentTo rather than ==, so two layouts of the same paper,
    // orientation and margins count as equal.
    bool operator==(const TDeviceSettings& other) const {
        return OutputFileName == other.OutputFileName && DocName == other.DocName && FullPage == other.FullPage &&
               Resolution == other.Resolution && ColorMode == other.ColorMode && PaperSource == other.PaperSource &&
               Layout.isEquivalentTo(other.Layout);
    }
};

// Google Test calls this to show both sides when an EXPECT_EQ on two settings fails.
void PrintTo(const TDeviceSettings& s, std::ostream* os) {
    *os << "file '" << s.OutputFileName.toStdString() << "' doc '" << s.DocName.toStdString() << "' full "
        << s.FullPage << " dpi " << s.Resolution << " colour " << s.ColorMode << " source " << s.PaperSource
        << " paper " << s.Layout.pageSize().name().toStdString() << " orientation " << s.Layout.orientation();
}

// Each call builds its own TPrinter, so every comparison starts from an untouched PDF target. A
// failed Select is recorded but still returns the settings.
TDeviceSettings NewPdfTarget() {
    TPrinter printer;
    EXPECT_TRUE(printer.Select(PdfPrinterName));
    return TDeviceSettings::Of(printer.Device());
}

struct TChange {
    const char* Name;
    std::function<void(TPrinter&)> Apply;
};

TEST(PdfTarget, TakingTheDefaultsAgainUndoesEveryChange) {
    const TDeviceSettings fresh = NewPdfTarget();
    // An empty file name on the new target is what lets the "file and title" change show up as a
    // difference.
    ASSERT_TRUE(fresh.OutputFileName.isEmpty());
    const TChange changes[] = {
        {"paper B5 landscape", [](TPrinter& p) { p.SetPaper(PaperB5, OrientationLandscape); }},
        {"file and title", [](TPrinter& p) {
             p.Device().setOutputFileName(QStringLiteral("/tmp/slips.pdf"));
             p.Device().setDocName(QStringLiteral("給与明細書"));
         }},
        {"saved source, quality and size",
         [](TPrinter& p) {
             // An ASSERT inside the lambda returns only from the lambda; the failure is still
             // recorded for this case.
             ASSERT_TRUE(ApplySavedPrinterInfo(p, {PdfPrinterName, QStringLiteral("0"), QStringLiteral("1000"),
                                                   QStringLiteral("1500"), QStringLiteral("2"), QStringLiteral("4"),
                                                   QStringLiteral("300")}));
         }},
        {"margins and grey", [](TPrinter& p) {
             p.Device().setFullPage(false);
             p.Device().setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
             p.Device().setColorMode(QPrinter::GrayScale);
         }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TPrinter printer;
        ASSERT_TRUE(printer.Select(PdfPrinterName));
        change.Apply(printer);
        // Each change must really alter the settings; otherwise the reset below would pass without
        // proving anything.
        EXPECT_FALSE(TDeviceSettings::Of(printer.Device()) == fresh);
        printer.ResetToDefaults();
        // The reset must also keep the PDF output format, which the settings above do not hold.
        EXPECT_EQ(TDeviceSettings::Of(printer.Device()), fresh);
        EXPECT_EQ(printer.Device().outputFormat(), QPrinter::PdfFormat);
    }
}

TEST(PdfTarget, APaperStartsFromTheDefaults) {
    TPrinter printer;
    ASSERT_TRUE(printer.Select(PdfPrinterName));
    // The resolution and file name are set first, so SetPaper is seen to throw them away rather
    // than build on them.
    printer.Device().setResolution(300);
    printer.Device().setOutputFileName(QStringLiteral("/tmp/old.pdf"));
    printer.SetPaper(PaperA4, OrientationLandscape);
    EXPECT_EQ(printer.PaperSize(), PaperA4);
    EXPECT_EQ(printer.Orientation(), OrientationLandscape);
    EXPECT_EQ(printer.Device().resolution(), NewPdfTarget().Resolution);
    EXPECT_TRUE(printer.Device().outputFileName().isEmpty());
    // The colour mode was never changed here, so this only shows that SetPaper leaves the default
    // colour in place.
    EXPECT_EQ(printer.Device().colorMode(), QPrinter::Color);
}

}  // namespace
