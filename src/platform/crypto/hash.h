#pragma once
// SHA-256 and HMAC-SHA-256 through OpenSSL's libcrypto: the record hashes every entry it writes
// and every byte of a night it checks, and libcrypto runs several times faster than Qt's own
// hash (it uses the processor's SHA instructions where there are any). The digests are the
// same bytes either way.
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

struct evp_md_ctx_st;

namespace orb::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

QByteArray sha256(QByteArrayView bytes);
QByteArray hmacSha256(QByteArrayView key, QByteArrayView message);

// A SHA-256 fed piece by piece. reset() starts over with the same context, so a loop of many
// small hashes allocates nothing per hash.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void reset();
    void add(QByteArrayView bytes);
    void add(const void* data, std::size_t size);
    // Ends the hash; call reset() before feeding it again.
    Sha256Digest digest();
    QByteArray result();

private:
    ::evp_md_ctx_st* m_ctx;
};

} // namespace orb::platform
