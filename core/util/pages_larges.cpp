#include "util/pages_larges.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Under a sanitizer the program's blocks come from the sanitizer's own allocator: the C library's
// heaps hold none of them, and malloc_trim over heaps the library never set up has been seen to
// read through an empty bin and crash.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TAV_ALLOCATION_SANITISEE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAV_ALLOCATION_SANITISEE 1
#endif

#ifdef __GLIBC__
#ifndef TAV_ALLOCATION_SANITISEE
namespace {

// Long blocks get memory of their own from the system and give it back when freed. The C library
// would otherwise move its limit up to the largest block freed so far (a spectrum, a file read
// whole), and from then on lay the columns in its heap, where the room one left stayed counted
// between two returns of the free memory and split the heap: a long recording's whole sequence
// kept some 60 bytes a row it no longer used.
[[maybe_unused]] const bool blocsLongsAPart =
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(octetsPagesLarges)) == 1;

} // namespace
#endif
#endif

void RendMemoireLibre()
{
#ifdef __GLIBC__
#ifndef TAV_ALLOCATION_SANITISEE
    malloc_trim(0);
#endif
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

// Every long block the program asks for, whatever container holds it (a column, a spectrum, a
// copy made for an undo, the room of a transform), lies on huge pages where the system offers
// them: on machines where a page fault costs more than writing its page, a fresh column of a
// million rows took some fifty milliseconds of faults, a hundred times what its huge pages take.
// The blocks still come from malloc and go back through free, as the standard library's own
// operator new and delete do; the sanitizers keep theirs.
#ifndef TAV_ALLOCATION_SANITISEE
namespace {

// A long block starts on a huge page, and every whole huge page it holds is advised: a block
// merely advised wherever malloc put it kept a quarter of a column on ordinary pages at its two
// ends. Its tail past the last whole huge page keeps the ordinary pages: a huge page mapped whole
// for a few values would hold memory the block never uses.
void* alloueLong(std::size_t taille)
{
    constexpr std::size_t large = std::size_t{2} << 20;
    void* p = nullptr;
    if (posix_memalign(&p, large, taille) != 0)
        return nullptr;
    madvise(p, taille / large * large, MADV_HUGEPAGE);
    return p;
}

} // namespace

void* operator new(std::size_t taille)
{
    const std::size_t demande = taille == 0 ? 1 : taille;
    for (;;) {
        if (void* p = demande >= octetsPagesLarges ? alloueLong(demande) : std::malloc(demande))
            return p;
        std::new_handler manque = std::get_new_handler();
        if (manque == nullptr)
            throw std::bad_alloc();
        manque();
    }
}
#endif
