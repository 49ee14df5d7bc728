#include "gui/PathCheck.h"

#include "gui/MessageBox.h"

#include <QApplication>

#include <cstdio>

namespace gui {

bool checkNativePaths(const QList<core::NativePath>& paths)
{
    const QString message = core::unreadablePathsMessage(paths);
    if (message.isEmpty())
        return true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MessageBox::critical(nullptr, message);
    } else {
        std::fputs(QStringLiteral("postura: %1\n").arg(message).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    return false;
}

} // namespace gui
