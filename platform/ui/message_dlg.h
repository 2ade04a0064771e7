#pragma once
// Modal message boxes with the results of the Windows dialogs, and the seam through which tests answer them.

#include <QString>

#include <functional>

class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Buttons, combined with |.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Shows a message box and returns the button pressed. "\r" in a text breaks the line.
// The caption is the application's title unless one is given.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, const QString& caption = QString());

// What a box asked; handed to the test hook instead of showing a window.
struct MessageRequest {
    QString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    QString caption;
};

// Replaces the window by a function (tests). An empty function restores the real boxes.
using MessageHook = std::function<int(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);
