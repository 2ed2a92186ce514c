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

// Qt's small default buffer slows a local download to a fraction of what the line carries.
inline constexpr qint64 readBufferSize = 1024 * 1024;

// Follows redirects that do not go from https to http, and asks for the identity encoding:
// a range addresses the file's own bytes, not a compressed copy of them.
QNetworkRequest make(const QUrl &url);

// Starts a GET of a request from make() with the shared read buffer.
QNetworkReply *get(QNetworkAccessManager &network, const QNetworkRequest &request);

} // namespace WebRequest
