#pragma once

#include <QNetworkRequest>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// The one place where the programs make web requests, so that every download, fetch and check
// shares the same time-out, redirect policy and read buffer.
namespace WebRequest {

// A transfer that receives nothing for this long ends with an error.
inline constexpr std::chrono::milliseconds silenceTimeout = std::chrono::seconds(30);

// Without a limit Qt holds as much of the body as arrives ahead of the reader, and a local
// download is slowed by it; a quarter of a MiB keeps up with the line while holding little.
inline constexpr qint64 readBufferSize = 256 * 1024;

// Follows redirects that do not go from https to http, and asks for the identity encoding:
// a range addresses the file's own bytes, not a compressed copy of them.
QNetworkRequest make(const QUrl &url);

// Starts a GET of a request from make() with the shared read buffer.
QNetworkReply *get(QNetworkAccessManager &network, const QNetworkRequest &request);

} // namespace WebRequest
