/*
 * Gives the shared notice and about box their year-end size, placement and painting, and clips an
 * entry field's text to its byte limit through the cp932 helper.
 */
#include "yearend/ui/small_forms.h"

#include "platform/core/cp932.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int NoticeWidth = 250;
constexpr int NoticeHeight = 28;

}  // namespace

QString ClipEditText(const QLineEdit* field) {
    return cp932::clipText(field->text(), field->maxLength());
}

TfmYearEndNotice::TfmYearEndNotice(QWidget* parent) : TfmNotice(parent) {
    pnMessage->setGeometry(0, 0, NoticeWidth, NoticeHeight);
}

void TfmYearEndNotice::showEvent(QShowEvent* event) {
    setFixedSize(NoticeWidth, NoticeHeight);
    TfmNotice::showEvent(event);
    // Lets pending events run so the notice is painted before the caller's work continues.
    QCoreApplication::processEvents();
}

void ShowYearEndNotice(QWidget* base, const QString& text) {
    TfmYearEndNotice notice(base);
    notice.BaseForm = base;
    notice.pnMessage->setText(text);
    notice.exec();
}

TfmYearEndVersion::TfmYearEndVersion(QWidget* parent) : TfmVersion(parent) {
    PaintBox1->move(94, 117);
}

void TfmYearEndVersion::showEvent(QShowEvent* event) {
    // Calls QDialog's handler directly, passing over TfmVersion's own, then marks and requests one
    // repaint.
    QDialog::showEvent(event);
    NeedPaint = true;
    PaintBox1->update();
}
