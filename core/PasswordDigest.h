// The stored form of a password: an Argon2id digest, or an older password kept in the clear.
#pragma once

#include <string>

// The Argon2id string of text (libsodium crypto_pwhash_str, interactive limits).
std::string passwordDigest(const std::string& text);
// Whether stored is a digest made by passwordDigest rather than a password in the clear.
bool isPasswordDigest(const std::string& stored);
// Whether text is the password stored as stored (a digest, or a clear text compared in
// constant time). An empty stored value is matched by the empty text only.
bool passwordMatchesStored(const std::string& stored, const std::string& text);
