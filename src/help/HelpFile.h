#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

struct chmFile;

namespace tv {

// Read access to a compiled HTML Help file (.chm) through chmlib: its objects, its context
// map and its default topic. Object paths are absolute inside the file ("/main.html"); chmlib
// compares them ignoring case. A broken or truncated file gives nothing, never a crash.
class HelpFile
{
public:
    HelpFile() = default;
    ~HelpFile();
    HelpFile(const HelpFile &) = delete;
    HelpFile &operator=(const HelpFile &) = delete;

    // Opens the file; false when it cannot be read as a help file. Closes an earlier one.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // The topic of a context number: the path of an object of the file, with the "#anchor"
    // part of the map entry when it has one. A context that the map does not hold, or whose
    // topic cannot be read from the file, gives the default topic; empty when neither can.
    QString topicForContext(quint32 context) const;

    // The default topic named in the file's system data, as an object path; empty when the
    // file names none or the named topic cannot be read from it.
    QString defaultTopic() const;

    // The title named in the file's system data; empty when there is none.
    QString title() const;

    // An object of the file, or nothing when it is absent or cannot be read.
    std::optional<QByteArray> read(const QString &objectPath) const;
    bool contains(const QString &objectPath) const;

    // Finds the object that a topic path names. Paths in the context map may carry the
    // folder the help compiler ran in ("/home/x/build/help/main.html"), so leading folders
    // are dropped one by one until the rest names an object. "\" counts as "/". Gives the
    // object path (with any "#anchor" kept), or empty when no tail of the path is in the file.
    QString resolveTopic(const QString &topicPath) const;

    // The context map's entry for a context: the zero-terminated path at that entry's offset
    // into the strings. ivb: a 32-bit little-endian byte count, then pairs of 32-bit context
    // number and string offset. Nothing when the map has no entry for the context or either
    // part is out of bounds.
    static std::optional<QByteArray> mapEntry(const QByteArray &ivb, const QByteArray &strings,
                                              quint32 context);

    // A string record of the system data: a 32-bit version, then records of a 16-bit code,
    // a 16-bit length and that many bytes. Gives the record's text up to its first zero;
    // nothing when no complete record has the code.
    static std::optional<QByteArray> systemRecord(const QByteArray &system, quint16 code);

private:
    struct chmFile *m_file = nullptr;
};

} // namespace tv
