#include "common/scripted_messages.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages(std::initializer_list<int> answers) : answers_(answers) {
    SetMessageHook([this](const MessageRequest& request) {
        texts_ << request.text;
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return (request.buttons & mbCancel) ? mrCancel : mrOk;
        }
        int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedMessages::~ScriptedMessages() {
    SetMessageHook({});
}
