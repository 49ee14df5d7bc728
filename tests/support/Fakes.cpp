/*
 * Normalizes the location and matches its lowercased form against mounted share prefixes,
 * appending the rest to that share's folder.
 */
#include "support/Fakes.h"

namespace support {

QString FakeShareResolver::resolve(const QString& location) const
{
    const QString normalized = platform::normalizeNetworkLocation(location);
    for (auto it = m_mounts.constBegin(); it != m_mounts.constEnd(); ++it) {
        // Keys are lowercase and visited in key order, so the first matching key wins; with no
        // match the result is empty.
        if (normalized.toLower().startsWith(it.key()))
            return it.value() + normalized.mid(it.key().size());
    }
    return QString();
}

} // namespace support
