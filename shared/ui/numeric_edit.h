#pragma once
// Behaviour of the entry fields of the entry forms: the Tag of a numeric field, its check on leaving,
// overwrite typing, clipping of the text to the field's byte limit and the select-all timer.
//
// Byte limits: a field's maxLength() is its limit in code page 932 bytes (a double-byte character counts
// two), as the records count them; Qt's default maxLength (32767) stands for "no limit".

#include "shared/core/entry.h"
#include "shared/core/entry_dates.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

// The Tag of a field, kept in its dynamic property "Tag"; 0 when none is set.
int EditTag(const QObject* field);
void SetEditTag(QObject* field, int tag);

// Checks the field's text by the field's Tag (CheckNumericEntry); a wrong text shows its message in an error
// box and gives an empty text. The field is not changed: the caller sets it to the result and reformats it.
// Raises EConvertError when the integer part is still not a number.
QString ValidateNumericEdit(const QLineEdit* field);

// The text of a checked text, after its message, if any, has been shown in an error box.
QString ShownCheckedText(const TCheckedText& checked);

// A typed date that its check refused (DateRefusal): shows the message in an error box and gives back the
// refused part, month or day, which keeps its text and is to be entered again (EnterSelected); null when the
// date is one.
QLineEdit* ShowDateRefusal(const TDateRefusal& refusal, QLineEdit* month, QLineEdit* day);

// Puts the cursor into the field with its whole text selected, so that what is typed next replaces it.
void EnterSelected(QLineEdit* field);

// Overwrite typing of one typed character, for the key filters of the forms when the InputOverN setting
// is on. The character replaces the characters under the caret (a double-byte character replaces two
// bytes, and a double-byte character that is half overwritten leaves a space for its other half); the
// caret moves after it. Returns true when the character was typed here and the key event is to be dropped;
// false leaves the key to the control: a field other than an edit field or an editable combo box, a caret
// at the end of the text, or an edit field whose selection is at least as long as its byte limit (the
// whole text selected by the select-all timer; any selection in a field without a limit).
bool OverwriteKeyInput(QWidget* control, const QString& key);

// Cut the text to the byte limit without splitting a double-byte character, for the change handlers of
// fields that take double-byte text. When the text fills the limit the caret goes to the end.
void ClipEditToMaxBytes(QLineEdit* field);
void ClipComboToMaxBytes(QComboBox* box);

// The select-all delay of an entry form (one per form, 150 ms, one-shot): start(field) when a field is
// entered and the AutoSelect setting is on; when it fires, the whole text of that field is selected.
// Until the field is typed into or left, a click into it selects its whole text too, instead of putting the
// caret where it landed: whether the field was entered by the mouse or by a key, typing replaces its text. A
// drag keeps the part it selected.
class TSelectAllTimer {
public:
    static constexpr int Interval = 150;

    TSelectAllTimer();
    TSelectAllTimer(const TSelectAllTimer&) = delete;
    TSelectAllTimer& operator=(const TSelectAllTimer&) = delete;

    void start(QLineEdit* target);
    void stop();
    bool isActive() const { return timer_.isActive(); }
    QLineEdit* target() const { return target_; }

private:
    // Watches the entered field for its first click.
    class TFirstClick : public QObject {
    public:
        explicit TFirstClick(TSelectAllTimer& owner) : owner_(owner) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TSelectAllTimer& owner_;
    };

    void selectTarget();
    void stopWatchingClicks();

    QTimer timer_;
    QPointer<QLineEdit> target_;
    TFirstClick firstClick_{*this};
};
