#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>

namespace tv {

// Keeps one child process started and waiting for its request, so that the next job does not
// wait for the process to start and load. A process is started with its limits already set;
// the key names them, and a job takes the waiting process only when its key is the same.
// The process is ended after ten idle minutes, or with this object.
class WarmProcess : public QObject
{
    Q_OBJECT

public:
    using Starter = std::function<QProcess *(QObject *parent)>;

    explicit WarmProcess(QObject *parent = nullptr);
    ~WarmProcess() override;

    bool isWaiting() const;
    void setIdleTimeout(int ms) { m_idle.setInterval(ms); }

protected:
    // Starts a process unless one with this key waits already.
    void prepareProcess(const QString &key, const Starter &start);
    // The waiting process when it still runs and has this key; the caller owns it.
    QProcess *takeProcess(const QString &key);

private:
    void end();

    QProcess *m_waiting = nullptr;
    QString m_key;
    QTimer m_idle;
};

} // namespace tv
