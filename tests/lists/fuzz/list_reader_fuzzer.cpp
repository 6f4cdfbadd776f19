#include "lists/list_bytes.h"
#include "lists/rtf_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes at all load without a crash, and the lines they give come back unchanged once the
// game has saved and loaded them again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = lists::listLines(bytes);
    if (lists::listLines(lists::rtfDocument(lines)) != lines)
        std::abort();
    return 0;
}
