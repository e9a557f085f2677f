#pragma once
// Room for long columns and whole files laid on huge pages where the system offers them: filling
// tens of MiB then costs a few page faults instead of thousands.
#include <QByteArray>

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

class QFile;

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

// The whole of a file open for reading, read into room made first: a long file lands on huge
// pages, without a copy, and its columns are then scanned without a miss of the address cache
// every few kilobytes. What the size did not tell (a file still growing, a device) is read after.
// On a read error the file's error() tells it, and the bytes are those read before it.
QByteArray LitFichierSurPagesLarges(QFile& fichier);

// The memory freed since it was last given back goes back to the system (the whole pages of the
// free blocks of every heap): what a long recording's work or copies left free would otherwise
// stay counted in the program's memory until taken again.
void RendMemoireLibre();

// While one lives (a long work, an open), the long blocks freed are kept for the long blocks asked
// for next, rather than given back to the system and taken from it anew, cleared; when the last
// ends they go back.
class TreemploiBlocsLongs {
public:
    TreemploiBlocsLongs();
    ~TreemploiBlocsLongs();
    TreemploiBlocsLongs(const TreemploiBlocsLongs&) = delete;
    TreemploiBlocsLongs& operator=(const TreemploiBlocsLongs&) = delete;
};

// PrepareEcriture shared out among a few threads, in slices of whole huge pages, when the block
// is long: where the system hands out fresh memory slowly, a column of a million rows comes
// several pages at a time.
void PrepareEcritureLongue(void* debut, std::size_t taille);

// Maps the whole pages of [debut, debut+taille) at once, ready to be written: on these machines a
// page fault costs more than writing its page. Only a hint: systems without it fault as before.
inline void PrepareEcriture(void* debut, std::size_t taille)
{
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t page = 4096;
    const auto d = (reinterpret_cast<std::uintptr_t>(debut) + page - 1) & ~(page - 1);
    const auto f = (reinterpret_cast<std::uintptr_t>(debut) + taille) & ~(page - 1);
    if (f > d)
        madvise(reinterpret_cast<void*>(d), f - d, MADV_POPULATE_WRITE);
#else
    (void)debut;
    (void)taille;
#endif
}
