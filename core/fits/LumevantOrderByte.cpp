/*
 * Finds the host byte order: a little-endian host reads the two bytes as 0x3412.
 */
#include "fits/LumevantOrderByte.h"

#include <cstring>

namespace Lumevant {

bool HostOrderReversed()
{
    static const std::uint8_t octets[2] = {0x12, 0x34};
    std::uint16_t mot;
    std::memcpy(&mot, octets, sizeof mot);
    return mot != 0x1234;
}

} // namespace Lumevant
