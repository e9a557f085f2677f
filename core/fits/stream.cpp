/*
 * Keeps one byte vector and one position that reads, writes and seeks share, so each transfer
 * starts where the last call left off.
 */
#include "fits/stream.h"

#include <algorithm>
#include <cstring>

namespace Lumevant {

std::int32_t TMemoryStream::Read(void* Buffer, std::int32_t Count)
{
    // Negative once Seek has gone past the end; signed arithmetic lets the test below catch that.
    const std::int64_t disponible = std::int64_t(FBytes.size()) - FPosition;
    if (Count <= 0 || disponible <= 0) {
        return 0;
    }
    const auto n = std::int32_t(std::min<std::int64_t>(Count, disponible));
    std::memcpy(Buffer, FBytes.data() + FPosition, std::size_t(n));
    FPosition += n;
    return n;
}

std::int32_t TMemoryStream::Write(const void* Buffer, std::int32_t Count)
{
    if (Count <= 0) {
        return 0;
    }
    const std::int64_t fin = FPosition + Count;
    if (fin > std::int64_t(FBytes.size())) {
        // Resizing comes before the copy because it may move the buffer. With 4 bytes and position
        // 6, writing 2 gives size 8.
        FBytes.resize(std::size_t(fin), 0);
    }
    std::memcpy(FBytes.data() + FPosition, Buffer, std::size_t(Count));
    FPosition = fin;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t base = 0;
    if (Origin == soCurrent) {
        base = FPosition;
    } else if (Origin == soEnd) {
        base = std::int64_t(FBytes.size());
    }
    // Only the lower bound is clamped: -12 from the end of 10 bytes gives 0.
    FPosition = std::max<std::int64_t>(0, base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    FBytes.resize(std::size_t(std::max<std::int64_t>(0, NewSize)), 0);
    FPosition = std::min<std::int64_t>(FPosition, std::int64_t(FBytes.size()));
}

} // namespace Lumevant
