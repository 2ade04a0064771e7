#include "print/ui/fm_pre_view.h"

#include "platform/ui/message_dlg.h"
#include "print/core/preview_layout.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TfmPreView* fmPreView = nullptr;

namespace {

const QColor PaperColor{244, 244, 244};  // the sheet of paper around the printable area
constexpr int ArrowScroll = 20;
constexpr int WheelScroll = 10;

QPushButton* ToolButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);  // the keys belong to the window
    return button;
}

}  // namespace

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    QPainter canvas(this);
    OnPaint(canvas);
}

TfmPreView::TfmPreView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmPreView"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    sbPrint = ToolButton(Panel1, "sbPrint", QStringLiteral("印刷実行"));
    sbWDisp = ToolButton(Panel1, "sbWDisp", QStringLiteral("拡大表示"));
    sbWDisp->setProperty("Tag", 1);
    sbBackPage = ToolButton(Panel1, "sbBackPage", QStringLiteral("前ページ"));
    sbNextPage = ToolButton(Panel1, "sbNextPage", QStringLiteral("次ページ"));
    sbClose = ToolButton(Panel1, "sbClose", QStringLiteral("閉じる"));
    auto* bar = new QHBoxLayout(Panel1);
    for (QPushButton* button : {sbPrint, sbWDisp, sbBackPage, sbNextPage, sbClose}) bar->addWidget(button);
    bar->addStretch();
    connect(sbPrint, &QPushButton::clicked, this, &TfmPreView::sbPrintClick);
    connect(sbWDisp, &QPushButton::clicked, this, &TfmPreView::sbWDispClick);
    connect(sbBackPage, &QPushButton::clicked, this, &TfmPreView::sbBackPageClick);
    connect(sbNextPage, &QPushButton::clicked, this, &TfmPreView::sbNextPageClick);
    connect(sbClose, &QPushButton::clicked, this, &TfmPreView::sbCloseClick);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setWidgetResizable(false);
    // The scroll box places the paper: centred across while narrower than the box, at the top.
    ScrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox->viewport()->installEventFilter(this);
    ScrollBox->setFocusPolicy(Qt::NoFocus);  // the arrow keys scroll by the window's own steps
    setFocusPolicy(Qt::StrongFocus);

    pnPaper = new QFrame;
    pnPaper->setObjectName(QStringLiteral("pnPaper"));
    pnPaper->setAutoFillBackground(true);
    QPalette paper = pnPaper->palette();
    paper.setColor(QPalette::Window, PaperColor);
    pnPaper->setPalette(paper);
    pbImage = new TPaintBox(pnPaper);
    pbImage->setObjectName(QStringLiteral("pbImage"));
    pbImage->OnPaint = [this](QPainter& canvas) { pbImagePaint(canvas); };
    ScrollBox->setWidget(pnPaper);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox, 1);
}

int TfmPreView::ShowModal(const TPreviewJob& job) {
    Job = job;
    const Qt::WindowFlags flags = windowFlags();
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowState(Qt::WindowMaximized);
    const int result = exec() == QDialog::Accepted ? mrOk : mrCancel;
    setWindowFlags(flags);
    return result;
}

int TfmPreView::ZoomTag() const {
    return sbWDisp->property("Tag").toInt();
}

void TfmPreView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfmPreView::FormShow() {
    PreviewPage = 1;
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    UpdatePageButtons();
    Panel1->setVisible(!Job.ToolBarShown || *Job.ToolBarShown);
    FormResize();
    activateWindow();
    setFocus();
}

void TfmPreView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// The window stays maximised: a request to restore it is refused.
void TfmPreView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible()) return;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) setWindowState(Qt::WindowMaximized);
}

void TfmPreView::FormResize() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const TPreviewGeometry geometry = PreviewGeometry(PrinterPageOf(Printer().Device()), shown->size(),
                                                      logicalDpiX(), ScrollBox->viewport()->size(), ZoomTag());
    pnPaper->resize(geometry.Paper.size());
    PrintEngine.PreviewZoom = geometry.PreviewZoom;
    pbImage->setGeometry(geometry.Image);
    pbImage->update();
}

void TfmPreView::pbImagePaint(QPainter& canvas) {
    PrintEngine.SetupScreenTarget(DeviceCapsOf(Printer().Device()), pbImage->logicalDpiY(), Job.ThinPen, Job.ThickPen,
                                  &canvas, TPrintTarget::Preview);
    canvas.fillRect(pbImage->rect(), Qt::white);
    if (Job.DrawPage && PreviewPage >= 1 && PreviewPage <= Job.PageCount) Job.DrawPage(PreviewPage);
    PrintEngine.PrnCanvas = nullptr;
}

void TfmPreView::UpdatePageButtons() {
    sbBackPage->setEnabled(PreviewPage > 1);
    sbNextPage->setEnabled(PreviewPage < Job.PageCount);
}

void TfmPreView::sbBackPageClick() {
    --PreviewPage;
    UpdatePageButtons();
    pbImage->update();
}

void TfmPreView::sbNextPageClick() {
    ++PreviewPage;
    UpdatePageButtons();
    pbImage->update();
}

void TfmPreView::sbWDispClick() {
    const bool whole = ZoomTag() == 1;
    sbWDisp->setProperty("Tag", whole ? 2 : 1);
    sbWDisp->setText(whole ? QStringLiteral("全体表示") : QStringLiteral("拡大表示"));
    FormResize();
}

void TfmPreView::sbPrintClick() {
    hide();
    QCoreApplication::processEvents();
    const bool printed = Job.Print && Job.Print();
    // After a failed job the preview does not stay hidden and modal: it closes as if cancelled.
    done(printed ? QDialog::Accepted : QDialog::Rejected);
}

void TfmPreView::sbCloseClick() {
    done(QDialog::Rejected);
}

bool TfmPreView::FormKeyDown(int key) {
    if (Job.FunctionKeys) {
        switch (key) {
        case Qt::Key_F12: key = Qt::Key_PageUp; break;
        case Qt::Key_F11: key = Qt::Key_PageDown; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: sbWDispClick(); return true;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_PageUp:
        if (sbNextPage->isEnabled()) sbNextPageClick();
        return true;
    case Qt::Key_PageDown:
        if (sbBackPage->isEnabled()) sbBackPageClick();
        return true;
    case Qt::Key_Left: ScrollBy(-ArrowScroll, 0); return true;
    case Qt::Key_Right: ScrollBy(ArrowScroll, 0); return true;
    case Qt::Key_Up: ScrollBy(0, -ArrowScroll); return true;
    case Qt::Key_Down: ScrollBy(0, ArrowScroll); return true;
    default: return false;
    }
}

void TfmPreView::FormMouseWheel(int delta) {
    ScrollBy(0, delta > 0 ? -WheelScroll : WheelScroll);
}

void TfmPreView::ScrollBy(int dx, int dy) {
    QScrollBar* horizontal = ScrollBox->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox->verticalScrollBar();
    horizontal->setValue(horizontal->value() + dx);
    vertical->setValue(vertical->value() + dy);
}

void TfmPreView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        sbCloseClick();
        return;
    }
    if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

bool TfmPreView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
