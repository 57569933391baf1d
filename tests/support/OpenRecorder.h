#pragma once

#include <QStringList>

namespace tv {

// Records the paths handed to the system's opener while it lives, opening nothing; the
// destructor restores the real opener.
//
//   OpenRecorder opened;
//   ... "Show Invoice" ...
//   QCOMPARE(opened.paths(), QStringList{folder.dataDir() + "a.html"});
class OpenRecorder
{
public:
    OpenRecorder();
    ~OpenRecorder();
    OpenRecorder(const OpenRecorder &) = delete;
    OpenRecorder &operator=(const OpenRecorder &) = delete;

    const QStringList &paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    void clear() { m_paths.clear(); }

private:
    QStringList m_paths;
};

} // namespace tv
