#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// An https address, or an http one on this machine: the only kind a configured or translated
// address may use, so that a changed text cannot send an account token in the clear.
bool isSecureWebAddress(const QUrl& url);

} // namespace platform
