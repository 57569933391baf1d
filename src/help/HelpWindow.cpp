/*
 * Shows a help file's topics in a QTextBrowser that fetches every page, style sheet and picture
 * from the open HelpFile instead of the disk. Topics are addressed by "chm:" URLs built from
 * object paths. loadResource and followLink turn URLs back into object paths, resolving relative
 * links against the current page. Links are followed by hand, so only objects present in the file
 * are opened.
 */
#include "help/HelpWindow.h"

#include <QTextDocument>

namespace tv {

namespace {

const QString Scheme = QStringLiteral("chm");

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlags(Qt::Window);
    setObjectName(QStringLiteral("HelpWindow"));
    // Help never keeps the program running once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // With openLinks off, a click only emits anchorClicked, so followLink decides what opens; a
    // link with another scheme opens nothing.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    resize(720, 560);
}

bool HelpWindow::openFile(const QString &path)
{
    if (!m_help.open(path))
        return false;
    m_path = path;
    const QString title = m_help.title();
    setWindowTitle(title.isEmpty() ? tr("Help") : title);
    return true;
}

bool HelpWindow::showContext(quint32 context)
{
    const QString topic = m_help.topicForContext(context);
    if (topic.isEmpty())
        return false;
    // The page and everything it refers to are then fetched through loadResource.
    setSource(topicUrl(topic), QTextDocument::HtmlResource);
    return true;
}

QUrl HelpWindow::topicUrl(const QString &objectPath)
{
    QString path = objectPath;
    QString fragment;
    if (const qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
        // The fragment is stored without its '#', which QUrl adds itself: "/a.html#top" gives path
        // "/a.html" and fragment "top".
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    QUrl url;
    url.setScheme(Scheme);
    url.setPath(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

QString HelpWindow::objectPathOf(const QUrl &url) const
{
    QUrl absolute = url;
    if (absolute.isRelative()) {
        // Relative links resolve against the topic shown; before any chm page is shown, the
        // document's base URL is used.
        const QUrl base = source().scheme() == Scheme ? source() : document()->baseUrl();
        absolute = base.resolved(url);
    }
    // Objects only: a folder of the file is no topic, style sheet or picture.
    if (absolute.scheme() != Scheme || absolute.path().endsWith(QLatin1Char('/')))
        return {};
    return absolute.path();
}

QVariant HelpWindow::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    const QString path = objectPathOf(name);
    // An empty QVariant tells QTextBrowser the resource is missing.
    if (path.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = m_help.read(path);
    if (!bytes)
        return {};
    return *bytes;
}

void HelpWindow::followLink(const QUrl &link)
{
    const QString path = objectPathOf(link);
    if (path.isEmpty())
        return;
    // A link within the current topic keeps the path and only scrolls to the anchor.
    QUrl target = topicUrl(path);
    if (link.hasFragment())
        target.setFragment(link.fragment());
    // A link to an object that is not in the file leaves the current topic shown.
    if (!m_help.contains(path))
        return;
    setSource(target, QTextDocument::HtmlResource);
}

} // namespace tv
