// libFuzzer entry: see readProjectDocument in readers.h.

#include "fuzz/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quillmark::fuzz::readProjectDocument(quillmark::fuzz::bytesOf(data, size));
    return 0;
}
