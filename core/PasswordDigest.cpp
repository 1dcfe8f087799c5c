/*
 * Makes and checks stored passwords with libsodium. New passwords become Argon2id strings. A
 * stored value without the Argon2id prefix is taken as a clear-text password and compared through
 * equal-length hashes in constant time.
 */
#include "core/PasswordDigest.h"

#include <sodium.h>
#include <stdexcept>

namespace {

void ensureSodium() {
    // The static initialiser calls sodium_init once per process; a failed start is remembered, and
    // every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("Не удаётся подготовить библиотеку libsodium");
}

// A fixed-size hash, so that comparing two texts takes the same time whatever they hold.
void hashOf(const std::string& text, unsigned char (&out)[crypto_generichash_BYTES]) {
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
}

} // namespace

std::string passwordDigest(const std::string& text) {
    ensureSodium();
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(digest, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Не хватает памяти для свёртки пароля");
    // crypto_pwhash_str writes a NUL-terminated string, so building the std::string stops at its
    // end.
    return digest;
}

bool isPasswordDigest(const std::string& stored) {
    return stored.starts_with(crypto_pwhash_argon2id_STRPREFIX);
}

bool passwordMatchesStored(const std::string& stored, const std::string& text) {
    // An empty stored value means no password is set; only empty text matches it, and libsodium is
    // not needed for that.
    if (stored.empty())
        return text.empty();
    ensureSodium();
    if (isPasswordDigest(stored))
        return crypto_pwhash_str_verify(stored.c_str(), text.data(), text.size()) == 0;
    unsigned char storedHash[crypto_generichash_BYTES];
    unsigned char textHash[crypto_generichash_BYTES];
    hashOf(stored, storedHash);
    hashOf(text, textHash);
    const bool same = sodium_memcmp(storedHash, textHash, sizeof storedHash) == 0;
    sodium_memzero(textHash, sizeof textHash);
    return same;
}
