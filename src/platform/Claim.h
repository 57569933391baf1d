#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tv {

// Who holds a claim: the program that made its file.
struct ClaimHolder
{
    QString host;
    QString user;
    qint64 pid = 0;
    QDateTime since;
};

// A file that says one program holds something of a shared folder, an invoice it edits or a
// number it proposed, so that a second program on the same folder (on this computer or
// another) keeps its hands off. The file is made with O_EXCL, which network file systems keep
// too, and names its holder. A claim whose program no longer runs on this host, or that is
// older than a day, is left behind by a crash and is taken over.
class Claim
{
public:
    // Holds nothing.
    Claim() = default;
    Claim(Claim &&other) noexcept;
    Claim &operator=(Claim &&other) noexcept;
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;
    // Gives the claim up.
    ~Claim();

    // Claims path for this program, making its folder when missing. When another program
    // holds it, the claim holds nothing and heldBy, if given, says who; when the file cannot
    // be made for another reason, heldBy stays empty.
    static Claim take(const QString &path, std::optional<ClaimHolder> *heldBy = nullptr);
    // The live holder of the claim at path; nothing when there is none or it is stale.
    static std::optional<ClaimHolder> holderOf(const QString &path);

    bool held() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // Removes the file, unless another program has taken it over meanwhile.
    void release();

private:
    QString m_path;
    QByteArray m_content;
};

} // namespace tv
