#include "common/scripted_files.h"

#include <gtest/gtest.h>

ScriptedFiles::ScriptedFiles() {
    SetFileDialogHook([this](const FileDialogRequest& request) -> std::optional<QString> {
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.options.Title.toStdString();
            return std::nullopt;
        }
        const bool cancelled = !answers_.front().has_value();
        const QString path = answers_.front().value_or(QString());
        answers_.pop_front();
        if (cancelled) return std::nullopt;
        return path;
    });
}

ScriptedFiles::~ScriptedFiles() {
    SetFileDialogHook({});
}
