#pragma once
// What reaches an entry field that takes only some characters (amounts, counts, hours, dates, numbers): a typed
// character, a paste (by key, by the field's menu or by the middle button), dropped text and the text of the
// input method all pass the field's character check, the same for all of them. A full-width digit or sign, as
// a Japanese input method types it, counts as its half-width form. A refused character beeps and is dropped.
// BackSpace, Tab, Enter, Esc and the keys that type nothing (arrows, Delete, Home, ...) keep their work, and
// Ctrl+A selects the whole text; every other control key (Ctrl+Z, ...) is refused like a character.

#include <functional>

class QChar;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QString;

// True when a field takes the (half-width) character.
using TCharacterCheck = std::function<bool(QChar)>;

// For the event filter of a window on field: true when the event is to be dropped, because the check refused
// it or the accepted characters have been put into the field here. With overwrite (the InputOverN setting) an
// accepted typed character goes over the text under the caret (OverwriteKeyInput). A read-only field is left
// alone.
bool FilterCheckedEntry(QLineEdit* field, QEvent* event, const TCharacterCheck& accepted, bool overwrite = false);

// Puts the characters of text that the field takes, in their half-width forms, in place of the selection or at
// the caret; beeps once when it left any out.
void InsertCheckedText(QLineEdit* field, const QString& text, const TCharacterCheck& accepted);

// Enter or the keypad's Enter.
bool IsEnterKey(const QKeyEvent* key);

// Ctrl+Delete empties the field: true when the key was that one and the field has been cleared.
bool ClearOnCtrlDelete(QLineEdit* field, const QKeyEvent* key);

// The key filter of an entry field that takes only some characters: Enter moves on to the next field
// (nextField), Ctrl+Delete clears the field, and any other key passes FilterCheckedEntry. True when the key
// is dropped.
bool FilterEntryFieldKey(QLineEdit* field, QKeyEvent* key, const std::function<void()>& nextField,
                         const TCharacterCheck& accepted, bool overwrite);
