#include "util/pages_larges.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Under a sanitizer the program's blocks come from the sanitizer's own allocator: the C library's
// heaps hold none of them, and malloc_trim over heaps the library never set up has been seen to
// read through an empty bin and crash.
constexpr bool AllocateurSanitiseur()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

void RendMemoireLibre()
{
#ifdef __GLIBC__
    if constexpr (!AllocateurSanitiseur())
        malloc_trim(0);
#endif
}

void PrepareEcritureLongue(void* debut, std::size_t taille)
{
    constexpr std::size_t parFil = std::size_t{2} << 20;
    constexpr std::size_t large = std::size_t{2} << 20;
    const auto fils = static_cast<std::size_t>(std::min(
        {std::max(std::thread::hardware_concurrency(), 1U), 4U, static_cast<unsigned>(taille / parFil)}));
    if (fils <= 1) {
        PrepareEcriture(debut, taille);
        return;
    }
    const std::size_t tranche = (taille / fils + large - 1) / large * large;
    char* const octets = static_cast<char*>(debut);
    std::vector<std::thread> aides;
    std::size_t fait = 0;
    for (std::size_t f = 0; f + 1 < fils && fait + tranche < taille; ++f, fait += tranche) {
        try {
            aides.emplace_back([d = octets + fait, tranche] { PrepareEcriture(d, tranche); });
        } catch (const std::system_error&) {
            PrepareEcriture(octets + fait, tranche);
        }
    }
    PrepareEcriture(octets + fait, taille - fait);
    for (std::thread& a : aides)
        a.join();
}
