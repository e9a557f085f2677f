#pragma once
// Room for long columns and whole files laid on huge pages where the system offers them: filling
// tens of MiB then costs a few page faults instead of thousands.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Below this many bytes a block keeps the ordinary pages.
inline constexpr std::size_t octetsPagesLarges = std::size_t{4} << 20;

// Asks for huge pages on the 2 MiB-aligned part of [debut, debut+taille), which must not have
// been written yet. Only a hint: nothing changes where the system declines it.
inline void ConseillePagesLarges(void* debut, std::size_t taille)
{
    if (taille < octetsPagesLarges)
        return;
    constexpr std::uintptr_t large = std::uintptr_t{2} << 20;
    const auto d = (reinterpret_cast<std::uintptr_t>(debut) + large - 1) & ~(large - 1);
    const auto f = (reinterpret_cast<std::uintptr_t>(debut) + taille) & ~(large - 1);
    if (f > d)
        madvise(reinterpret_cast<void*>(d), f - d, MADV_HUGEPAGE);
}
