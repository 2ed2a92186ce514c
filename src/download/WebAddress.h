#pragma once

class QUrl;

// An http or https address with a host: the only kind the web download fetches.
bool isWebAddress(const QUrl &url);
