/*
 * Holds at most one pre-started process under a key: prepareProcess starts it, takeProcess hands
 * it out, and the single-shot idle timer or the destructor kills it.
 */
#include "platform/WarmProcess.h"

namespace tv {

WarmProcess::WarmProcess(QObject *parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(10 * 60 * 1000);
    connect(&m_idle, &QTimer::timeout, this, &WarmProcess::end);
}

WarmProcess::~WarmProcess()
{
    end();
}

void WarmProcess::prepareProcess(const QString &key, const Starter &start)
{
    // A process that died or has another key is replaced; either way the idle countdown restarts.
    if (!isWaiting() || key != m_key) {
        end();
        m_key = key;
        m_waiting = start(this);
    }
    m_idle.start();
}

bool WarmProcess::isWaiting() const
{
    return m_waiting != nullptr && m_waiting->state() != QProcess::NotRunning;
}

QProcess *WarmProcess::takeProcess(const QString &key)
{
    if (!isWaiting() || key != m_key) {
        end();
        return nullptr;
    }
    m_idle.stop();
    QProcess *process = m_waiting;
    m_waiting = nullptr;
    // Detached from this object so that its destruction cannot delete the caller's process.
    process->setParent(nullptr);
    return process;
}

void WarmProcess::end()
{
    m_idle.stop();
    if (m_waiting == nullptr)
        return;
    // Nothing is lost: the process has no request yet.
    m_waiting->kill();
    m_waiting->waitForFinished(-1);
    delete m_waiting;
    m_waiting = nullptr;
}

} // namespace tv
