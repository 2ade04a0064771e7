// The print preview: where the sheet lies on the screen and at what scale, which page it paints after
// paging and zooming, its keys and wheel, and printing from it.

#include "print/ui/fm_pre_view.h"

#include "platform/ui/message_dlg.h"
#include "print/core/preview_layout.h"
#include "print/core/print_engine.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// PreviewGeometry fits the paper into the box and scales the image by the rounded zoom percent;
// with 96 passed as pixels to the inch, the numbers trace. A portrait page fitted to a height of
// 1000 is 1000 × 9917 / 14033 = 706.7, so 707 wide, centred at (1900 − 707) / 2 = 596. Its zoom is
// 1000 / (14033 / 1200 × 96) = 0.891, so 89. The image is 9917 / 1200 × 96 × 0.89 = 706.1 by
// 999.2, so 706 by 999, a pixel short of the paper.
TEST(PreviewGeometry, FittedToHeightOrWidthByScreenAndPage) {
    const TPrinterPage portrait{{9917, 14033}, {0, 0}, {9917, 14033}, 1200};
    const TPrinterPage landscape{{14033, 9917}, {0, 0}, {14033, 9917}, 1200};
    const TPrinterPage withMargin{{14033, 9917}, {200, 100}, {13633, 9717}, 1200};
    struct Case {
        const char* name;
        TPrinterPage page;
        QSize screen;
        int zoomTag;
        QRect paper;
        int zoom;
        QRect image;
    };
    // The box is the same in every case, so whether the height or the width is fitted follows the
    // screen's proportions: landscape fills the height on 1920×1080 and 1280×800 but the width on
    // 1280×1024.
    const QSize box(1900, 1000);
    // Doubling refits the paper rather than doubling its width: portrait at a height of 2000 is
    // 2000 × 9917 / 14033 = 1413 wide, placed at (1900 − 1413) / 2 = 243, while the zoom is
    // exactly twice, 178. With a margin the image starts at the printable offset, 200 / 1200 × 96
    // × 1.26 = 20 across and 10 down, inside the paper.
    const Case cases[] = {
        {"portrait on 16:9", portrait, {1920, 1080}, 1, {596, 0, 707, 1000}, 89, {0, 0, 706, 999}},
        {"portrait doubled", portrait, {1920, 1080}, 2, {243, 0, 1413, 2000}, 178, {0, 0, 1412, 1998}},
        {"landscape on 16:9", landscape, {1920, 1080}, 1, {242, 0, 1415, 1000}, 126, {0, 0, 1415, 1000}},
        {"landscape on 16:10", landscape, {1280, 800}, 1, {242, 0, 1415, 1000}, 126, {0, 0, 1415, 1000}},
        {"landscape on 5:4", landscape, {1280, 1024}, 1, {0, 0, 1900, 1343}, 169, {0, 0, 1897, 1341}},
        {"landscape on 5:4 doubled", landscape, {1280, 1024}, 2, {0, 0, 3800, 2685}, 338, {0, 0, 3795, 2682}},
        {"the printable area inside the paper", withMargin, {1920, 1080}, 1, {242, 0, 1415, 1000}, 126, {20, 10, 1374, 979}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPreviewGeometry geometry = PreviewGeometry(c.page, c.screen, 96, box, c.zoomTag);
        EXPECT_EQ(geometry.Paper, c.paper);
        EXPECT_EQ(geometry.PreviewZoom, c.zoom);
        EXPECT_EQ(geometry.Image, c.image);
    }
}

class PreviewWindowTest : public ::testing::Test {
protected:
    // Three pages; page n shades a square 50 (n - 1) mm to the right.
    void SetUp() override {
        job.PageCount = 3;
        job.DrawPage = [this](int page) {
            drawn.append(page);
            // Each square spans 30 mm from x and 10 to 40 mm down, so page n's square sits 50 mm
            // right of page n − 1's and no two overlap.
            const float x = 10 + 50.0f * (page - 1);
            PrintEngine.ShadeRectMm(x, 10, x + 30, 40);
        };
        preview.Job = job;
        preview.resize(800, 600);
        // Lets the show and the layout finish before any test grabs the first painted page.
        preview.show();
        QApplication::processEvents();
    }

    // The painted page; after it the engine holds the preview's scale.
    QImage Painted() { return preview.pbImage->grab().toImage(); }

    // The shade of page n shows in the painted image.
    bool ShowsPage(const QImage& image, int page) {
        // The centre of page n's square. MapX and MapY use whatever scale the last paint left in
        // PrintEngine, so image should be a Painted() taken at the zoom being checked.
        const float x = 25 + 50.0f * (page - 1);
        return image.pixelColor(PrintEngine.MapX(x), PrintEngine.MapY(25)) == ShadeColor;
    }

    TPreviewJob job;
    TfmPreView preview;
    QList<int> drawn;
};

TEST_F(PreviewWindowTest, PagingRepaintsThePageShown) {
    QImage image = Painted();
    EXPECT_TRUE(ShowsPage(image, 1));
    EXPECT_FALSE(ShowsPage(image, 2));
    EXPECT_FALSE(preview.sbBackPage->isEnabled());
    EXPECT_TRUE(preview.sbNextPage->isEnabled());

    // Two clicks reach the last page; the last DrawPage call must then be for page 3, so paging
    // repaints rather than reusing an earlier image.
    preview.sbNextPageClick();
    preview.sbNextPageClick();
    image = Painted();
    EXPECT_TRUE(ShowsPage(image, 3));
    EXPECT_FALSE(ShowsPage(image, 1));
    EXPECT_TRUE(preview.sbBackPage->isEnabled());
    EXPECT_FALSE(preview.sbNextPage->isEnabled());
    EXPECT_EQ(drawn.last(), 3);

    // Page Up shows the next page, Page Down the previous one, each only while there is one.
    EXPECT_TRUE(preview.FormKeyDown(Qt::Key_PageUp));
    // Page Up is taken even on the last page, yet the page stays 3; of the three Page Downs below,
    // the third finds no earlier page and leaves 1.
    EXPECT_EQ(preview.PreviewPage, 3);
    preview.FormKeyDown(Qt::Key_PageDown);
    preview.FormKeyDown(Qt::Key_PageDown);
    preview.FormKeyDown(Qt::Key_PageDown);
    EXPECT_EQ(preview.PreviewPage, 1);
    EXPECT_TRUE(ShowsPage(Painted(), 1));
}

TEST_F(PreviewWindowTest, DoubleSizeDoublesThePaperAndScrolls) {
    const QSize whole = preview.pnPaper->size();
    const int wholeZoom = PrintEngine.PreviewZoom;
    preview.sbNextPageClick();
    preview.sbWDispClick();
    EXPECT_EQ(preview.ZoomTag(), 2);
    EXPECT_EQ(preview.sbWDisp->text(), QStringLiteral("全体表示"));
    EXPECT_EQ(preview.pnPaper->height(), 2 * whole.height());  // a portrait page is fitted to the height
    // The zoom is recomputed from the doubled paper and rounded, so it may miss twice the
    // whole-page zoom by one.
    EXPECT_NEAR(PrintEngine.PreviewZoom, 2 * wholeZoom, 1);
    const QImage image = Painted();
    EXPECT_TRUE(ShowsPage(image, 2));  // the same page, larger
    EXPECT_EQ(image.size(), preview.pbImage->size());

    QScrollBar* vertical = preview.ScrollBox->verticalScrollBar();
    // The range must reach past the 30 pixels the steps below go to, or the scroll bar would clip
    // them.
    ASSERT_GT(vertical->maximum(), 40);
    preview.FormKeyDown(Qt::Key_Down);
    EXPECT_EQ(vertical->value(), 20);
    // An angle delta of −360 is three notches of 120 downwards, yet the check below expects a
    // single 10-pixel step.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.ScrollBox->viewport(), &wheel);
    EXPECT_EQ(vertical->value(), 30);  // 10 pixels a wheel event, whatever its size
    // Up takes back a 20-pixel step: 30 − 20 = 10.
    preview.FormKeyDown(Qt::Key_Up);
    EXPECT_EQ(vertical->value(), 10);

    preview.sbWDispClick();
    EXPECT_EQ(preview.ZoomTag(), 1);
    EXPECT_EQ(preview.sbWDisp->text(), QStringLiteral("拡大表示"));
    // Back at the whole-page view, the paper takes exactly its first size again.
    EXPECT_EQ(preview.pnPaper->size(), whole);
}

TEST_F(PreviewWindowTest, ShowingStartsAtTheFirstPage) {
    preview.sbNextPageClick();
    // Hiding and showing again resets both the page and the scroll position, even after paging on.
    preview.hide();
    preview.show();
    EXPECT_EQ(preview.PreviewPage, 1);
    EXPECT_EQ(preview.ScrollBox->verticalScrollBar()->value(), 0);
}

TEST_F(PreviewWindowTest, PrintingClosesWithOkOnlyWhenTheJobWasPrinted) {
    // Both outcomes run on the same preview, so each pass shows it again after the previous print
    // hid it.
    for (bool printed : {true, false}) {
        int jobs = 0;
        preview.Job.Print = [&jobs, printed] {
            ++jobs;
            return printed;
        };
        preview.show();
        // Print is called once and the preview hides whatever it returns; only a true return makes
        // the result Accepted.
        preview.sbPrintClick();
        EXPECT_EQ(jobs, 1);
        EXPECT_FALSE(preview.isVisible());
        EXPECT_EQ(preview.result(), printed ? QDialog::Accepted : QDialog::Rejected);
    }
    preview.show();
    // Closing without printing gives Rejected.
    preview.sbCloseClick();
    EXPECT_EQ(preview.result(), QDialog::Rejected);
}

}  // namespace
