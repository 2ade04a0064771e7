#pragma once
// Open and save file dialogs and the box that asks for a name, with the seam through which tests answer them.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What a file dialog shows.
struct TFileDialogOptions {
    QString Title;                // empty: the toolkit's own caption
    QString Filter;               // pairs of description and patterns: "CSVﾌｧｲﾙ(*.csv)|*.csv|全て|*.csv;*.txt"
    int FilterIndex = 1;          // the pair shown first, counted from 1
    QString DefaultExt;           // without the dot; added to a chosen name that has no extension
    QString InitialDir;           // empty: the toolkit's choice
    QString FileName;             // the name offered at first
    bool OverwritePrompt = true;  // save dialogs: ask before replacing an existing file
};

// Shows an open dialog; true and the chosen file in fileName, false when cancelled.
bool GetOpenFileName(const TFileDialogOptions& options, QString& fileName, QWidget* parent = nullptr);

// Shows a save dialog; true and the chosen file in fileName, false when cancelled.
bool GetSaveFileName(const TFileDialogOptions& options, QString& fileName, QWidget* parent = nullptr);

// Asks for one line of text (a name); value holds the default on entry and the answer on return. Without a
// prompt the box shows its caption as the prompt. False, with value unchanged, when cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent = nullptr);

// What a dialog asked; handed to the test hook instead of showing a window.
enum class FileDialogKind { Open, Save, Input };

struct FileDialogRequest {
    FileDialogKind kind;
    TFileDialogOptions options;  // for Input: Title is the caption, FileName the default text
    QString prompt;              // Input only
};

// Replaces the windows by a function (tests): a path or text answers, no value cancels.
// The default extension is added to an answer as it is to the real dialog's. An empty function restores
// the real dialogs.
using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);
