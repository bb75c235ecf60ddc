/*
 * Decodes a base64 public key to raw bytes and checks a file's Ed25519 signature against such a
 * key; a malformed key, an unreadable file and a wrong signature all give the same plain refusal.
 */
#include "UpdateSignature.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace UpdateSignature {

std::optional<QByteArray> publicKeyFromBase64(const QString &text)
{
    // Strict decoding returns an empty array on a bad character, so the length test below refuses
    // broken text as well as keys of another size.
    const QByteArray key = QByteArray::fromBase64(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != 32)
        return std::nullopt;
    return key;
}

bool verifyFile(const QByteArray &publicKey, const QString &path, const QByteArray &signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    // One-shot verification takes the message as a single buffer, which the mapping provides
    // without a heap copy.
    const uchar *data = file.map(0, file.size());
    if (!data)
        return false;

    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                    size_t(publicKey.size())),
        &EVP_PKEY_free);
    // Key or context is null if OpenSSL could not create it; the && chain below then stops before
    // using either.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signs the message itself, not a digest of it: one-shot
    // verification with no digest named.
    const bool valid = key && context
        && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), data, size_t(file.size()))
            == 1;
    file.unmap(const_cast<uchar *>(data));
    return valid;
}

} // namespace UpdateSignature
