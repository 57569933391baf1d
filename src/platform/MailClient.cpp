#include "platform/MailClient.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QVariant>

namespace tv {
namespace {

constexpr char program[] = "xdg-email";
constexpr char tailProperty[] = "standardErrorTail";
constexpr char attachmentProperty[] = "attachment";

QString failureText(const QString &reason)
{
    return QStringLiteral("The mail program could not be started:\n%1").arg(reason);
}

// What xdg-email said last, which names the reason ("no method available ...").
QString lastLine(const QByteArray &output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.constLast()).trimmed();
}

// The processes still running when their client went; never destroyed, as that would kill
// them, and reachable to the end, as they are meant to outlive everything: the list itself is
// never destroyed either, or its entries would be lost before the program's very end.
QList<QProcess *> &leftRunning()
{
    static auto *processes = new QList<QProcess *>;
    return *processes;
}

} // namespace

MailClient::MailClient(QObject *parent) : QObject(parent) {}

MailClient::~MailClient()
{
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() == QProcess::NotRunning)
            continue;
        process->setParent(nullptr);
        leftRunning().append(process);
    }
}

QString MailClient::unavailableText() const
{
    if (!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
        return QString();
    return QStringLiteral("Send by E-mail needs xdg-email (Debian package xdg-utils), which is "
                          "not installed.");
}

QString MailClient::compose(const MailMessage &message)
{
    const QString unavailable = unavailableText();
    if (!unavailable.isEmpty())
        return unavailable;
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
                          QStringLiteral("--attach"), message.attachment};
    // xdg-email would read an address starting with "-" as an option.
    if (!message.address.isEmpty() && !message.address.startsWith(u'-'))
        arguments.append(message.address);

    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Read as it comes, or a chatty mail program that inherits the pipe would block on it;
    // only the end is kept, for the reason of a failure.
    connect(process, &QProcess::readyReadStandardError, process, [process] {
        QByteArray tail = process->property(tailProperty).toByteArray();
        tail += process->readAllStandardError();
        process->setProperty(tailProperty, tail.right(4096));
    });
    process->setProperty(attachmentProperty, message.attachment);
    connect(process, &QProcess::finished, this, [this, process] { finish(process); });
    process->start(QLatin1String(program), arguments);
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        process->disconnect(this);
        delete process;
        return failureText(reason);
    }
    return QString();
}

void MailClient::finish(QProcess *process)
{
    process->deleteLater();
    if (process->exitStatus() == QProcess::CrashExit) {
        emit failed(failureText(QStringLiteral("xdg-email stopped unexpectedly.")));
        return;
    }
    if (process->exitCode() == 0) {
        emit composed(process->property(attachmentProperty).toString());
        return;
    }
    QString reason =
        lastLine(process->property(tailProperty).toByteArray() + process->readAllStandardError());
    if (reason.isEmpty())
        reason = QStringLiteral("xdg-email ended with exit code %1.").arg(process->exitCode());
    emit failed(failureText(reason));
}

} // namespace tv
