/*
 * Stands in for the message box. The constructor installs answer() as the answerer, and every
 * request is recorded. OK-only boxes are answered Ok at once, and questions take their answers
 * from a first-in, first-out queue. The destructor installs an empty answerer again.
 */
#include "support/ScriptedMessages.h"

#include <QTest>

namespace tv {

ScriptedMessages::ScriptedMessages()
{
    // The lambda holds this, which stays valid because the object cannot be copied and the
    // destructor removes the answerer.
    setMessageAnswerer([this](const MessageRequest &request) { return answer(request); });
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageAnswerer({});
}

void ScriptedMessages::queueAnswer(MessageResult answer)
{
    m_answers.enqueue(answer);
}

void ScriptedMessages::queueAnswers(std::initializer_list<MessageResult> answers)
{
    for (MessageResult answer : answers)
        m_answers.enqueue(answer);
}

int ScriptedMessages::pendingAnswers() const
{
    return int(m_answers.size());
}

int ScriptedMessages::count() const
{
    return int(m_requests.size());
}

MessageRequest ScriptedMessages::last() const
{
    if (m_requests.isEmpty()) {
        QTest::qFail("no message box was shown", __FILE__, __LINE__);
        // qFail only records the failure, so a placeholder Information box with Ok is returned for
        // the caller to go on with.
        return MessageRequest{MessageKind::Information, QString(), QString(), MessageButtons::Ok};
    }
    return m_requests.last();
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_requests)
        result.append(request.text);
    return result;
}

void ScriptedMessages::clear()
{
    m_requests.clear();
    m_answers.clear();
    m_unexpectedQuestions = 0;
}

MessageResult ScriptedMessages::answer(const MessageRequest &request)
{
    // Recorded before answering, so OK boxes and unanswered questions also show in count() and
    // texts().
    m_requests.append(request);
    if (request.buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    if (!m_answers.isEmpty())
        return m_answers.dequeue();

    ++m_unexpectedQuestions;
    const QByteArray message =
        "unexpected question without a scripted answer: " + request.text.toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    // Cancel lets the code under test go on as if the box was closed with Esc; the test function
    // is already marked failed.
    return MessageResult::Cancel;
}

} // namespace tv
