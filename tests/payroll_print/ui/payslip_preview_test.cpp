// The preview of payslips opened from the print dialog: its pages, the second payslip of a sheet in the
// whole-page view, printing from the preview, and pictures of a plain-paper payslip and of the monthly list
// on the screen.

#include "payroll_print/ui/fm_inji.h"

#include "common/pdf_text.h"
#include "common/scripted_files.h"
#include "payslip_support.h"
#include "print/core/print_engine.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// True when the lower half of the painted page holds nothing but white.
bool LowerHalfIsBlank(const QImage& image) {
    for (int y = image.height() / 2 + 2; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        }
    }
    return true;
}

class PayslipPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fmPreView = new TfmPreView;
        dialog = std::make_unique<TfmInji>();
    }
    void TearDown() override {
        delete fmPreView;
        fmPreView = nullptr;
    }

    // Opens the preview of the payslips from the dialog and runs inside it once it is shown.
    void Preview(int formType, const QList<int>& chosen, const std::function<void()>& inside) {
        dialog->EmployeeListSelection = [chosen] { return chosen; };
        ShowDialog(299, QStringLiteral("給与明細書"));
        dialog->cbFormType->setCurrentIndex(formType);
        dialog->cbFormTypeChange();
        OpenPreview(inside);
    }

    void ShowDialog(int tag, const QString& caption) {
        dialog->Tag = tag;
        dialog->setWindowTitle(caption);
        dialog->FormShow();
    }

    void OpenPreview(const std::function<void()>& inside) {
        QTimer::singleShot(0, [inside] {
            inside();
            if (fmPreView->isVisible()) fmPreView->sbCloseClick();
        });
        dialog->btPreViewClick();
    }

    static QImage Painted() { return fmPreView->pbImage->grab().toImage(); }

    TFiveEmployeeMonth month;
    std::unique_ptr<TfmInji> dialog;
};

TEST_F(PayslipPreviewTest, PagesOfThreePayslipsTwoASheet) {
    bool ran = false;
    Preview(3, {1, 2, 3}, [&] {
        ran = true;
        EXPECT_EQ(fmPreView->Job.PageCount, 2);
        QImage page = Painted();
        EXPECT_FALSE(LowerHalfIsBlank(page));
        // The whole page shows the second payslip one millimetre lower than the paper has it.
        EXPECT_FLOAT_EQ(PrintEngine.OriginY, -0.5f + 148.5f + 1);

        fmPreView->sbNextPageClick();
        page = Painted();
        EXPECT_TRUE(LowerHalfIsBlank(page));  // the third employee alone in the upper half
        EXPECT_FALSE(fmPreView->sbNextPage->isEnabled());

        fmPreView->sbBackPageClick();
        fmPreView->sbWDispClick();
        Painted();
        EXPECT_FLOAT_EQ(PrintEngine.OriginY, -0.5f + 148.5f);  // double size shows it where the paper has it
        fmPreView->sbWDispClick();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);  // closed without printing
}

TEST_F(PayslipPreviewTest, PrintingFromThePreviewPrintsEveryPageOfTheJob) {
    const QString fromPreview = month.PdfPath(QStringLiteral("from-preview.pdf"));
    ScriptedFiles files;
    files.answer(fromPreview);
    Preview(7, {1, 2, 3}, [] {
        fmPreView->sbNextPageClick();  // the page shown does not matter
        fmPreView->sbPrintClick();
    });
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const TPdfText preview = ReadPdfText(fromPreview);

    const QString direct = month.PdfPath(QStringLiteral("direct.pdf"));
    files.answer(direct);
    auto printer = std::make_unique<TfmInji>();
    printer->EmployeeListSelection = [] { return QList<int>{1, 2, 3}; };
    printer->Tag = 299;
    printer->FormShow();
    ASSERT_TRUE(printer->btPrintClick());
    const TPdfText printed = ReadPdfText(direct);

    ASSERT_EQ(preview.Pages.size(), 2);
    ASSERT_EQ(printed.Pages.size(), 2);
    for (int page = 1; page <= 2; ++page) EXPECT_EQ(preview.PageText(page), printed.PageText(page)) << page;
    EXPECT_TRUE(WordAt(preview, 2, QStringLiteral("上田三郎"), 25, 24 - 0.5));
}

// The preview filling the screen as a clerk sees it, saved to $TAVENOR_SCREENSHOT or else beside the test
// program under the default name; whether it was saved.
bool SavePictureOfThePreview(const QString& defaultName) {
    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT");
    if (path.isEmpty()) path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + defaultName;
    fmPreView->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QApplication::processEvents();
    if (!offscreen) {  // a real display paints when the server says so
        QEventLoop painted;
        QTimer::singleShot(500, &painted, &QEventLoop::quit);
        painted.exec();
    }
    const QPixmap picture = offscreen ? fmPreView->grab() : fmPreView->screen()->grabWindow(0);
    const bool saved = picture.save(path);
    EXPECT_TRUE(saved) << path.toStdString();
    return saved;
}

// A plain-paper payslip (scripts/screenshot.sh --preview takes it under Xvfb).
TEST_F(PayslipPreviewTest, PictureOfAPlainPaperPayslip) {
    bool saved = false;
    Preview(3, {1, 2}, [&saved] { saved = SavePictureOfThePreview(QStringLiteral("preview-payslip.png")); });
    EXPECT_TRUE(saved);
}

// The monthly list of the five employees (scripts/screenshot.sh --list takes it under Xvfb).
TEST_F(PayslipPreviewTest, PictureOfTheMonthlyList) {
    ShowDialog(500 + CurrentSel.Period, QStringLiteral("月別給与/賞与一覧"));
    bool saved = false;
    OpenPreview([&saved] {
        EXPECT_EQ(fmPreView->Job.PageCount, 1);
        saved = SavePictureOfThePreview(QStringLiteral("preview-monthly-list.png"));
    });
    EXPECT_TRUE(saved);
}

}  // namespace
