#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace support {

// A temporary installation folder holding copies of the default files (ptalog.xml,
// configuration.ini, presets.xml), with core::Environment_ initialised on it.
class TempInstall
{
public:
    // environmentIni, when not empty, is written as environment.ini before the environment reads it.
    explicit TempInstall(const QString& environmentIni = QString(), const QStringList& environment = {});

    QString folder() const; // ends in "/"
    QString filePath(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& content) const;
    // Runs core::Environment_::initialize again, e.g. after writing another environment.ini.
    void reinitialize(const QStringList& environment = {}) const;

private:
    QTemporaryDir m_dir;
};

// The folder of the default installation files in the source tree.
QString distFolder();

} // namespace support
