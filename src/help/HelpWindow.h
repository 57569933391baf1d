#pragma once

#include "help/HelpFile.h"

#include <QTextBrowser>

namespace tv {

// A window that shows the topics of one help file. Topics, style sheets and images all come
// from the file itself (URLs of the scheme "chm", e.g. "chm:/main.html"); links between
// topics are followed inside the window, and nothing outside the file is ever loaded.
class HelpWindow : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Opens the help file; false when it cannot be read as one.
    bool openFile(const QString &path);
    QString filePath() const { return m_path; }

    // Shows the topic of a context number (the default topic for an unknown one); false,
    // leaving the window as it was, when the file has neither.
    bool showContext(quint32 context);

    // The URL under which the window shows an object of the file.
    static QUrl topicUrl(const QString &objectPath);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void followLink(const QUrl &link);
    // The object of the file that a URL names, relative ones taken from the current topic;
    // empty for a URL outside the file.
    QString objectPathOf(const QUrl &url) const;

    HelpFile m_help;
    QString m_path;
};

} // namespace tv
