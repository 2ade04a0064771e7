#pragma once
// Answers message boxes in tests: each box takes the next scripted answer and its text is recorded.
// A box beyond the script fails the test.

#include "platform/ui/message_dlg.h"

#include <QStringList>

#include <deque>

class ScriptedMessages {
public:
    explicit ScriptedMessages(std::initializer_list<int> answers = {});
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void add(int answer) { answers_.push_back(answer); }
    const QStringList& texts() const { return texts_; }
    const std::vector<MessageRequest>& requests() const { return requests_; }
    // True when every scripted answer was used.
    bool allAnswered() const { return answers_.empty(); }

private:
    std::deque<int> answers_;
    QStringList texts_;
    std::vector<MessageRequest> requests_;
};
