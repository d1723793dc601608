// SHA-256 and HMAC-SHA-256 through libcrypto against the published test vectors, whole and fed
// in pieces cut at every awkward place (block edges, the padding's edge).

#include "platform/crypto/hash.h"

#include <QtTest>

using namespace orb::platform;

// QtTest runs each slot once per row added by the slot of the same name ending in _data, and
// QFETCH reads that row's columns by name.
class HashTest : public QObject {
    Q_OBJECT

private slots:
    void sha256Vectors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("digest");
        // Expected digests are lowercase hex, the form QByteArray::toHex() produces, so they are
        // compared as text.
        QTest::newRow("empty") << QByteArray() << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // This 56-byte message leaves too little room in its 64-byte block for the 0x80 byte and
        // the 8-byte length (56 + 9 = 65), so the padding spills into a second block.
        QTest::newRow("two blocks")
            << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
            << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        // A million bytes is exactly 15625 blocks of 64, so the padding fills a whole block of its
        // own.
        QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                     << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
    void sha256Vectors()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, digest);
        QCOMPARE(sha256(message).toHex(), digest);
        // The same bytes in pieces, and the same context used again after reset().
        Sha256 h;
        h.add(QByteArrayView("junk"));
        // If reset() kept these four bytes of junk, every digest below would differ.
        h.reset();
        // 55 is the most a block can hold with its padding still inside it, 64 is a whole block
        // and 65 one byte past it, so piece edges fall on and beside block edges; for the empty
        // message the loop adds nothing and result() must still give the empty digest.
        for (const qsizetype cut : {qsizetype(1), qsizetype(55), qsizetype(64), qsizetype(65)}) {
            h.reset();
            qsizetype at = 0;
            while (at < message.size()) {
                // The last piece is whatever remains: a million bytes in cuts of 55 give 18181
                // pieces of 55 and one of 45.
                const qsizetype n = std::min(cut, message.size() - at);
                h.add(QByteArrayView(message).sliced(at, n));
                at += n;
            }
            QCOMPARE(h.result().toHex(), digest);
        }
    }

    // RFC 4231's cases 1, 2 and 6 (a key longer than the block, which HMAC hashes first).
    void hmacVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("mac");
        QTest::newRow("case 1") << QByteArray(20, '\x0b') << QByteArray("Hi There")
                                << QByteArray("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
        QTest::newRow("case 2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                                << QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
        QTest::newRow("case 6") << QByteArray(131, '\xaa') << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
                                << QByteArray("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    }
    void hmacVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, mac);
        QCOMPARE(hmacSha256(key, message).toHex(), mac);
    }
};

QTEST_GUILESS_MAIN(HashTest)
#include "tst_hash.moc"
