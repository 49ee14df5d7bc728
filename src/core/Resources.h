#pragma once

#include <QString>

namespace core {

// Owner of the compiled-in resources (icons, images, SQL scripts, e-mail template).
class Resources_
{
public:
    static Resources_& instance();

    void initialize();
    // The whole file as text (":/..." or a file on disk); empty when it cannot be read.
    QString readText(const QString& path) const;
};

} // namespace core
