#include "shared/ui/checked_entry.h"

#include "shared/core/entry.h"
#include "shared/ui/numeric_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

namespace {

// The characters of text that the field takes, in their half-width forms; refused tells whether any was
// left out.
QString TakenText(const QString& text, const TCharacterCheck& accepted, bool& refused) {
    QString taken;
    refused = false;
    for (QChar c : text) {
        const QChar halfWidth = HalfWidthChar(c);
        if (accepted(halfWidth)) {
            taken += halfWidth;
        } else {
            refused = true;
        }
    }
    return taken;
}

void PasteChecked(QLineEdit* field, QClipboard::Mode mode, const TCharacterCheck& accepted) {
    InsertCheckedText(field, QGuiApplication::clipboard()->text(mode), accepted);
}

// Keys that keep their work in every field, whatever character they carry.
bool IsEditingKey(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool IsControlCharacter(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool KeyPress(QLineEdit* field, QKeyEvent* key, const TCharacterCheck& accepted, bool overwrite) {
    if (key->matches(QKeySequence::Paste)) {
        PasteChecked(field, QClipboard::Clipboard, accepted);
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        field->selectAll();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || IsEditingKey(key->key())) return false;
    if (text.size() > 1) {  // several characters at once: as pasted
        InsertCheckedText(field, text, accepted);
        return true;
    }
    const QChar typed = text.at(0);
    const QChar halfWidth = HalfWidthChar(typed);
    if (IsControlCharacter(typed) || !accepted(halfWidth)) {
        QApplication::beep();
        return true;
    }
    if (overwrite && OverwriteKeyInput(field, QString(halfWidth))) return true;
    if (halfWidth == typed) return false;  // the field types it itself
    field->insert(QString(halfWidth));
    return true;
}

// The input method's text through the check: what is left of it goes on to the field as the same event.
bool InputMethod(QLineEdit* field, QInputMethodEvent* input, const TCharacterCheck& accepted) {
    const QString committed = input->commitString();
    if (committed.isEmpty()) return false;
    bool refused = false;
    const QString taken = TakenText(committed, accepted, refused);
    if (refused) QApplication::beep();
    if (taken == committed) return false;
    QInputMethodEvent checked(input->preeditString(), input->attributes());
    checked.setCommitString(taken, input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(field, &checked);  // passes the check now: every character is taken
    return true;
}

// The field's own menu, whose paste goes through the check.
void ContextMenu(QLineEdit* field, QContextMenuEvent* event, const TCharacterCheck& accepted) {
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    const QString paste = QLineEdit::tr("&Paste");  // the menu's own words for it, in the language shown
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != paste) continue;
        QObject::disconnect(action, &QAction::triggered, field, nullptr);
        QObject::connect(action, &QAction::triggered, field,
                         [field, accepted] { PasteChecked(field, QClipboard::Clipboard, accepted); });
    }
    menu->exec(event->globalPos());
}

void Drop(QLineEdit* field, QDropEvent* drop, const TCharacterCheck& accepted) {
    field->setCursorPosition(field->cursorPositionAt(drop->position().toPoint()));
    InsertCheckedText(field, drop->mimeData()->text(), accepted);
    drop->setDropAction(Qt::CopyAction);  // the dragged text stays where it came from
    drop->accept();
}

}  // namespace

bool FilterCheckedEntry(QLineEdit* field, QEvent* event, const TCharacterCheck& accepted, bool overwrite) {
    if (field->isReadOnly()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(field, static_cast<QKeyEvent*>(event), accepted, overwrite);
    case QEvent::InputMethod:
        return InputMethod(field, static_cast<QInputMethodEvent*>(event), accepted);
    case QEvent::ContextMenu:
        ContextMenu(field, static_cast<QContextMenuEvent*>(event), accepted);
        return true;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selected text of the screen.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
        PasteChecked(field, QClipboard::Selection, accepted);
        return true;
    case QEvent::Drop:
        Drop(field, static_cast<QDropEvent*>(event), accepted);
        return true;
    default:
        return false;
    }
}

void InsertCheckedText(QLineEdit* field, const QString& text, const TCharacterCheck& accepted) {
    bool refused = false;
    const QString taken = TakenText(text, accepted, refused);
    if (refused) QApplication::beep();
    if (!taken.isEmpty()) field->insert(taken);
}

bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool ClearOnCtrlDelete(QLineEdit* field, const QKeyEvent* key) {
    if (key->key() != Qt::Key_Delete || !(key->modifiers() & Qt::ControlModifier)) return false;
    field->clear();
    return true;
}

bool FilterEntryFieldKey(QLineEdit* field, QKeyEvent* key, const std::function<void()>& nextField,
                         const TCharacterCheck& accepted, bool overwrite) {
    if (IsEnterKey(key)) {
        nextField();
        return true;
    }
    if (ClearOnCtrlDelete(field, key)) return true;
    return FilterCheckedEntry(field, key, accepted, overwrite);
}
