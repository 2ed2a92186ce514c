#pragma once

#include "updater/ReleaseSignature.h"
#include "updater/UpdateConfig.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <variant>

// What kestrup acts on: a configuration whose every byte the maker's signature file covers, with
// all five fields, a plain file name and a version newer than the program's own.
struct UpdateOffer
{
    Q_DECLARE_TR_FUNCTIONS(UpdateOffer)

public:
    UpdateConfig config;
    ReleaseSignature::Release release;

    // The offer, or why there is none as a sentence for the window. The public key is base64
    // text, the own version the build's.
    static std::variant<UpdateOffer, QString> check(const QByteArray &config,
        const QByteArray &signatureFile, const QByteArray &publicKey, const QString &ownVersion);
};
