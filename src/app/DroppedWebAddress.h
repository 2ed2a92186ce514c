#pragma once

#include <QUrl>

#include <optional>

class QMimeData;

// The web address that a drop carries: the first http or https entry of its URL list (where
// Qt shows the browsers' text/x-moz-url), else its plain text when that is one web address and
// nothing more.
std::optional<QUrl> droppedWebAddress(const QMimeData &data);
