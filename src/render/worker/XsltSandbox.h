#pragma once

#include "render/worker/LibXml.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstring>

namespace tv {

// The libraries' messages, kept in a fixed buffer: collecting them never allocates, so a
// style sheet that floods messages cannot grow memory, and nothing can throw here.
class MessageBuffer
{
public:
    void clear() { m_size = 0; }
    void append(const char *text, std::size_t length)
    {
        const std::size_t room = sizeof m_text - m_size;
        if (length > room)
            length = room;
        std::memcpy(m_text + m_size, text, length);
        m_size += length;
    }
    // As one short line.
    QString summary() const
    {
        QString text = QString::fromUtf8(m_text, qsizetype(m_size)).simplified();
        if (text.size() > 300)
            text = text.left(297) + QStringLiteral("...");
        return text;
    }

private:
    char m_text[4096] = {};
    std::size_t m_size = 0;
};

// What one rendering collects from the libraries' callbacks.
struct RenderState
{
    QString styleSheetPath; // canonical
    QString styleName;      // as the style folder names it
    // Canonical, ending in "/": the user's (or the program folder's) first, then the
    // installed program's; a name missing in the first is looked for in the others.
    QStringList styleDirs;
    MessageBuffer messages;
    QString refusal; // what the style sheet tried and was refused
    bool callbackFailed = false;
};

// libxml2's and libxslt's error callback: the message goes into the rendering's state.
void collectMessage(void *, const char *format, ...);

// Sets libxml2's and libxslt's global handlers for the one rendering of the worker: errors
// go into the state; the style sheet may read, import and include files of the style folder
// and nothing else, also while it is compiled (libxslt then uses its default security
// preferences); it may not write, create folders or reach the network.
class LibraryGuard
{
public:
    explicit LibraryGuard(RenderState *state);
    ~LibraryGuard();
    LibraryGuard(const LibraryGuard &) = delete;
    LibraryGuard &operator=(const LibraryGuard &) = delete;

    xsltSecurityPrefsPtr prefs() const { return m_prefs.get(); }

private:
    libxml::PrefsPtr m_prefs;
    // Put back afterwards: a later parse in the same process must not reach a guard that is gone.
    xmlExternalEntityLoader m_previousEntityLoader = nullptr;
};

} // namespace tv
