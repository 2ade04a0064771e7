#include "common/scripted_files.h"

#include <gtest/gtest.h>

ScriptedFiles::ScriptedFiles() {
    SetFileDialogHook([this](const FileDialogRequest& request) -> std::optional<QString> {
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.options.Title.toStdString();
            return std::nullopt;
        }
        std::optional<QString> answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedFiles::~ScriptedFiles() {
    SetFileDialogHook({});
}
