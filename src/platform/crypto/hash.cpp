#include "platform/crypto/hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <QtGlobal>

namespace orb::platform {

namespace {

// SHA-256 cannot fail on a live context; a failure means the library itself is broken, and a
// wrong digest would go into a record, so it stops the program instead.
void check(int ok)
{
    if (ok != 1)
        qFatal("libcrypto: SHA-256 failed");
}

// The digest fetched once: OpenSSL 3 looks the algorithm up in its provider tables at every
// start of a hash given the built-in `EVP_sha256()`, which cost more than hashing a short line.
const EVP_MD* sha256Digest()
{
    static const EVP_MD* const md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched ? fetched : EVP_sha256();
    }();
    return md;
}

} // namespace

QByteArray sha256(QByteArrayView bytes)
{
    QByteArray out(32, Qt::Uninitialized);
    unsigned int size = 0;
    check(EVP_Digest(bytes.data(), size_t(bytes.size()), reinterpret_cast<unsigned char*>(out.data()), &size,
                     sha256Digest(), nullptr));
    return out;
}

QByteArray hmacSha256(QByteArrayView key, QByteArrayView message)
{
    QByteArray out(32, Qt::Uninitialized);
    unsigned int size = 0;
    // A null key pointer is refused even with length 0: an empty key is HMAC's all-zero pad.
    static const char none = 0;
    const void* k = key.isEmpty() ? &none : key.data();
    if (!HMAC(sha256Digest(), k, int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              size_t(message.size()), reinterpret_cast<unsigned char*>(out.data()), &size))
        check(0);
    return out;
}

Sha256::Sha256() : m_ctx(EVP_MD_CTX_new())
{
    if (!m_ctx)
        qFatal("libcrypto: no memory for a SHA-256 context");
    reset();
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_ctx); }

void Sha256::reset() { check(EVP_DigestInit_ex(m_ctx, sha256Digest(), nullptr)); }

void Sha256::add(QByteArrayView bytes) { add(bytes.data(), size_t(bytes.size())); }

void Sha256::add(const void* data, std::size_t size)
{
    if (size > 0)
        check(EVP_DigestUpdate(m_ctx, data, size));
}

Sha256Digest Sha256::digest()
{
    Sha256Digest out;
    unsigned int size = 0;
    check(EVP_DigestFinal_ex(m_ctx, out.data(), &size));
    return out;
}

QByteArray Sha256::result()
{
    const Sha256Digest d = digest();
    return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
}

} // namespace orb::platform
