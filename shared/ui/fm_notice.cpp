/*
 * Shows a short message in a small borderless, always-on-top dialog that takes neither focus nor
 * input, centred over a base window, and closes it after a fixed delay. ShowNotice builds the
 * dialog on the stack, sets BaseForm and the caption, then runs it modally. The show event centres
 * it and starts the one-shot timer, whose timeout closes the dialog and so ends exec.
 */
#include "shared/ui/fm_notice.h"

#include <QLabel>
#include <QTimer>

namespace {

// One and a half seconds from the show to the automatic close.
constexpr int CloseAfterMs = 1500;

// The base window's outer rectangle on the screen.
QRect ScreenRect(const QWidget* base) {
    // A top-level window's frame includes its title bar and borders; a child widget has none, so
    // its top-left corner is mapped to screen coordinates and paired with its own size.
    if (base->isWindow()) return base->frameGeometry();
    return QRect(base->mapToGlobal(QPoint(0, 0)), base->size());
}

}  // namespace

TfmNotice::TfmNotice(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("fmNotice"));
    setFixedSize(256, 28);

    pnMessage = new QLabel(this);
    pnMessage->setObjectName(QStringLiteral("pnMessage"));
    pnMessage->setGeometry(0, 0, 256, 28);
    pnMessage->setAlignment(Qt::AlignCenter);
    pnMessage->setAutoFillBackground(true);
    QPalette palette = pnMessage->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::yellow);
    pnMessage->setPalette(palette);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(15);
    pnMessage->setFont(font);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmNotice::Timer1Timer);
}

void TfmNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfmNotice::FormShow() {
    if (BaseForm) {
        const QRect base = ScreenRect(BaseForm);
        // Centres by half the size difference: an 800x600 base at (100, 50) puts the 256x28 notice
        // at (372, 336). Without BaseForm the dialog keeps the position Qt gives it.
        move(base.left() + (base.width() - width()) / 2, base.top() + (base.height() - height()) / 2);
    }
    Timer1->start(CloseAfterMs);
}

void TfmNotice::Timer1Timer() {
    Timer1->stop();
    close();
}

void ShowNotice(QWidget* base, const QString& text) {
    TfmNotice notice(base);
    notice.BaseForm = base;
    notice.pnMessage->setText(text);
    // Blocks until the timer closes the dialog, which is destroyed on return.
    notice.exec();
}
