#include "shared/ui/numeric_edit.h"

#include "platform/core/cp932.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int NoLimit = 32767;        // Qt's maxLength of a field without a limit
constexpr int SelectAllLength = 99;   // characters that the select-all timer selects

// The field's byte limit; 0 when it has none.
int ByteLimit(const QLineEdit* field) {
    return field->maxLength() >= NoLimit ? 0 : field->maxLength();
}

// One printable character, as a key press types it.
bool IsTypedCharacter(const QString& key) {
    if (key.size() == 2) return key.at(0).isHighSurrogate() && key.at(1).isLowSurrogate();
    return key.size() == 1 && key.at(0).unicode() >= 0x20 && key.at(0).unicode() != 0x7F;
}

// Length in UTF-16 units of the character at position i.
qsizetype CharacterSize(const QString& text, qsizetype i) {
    return (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
}

// The text with key typed over the characters from position p on: the bytes of key replace as many bytes
// under the caret; when that ends inside a double-byte character, its other half becomes a space.
QString OverwriteAt(const QString& text, qsizetype p, const QString& key) {
    int needed = cp932::byteLength(key);
    int replaced = 0;
    qsizetype end = p;
    while (end < text.size() && replaced < needed) {
        qsizetype size = CharacterSize(text, end);
        replaced += cp932::byteLength(text.mid(end, size));
        end += size;
    }
    QString filler(replaced > needed ? replaced - needed : 0, QLatin1Char(' '));
    return text.left(p) + key + filler + text.mid(end);
}

void ClipToMaxBytes(QLineEdit* field) {
    int limit = field->maxLength();
    QString text = field->text();
    if (cp932::byteLength(text) < limit) return;
    QString clipped = cp932::clipText(text, limit);
    if (clipped != text) field->setText(clipped);
    field->setCursorPosition(static_cast<int>(clipped.size()));
}

}  // namespace

int EditTag(const QObject* field) {
    return field->property("Tag").toInt();
}

void SetEditTag(QObject* field, int tag) {
    field->setProperty("Tag", tag);
}

QString ValidateNumericEdit(const QLineEdit* field) {
    return ShownCheckedText(CheckNumericEntry(field->text(), EditTag(field)));
}

QString ShownCheckedText(const TCheckedText& checked) {
    if (!checked.Message.isEmpty()) MessageDlg(checked.Message, mtError, mbOK);
    return checked.Text;
}

QLineEdit* ShowDateRefusal(const TDateRefusal& refusal, QLineEdit* month, QLineEdit* day) {
    if (refusal.Part == TDatePart::None) return nullptr;
    MessageDlg(refusal.Message, mtError, mbOK);
    return refusal.Part == TDatePart::Month ? month : day;
}

void EnterSelected(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

bool OverwriteKeyInput(QWidget* control, const QString& key) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    bool isEditField = edit != nullptr;
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable()) edit = box->lineEdit();
    if (edit == nullptr || edit->isReadOnly() || !IsTypedCharacter(key)) return false;
    if (isEditField && cp932::byteLength(edit->selectedText()) >= ByteLimit(edit)) return false;

    QString text = edit->text();
    qsizetype p = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (p >= text.size()) return false;
    edit->setText(OverwriteAt(text, p, key));
    edit->setCursorPosition(static_cast<int>(p + key.size()));
    return true;
}

void ClipEditToMaxBytes(QLineEdit* field) {
    ClipToMaxBytes(field);
}

void ClipComboToMaxBytes(QComboBox* box) {
    if (box->lineEdit() != nullptr) ClipToMaxBytes(box->lineEdit());
}

TSelectAllTimer::TSelectAllTimer() {
    timer_.setSingleShot(true);
    timer_.setInterval(Interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { selectTarget(); });
}

void TSelectAllTimer::start(QLineEdit* target) {
    stopWatchingClicks();
    target_ = target;
    if (target != nullptr) target->installEventFilter(&firstClick_);
    timer_.start();
}

void TSelectAllTimer::stop() {
    timer_.stop();
    stopWatchingClicks();
}

void TSelectAllTimer::selectTarget() {
    if (target_.isNull()) return;
    target_->setSelection(0, std::min(SelectAllLength, static_cast<int>(target_->text().size())));
}

void TSelectAllTimer::stopWatchingClicks() {
    if (!target_.isNull()) target_->removeEventFilter(&firstClick_);
}

bool TSelectAllTimer::TFirstClick::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        owner_.timer_.stop();
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || !field->hasSelectedText()) return false;  // the release decides, after a drag
        // Already selected whole (entered by a key): the caret stays out of the way, typing replaces the text.
        owner_.stopWatchingClicks();
        owner_.selectTarget();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        owner_.stopWatchingClicks();
        // A plain click selects the whole text, so that typing replaces it; a drag keeps what it selected.
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && !field->hasSelectedText()) owner_.selectTarget();
        return false;
    case QEvent::KeyPress:
    case QEvent::FocusOut:
        owner_.stopWatchingClicks();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
