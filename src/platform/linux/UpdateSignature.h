#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures of downloaded releases, checked with OpenSSL.
namespace UpdateSignature {

// The 32 raw bytes of a public key given as base64; nothing when the text
// is not one.
std::optional<QByteArray> publicKeyFromBase64(const QString &text);

// True only when signature (64 raw bytes) signs the whole file at path
// with the key. Reads the file through a memory map; runs off the main
// thread.
bool verifyFile(const QByteArray &publicKey, const QString &path, const QByteArray &signature);

} // namespace UpdateSignature
