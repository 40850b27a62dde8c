#pragma once

#include "core/app_error.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class HttpTransport;
class QObject;
class QUrl;

// The installer on disk: its download and its hand-over to the desktop.
namespace FileHandler {

// Streams the answer of a GET to `url` into `file`. The bytes go to a temporary file beside it,
// which replaces `file` only once the whole announced length has arrived; on any failure the
// temporary file is removed and an earlier `file` stays as it was. The address must pass
// InstallService::refusalOf, else nothing is sent. Progress reports the bytes received and the
// announced total (-1 while unknown). Exactly one of onDone and onFailed runs, unless `context`
// is destroyed first: then the transfer stops and nothing runs.
void downloadRelease(QObject* context, HttpTransport& transport, const QString& file, const QUrl& url,
                     std::function<void(qint64 received, qint64 total)> onProgress,
                     std::function<void(const QString& file)> onDone, std::function<void(const AppError&)> onFailed);

// Hands the file to the desktop's default application for its kind. Throws AppError when the
// file does not exist or the desktop cannot open it.
void openInstaller(const QString& file);

} // namespace FileHandler
