#pragma once

#include "platform/MessageDialog.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <initializer_list>

namespace tv {

// Answers every message box while it lives, and records what was asked.
//
//   ScriptedMessages messages;                 // installs the answerer
//   messages.queueAnswers({MessageResult::Yes}); // for the next question (Yes/No box)
//   ... run the command ...
//   QCOMPARE(messages.count(), 1);
//   QCOMPARE(messages.last().text, "...");
//   QVERIFY(!messages.unexpectedQuestion());
//
// OK boxes are always answered Ok and take nothing from the queue. Yes/No boxes take the
// next queued answer (Yes, No or Cancel for a box closed with Esc). A question with an empty
// queue is a fault of the test: it is answered Cancel, counted by unexpectedQuestion() and
// fails the running test function. The destructor restores the real box.
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    void queueAnswer(MessageResult answer);
    void queueAnswers(std::initializer_list<MessageResult> answers);
    // Queued answers that no question has taken yet.
    int pendingAnswers() const;

    // Every box shown, oldest first.
    const QList<MessageRequest> &requests() const { return m_requests; }
    int count() const;
    // The latest box; fails the running test when none was shown.
    MessageRequest last() const;
    QStringList texts() const;
    // True when a question came with no answer queued.
    bool unexpectedQuestion() const { return m_unexpectedQuestions > 0; }

    // Forgets the recorded boxes and the queued answers.
    void clear();

private:
    MessageResult answer(const MessageRequest &request);

    QList<MessageRequest> m_requests;
    QQueue<MessageResult> m_answers;
    int m_unexpectedQuestions = 0;
};

} // namespace tv
