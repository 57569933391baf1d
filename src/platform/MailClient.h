#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace tv {

// One message for the desktop's mail program to compose.
struct MailMessage
{
    QString subject;
    QString attachment; // a full path; the file must stay until the mail program has read it
    QString address;    // empty: the user fills in the recipient
};

// Hands messages to the desktop's mail program with xdg-email (Debian xdg-utils), found on
// the PATH. It does not wait for the mail program, which may run as long as the user
// writes; an xdg-email that ends with an error is reported through failed().
class MailClient : public QObject
{
    Q_OBJECT

public:
    explicit MailClient(QObject *parent = nullptr);
    // Running xdg-email processes are left running: ending them could end the mail program.
    ~MailClient() override;

    // The reason for the user when xdg-email cannot be found, else empty.
    QString unavailableText() const;
    // Starts `xdg-email --utf8 --subject SUBJECT --attach FILE [ADDRESS]`. Empty when it
    // started, else the reason for the user.
    QString compose(const MailMessage &message);

signals:
    // xdg-email ended with an error or crashed: the mail program did not start.
    void failed(const QString &reason);
    // xdg-email ended well: the mail program has the message with the attachment.
    void composed(const QString &attachment);

private:
    void finish(QProcess *process);
};

} // namespace tv
