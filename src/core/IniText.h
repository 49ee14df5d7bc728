#pragma once

#include <QSettings>
#include <QString>

namespace core {

// The text of an INI value. Unquoted commas make QSettings return a list; the text the user wrote
// is that list joined again. An absent key gives a null string.
QString iniText(const QSettings& ini, const QString& key);

} // namespace core
