#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tv {

// Base of the errors that end a command and reach the user's error box.
class TallyvaneError : public std::exception
{
public:
    explicit TallyvaneError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tv
