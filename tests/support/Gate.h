#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// A named pipe a stand-in process waits at until the test opens it, so that a test holds a
// job in the middle of its work for as long as it needs, without a fixed time.
//
//   Gate gate(folder.path("gate"));
//   script = "..." + gate.waitCommand() + "...";   // the stand-in blocks here
//   ... look at the waiting state ...
//   gate.open();                                  // the stand-in goes on
class Gate
{
public:
    explicit Gate(QString path);

    bool isValid() const { return m_valid; }
    // A shell line that blocks until the gate is opened.
    QByteArray waitCommand() const;
    // Lets the waiting stand-in go on; fails the running test when none comes to the gate.
    void open();

private:
    QString m_path;
    bool m_valid = false;
};

} // namespace tv
