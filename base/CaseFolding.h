// Unicode's simple case folding: the one form in which letters of any case compare equal.
#pragma once

// The code point's simple case folding (mostly its lower case: А to а, Ґ to ґ, Ї to ї);
// a code point without one is returned unchanged.
char32_t foldCase(char32_t codePoint);
