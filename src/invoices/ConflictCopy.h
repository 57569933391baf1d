#pragma once

#include <QString>

#include <optional>

namespace tv {

// The file name of the invoice a sync program's conflict copy was made of, when fileName is
// such a copy: Nextcloud's and ownCloud's "2026-014 (conflicted copy 2026-12-15 101500).xml",
// Dropbox's "2026-014 (Jane's conflicted copy 2026-12-15).xml" (with " (1)" and the like after
// the date), Syncthing's "2026-014.sync-conflict-20261215-101500-ABCDEFG.xml". Nothing for
// any other name.
std::optional<QString> conflictCopyOf(const QString &fileName);

} // namespace tv
