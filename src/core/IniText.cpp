#include "core/IniText.h"

#include <QStringList>
#include <QVariant>

namespace core {

QString iniText(const QSettings& ini, const QString& key)
{
    const QVariant value = ini.value(key);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace core
