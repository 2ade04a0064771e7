#pragma once
// Answers file dialogs and name boxes in tests: each dialog takes the next scripted answer (a path, a text
// or a cancel) and what it asked is recorded. A dialog beyond the script fails the test.

#include "platform/ui/file_dialogs.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

class ScriptedFiles {
public:
    ScriptedFiles();
    ~ScriptedFiles();
    ScriptedFiles(const ScriptedFiles&) = delete;
    ScriptedFiles& operator=(const ScriptedFiles&) = delete;

    // The next dialog answers with this path or text.
    void answer(const QString& pathOrText) { answers_.push_back(pathOrText); }
    // The next dialog is cancelled.
    void cancel() { answers_.push_back(std::nullopt); }

    const std::vector<FileDialogRequest>& requests() const { return requests_; }
    // True when every scripted answer was used.
    bool allAnswered() const { return answers_.empty(); }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<FileDialogRequest> requests_;
};
