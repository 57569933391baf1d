#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tv {

// Records every help request instead of opening the help viewer, for as long as it lives.
//
//   HelpRecorder help;
//   QTest::keyClick(editor, Qt::Key_F1);
//   QCOMPARE(help.calls().size(), 1);
//   QCOMPARE(help.calls().first().context, 100);
class HelpRecorder
{
public:
    struct Call
    {
        QString helpFile;
        int context;
        QPointer<QWidget> owner;
    };

    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder &) = delete;
    HelpRecorder &operator=(const HelpRecorder &) = delete;

    const QList<Call> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QList<Call> m_calls;
};

} // namespace tv
