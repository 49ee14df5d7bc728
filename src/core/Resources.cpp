/*
 * Registers the resources compiled into the program and reads a resource or disk file whole as
 * UTF-8 text. initialize() must run before a ":/" path from those resources can be read.
 */
#include "core/Resources.h"

#include <QFile>
#include <QTextStream>

// Resources of static libraries must be registered by hand.
static void registerCompiledResources()
{
    Q_INIT_RESOURCE(postura);
    Q_INIT_RESOURCE(artwork);
}

namespace core {

Resources_& Resources_::instance()
{
    static Resources_ resources;
    return resources;
}

void Resources_::initialize()
{
    registerCompiledResources();
}

QString Resources_::readText(const QString& path) const
{
    QFile file(path);
    // A missing or unreadable file gives a null QString, which callers such as the data file's
    // script runner take as a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return in.readAll();
}

} // namespace core
