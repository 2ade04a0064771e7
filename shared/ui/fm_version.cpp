/*
 * Builds the about box: a fixed-size dialog whose background is a generated gradient picture with
 * a title, and a small paint box on top that draws "Version " and the short version text. Each
 * show centres the dialog on its screen, sets NeedPaint and asks the paint box to repaint. The
 * paint box forwards its paint events to PaintBox1Paint, which draws only while NeedPaint is set
 * and then clears it. The font size is found by shrinking from 14 points until a sample text fits
 * the box's width.
 */
#include "shared/ui/fm_version.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr int PictureWidth = 309;
constexpr int PictureHeight = 219;

const QString PaintFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// Hands the paint events of the version box to the window.
class TPaintBox : public QWidget {
public:
    // The form is not owned; at its one use the form is also the parent, so the pointer stays
    // valid for the box's life.
    TPaintBox(TfmVersion* form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_->PaintBox1Paint(painter);
    }

private:
    TfmVersion* form_;
};

// The picture of the box: the product title on a dark ground that the white version text stands out on.
QPixmap AboutPicture() {
    QPixmap picture(PictureWidth, PictureHeight);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, PictureHeight);
    ground.setColorAt(0, QColor(0x1f, 0x3a, 0x6e));
    ground.setColorAt(1, QColor(0x0b, 0x16, 0x30));
    painter.fillRect(picture.rect(), ground);
    QFont title(PaintFontFamily);
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0xf2, 0xc9, 0x4c));
    painter.drawText(QRect(0, 24, PictureWidth, 56), Qt::AlignCenter, QStringLiteral("Pelmora"));
    return picture;
}

}  // namespace

QString VersionText(const QString& fileVersion) {
    if (fileVersion.isEmpty()) return QString();
    return fileVersion.mid(0, 1) + QLatin1Char('.') + fileVersion.mid(2, 1) + fileVersion.mid(4, 1);
}

QString VersionText() {
    return VersionText(QStringLiteral(TAVENOR_VERSION));
}

TfmVersion::TfmVersion(QWidget* parent) : QDialog(parent), VersionText(::VersionText()) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    setObjectName(QStringLiteral("fmVersion"));
    setFixedSize(PictureWidth, PictureHeight);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, PictureWidth, PictureHeight);
    picture->setPixmap(AboutPicture());

    PaintBox1 = new TPaintBox(this, this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Lies over the picture below the title; the text is drawn from this box's top-left corner.
    PaintBox1->setGeometry(94, 92, 130, 25);
}

void TfmVersion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfmVersion::FormShow() {
    if (const QScreen* desktop = screen()) {
        const QRect area = desktop->geometry();
        // Centres the whole frame, title bar included, on the screen's full geometry rather than
        // its available area.
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    NeedPaint = true;
    PaintBox1->update();
}

int TfmVersion::FittedFontSize(const QFont& font, int boxWidth) {
    auto sampleWidth = [&font](int size) {
        QFont sized(font);
        sized.setPointSize(size);
        return QFontMetrics(sized).horizontalAdvance(QStringLiteral("Version 0.00"));
    };
    int size = 14;
    // Each step lowers the size by one point. The floor of 1 and the 100-step cap end the loop
    // even when no size fits, so a box narrower than the sample at size 2 gets size 1.
    for (int step = 0; step < 100 && size > 1 && sampleWidth(size) > boxWidth; ++step) --size;
    return size;
}

void TfmVersion::PaintBox1Paint(QPainter& painter) {
    if (!NeedPaint) return;
    NeedPaint = false;
    QFont font(PaintFontFamily);
    font.setBold(true);
    font.setPointSize(FittedFontSize(font, PaintBox1->width()));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The baseline sits one ascent below the box's top, so the top of the text meets the top edge
    // of the box.
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), QStringLiteral("Version ") + VersionText);
}
