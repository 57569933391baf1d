#pragma once

#include <QString>

namespace tv {

// A file installed beside the program (the render worker, the PDF script, the print module),
// or the path a test put in its place.
class ProgramFile
{
public:
    explicit ProgramFile(QString name) : m_name(std::move(name)) {}

    QString path() const;
    // An empty path puts the file beside the program again.
    void setPath(const QString &path) { m_override = path; }

private:
    QString m_name;
    QString m_override;
};

} // namespace tv
