// iconv of the C library.
#include "support/SystemCodePage.h"

#include <iconv.h>

// Opens a new iconv descriptor for every call. A byte iconv cannot convert yields an empty string;
// otherwise the result is the bytes written before outPtr.
std::string systemCp1251ToUtf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return rc == size_t(-1) ? std::string() : std::string(out, outPtr);
}
