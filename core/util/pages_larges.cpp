#include "util/pages_larges.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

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

#ifndef TAV_ALLOCATION_SANITISEE
namespace {

void libereBlocLong(void* p) noexcept;

// The long blocks freed while a long work runs, kept for the next ones it asks for: a block taken
// fresh from the system is cleared by it page by page, which cost an open or a compile of a long
// recording a good part of its time, block after block of the same size freed then taken again.
// They go back to the system when the work ends.
class TblocsLibres {
public:
    void* Prend(std::size_t taille)
    {
        if (actifs_.load(std::memory_order_relaxed) == 0)
            return nullptr;
        const std::lock_guard verrou(garde_);
        // The smallest that holds the block, as long as it holds little more.
        int choisi = -1;
        for (int i = 0; i < nombre_; ++i) {
            const std::size_t t = blocs_[i].taille;
            if (t >= taille && t - taille <= taille / 4 + (std::size_t{2} << 20) &&
                (choisi < 0 || t < blocs_[choisi].taille))
                choisi = i;
        }
        if (choisi < 0)
            return nullptr;
        void* const p = blocs_[choisi].debut;
        total_ -= blocs_[choisi].taille;
        blocs_[choisi] = blocs_[--nombre_];
        return p;
    }

    bool Garde(void* p, std::size_t taille)
    {
        if (actifs_.load(std::memory_order_relaxed) == 0)
            return false;
        const std::lock_guard verrou(garde_);
        if (actifs_.load(std::memory_order_relaxed) == 0 || nombre_ == maximum || total_ + taille > plafond)
            return false;
        blocs_[nombre_++] = {p, taille};
        total_ += taille;
        return true;
    }

    bool Actif() const { return actifs_.load(std::memory_order_relaxed) > 0; }
    void Debut() { actifs_.fetch_add(1); }

    void Fin()
    {
        if (actifs_.fetch_sub(1) == 1)
            Vide();
    }

    void Vide()
    {
        std::array<Tbloc, maximum> blocs;
        int nombre = 0;
        {
            const std::lock_guard verrou(garde_);
            blocs = blocs_;
            nombre = std::exchange(nombre_, 0);
            total_ = 0;
        }
        for (int i = 0; i < nombre; ++i)
            libereBlocLong(blocs[i].debut);
    }

private:
    struct Tbloc {
        void* debut;
        std::size_t taille;
    };
    static constexpr int maximum = 64;
    // A few long recordings' columns: what a work frees beyond it goes back at once.
    static constexpr std::size_t plafond = std::size_t{512} << 20;
    std::mutex garde_;
    std::atomic<int> actifs_{0};
    std::array<Tbloc, maximum> blocs_{};
    int nombre_ = 0;
    std::size_t total_ = 0;
};

// Constant-initialised: the allocator may run before any other object of the program is made.
constinit TblocsLibres blocsLibres;

} // namespace
#endif

QByteArray LitFichierSurPagesLarges(QFile& fichier)
{
    QByteArray octets;
    const qint64 taille = fichier.size();
    if (taille > 0 && taille < std::numeric_limits<qsizetype>::max() / 2) {
        octets.resize(taille);
        ConseillePagesLarges(octets.data(), static_cast<std::size_t>(taille));
        // Mapped in one call before the read copies into it, rather than fault after fault.
        if (static_cast<std::size_t>(taille) >= octetsPagesLarges)
            PrepareEcriture(octets.data(), static_cast<std::size_t>(taille));
        qint64 lus = 0;
        while (lus < taille) {
            const qint64 n = fichier.read(octets.data() + lus, taille - lus);
            if (n <= 0)
                break;
            lus += n;
        }
        octets.resize(lus);
    }
    if (fichier.error() == QFileDevice::NoError)
        octets += fichier.readAll();
    return octets;
}

void RendMemoireLibre()
{
#ifdef __GLIBC__
#ifndef TAV_ALLOCATION_SANITISEE
    blocsLibres.Vide();
    malloc_trim(0);
#endif
#endif
}

TreemploiBlocsLongs::TreemploiBlocsLongs()
{
#ifndef TAV_ALLOCATION_SANITISEE
    blocsLibres.Debut();
#endif
}

TreemploiBlocsLongs::~TreemploiBlocsLongs()
{
#ifndef TAV_ALLOCATION_SANITISEE
    blocsLibres.Fin();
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

// A long block is mapped from the system on its own, starting on a huge page, and every whole huge
// page it holds is advised: a block merely advised wherever malloc put it kept a quarter of a
// column on ordinary pages at its two ends. Its tail past the last whole huge page keeps the
// ordinary pages: a huge page mapped whole for a few values would hold memory the block never
// uses. The C library served a long block from its heap whenever the heap had that much room
// free, and there the block, once freed, stayed counted until the next return of the free memory.
class TblocsMappes {
public:
    // The block of that size mapped on its own; nil when none could be, or when too many are held.
    void* Mappe(std::size_t taille)
    {
        constexpr std::size_t large = std::size_t{2} << 20;
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t longueur = (taille + page - 1) / page * page;
        {
            const std::lock_guard verrou(garde_);
            if (nombre_ == maximum)
                return nullptr;
        }
        void* const brut = mmap(nullptr, longueur + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (brut == MAP_FAILED)
            return nullptr;
        const auto debutBrut = reinterpret_cast<std::uintptr_t>(brut);
        const std::uintptr_t debut = (debutBrut + large - 1) / large * large;
        if (debut > debutBrut)
            munmap(brut, debut - debutBrut);
        const std::uintptr_t fin = debut + longueur;
        if (debutBrut + longueur + large > fin)
            munmap(reinterpret_cast<void*>(fin), debutBrut + longueur + large - fin);
        void* const p = reinterpret_cast<void*>(debut);
        {
            const std::lock_guard verrou(garde_);
            if (nombre_ < maximum) {
                blocs_[nombre_++] = {p, longueur};
                madvise(p, taille / large * large, MADV_HUGEPAGE);
                return p;
            }
        }
        munmap(p, longueur);
        return nullptr;
    }

    // The length of the mapping of p when it is one of these blocks, else 0.
    std::size_t Taille(const void* p)
    {
        if (!Candidat(p))
            return 0;
        const std::lock_guard verrou(garde_);
        for (int i = 0; i < nombre_; ++i)
            if (blocs_[i].debut == p)
                return blocs_[i].taille;
        return 0;
    }

    // Unmaps p when it is one of these blocks.
    bool Libere(void* p)
    {
        if (!Candidat(p))
            return false;
        std::size_t longueur = 0;
        {
            const std::lock_guard verrou(garde_);
            for (int i = 0; i < nombre_; ++i)
                if (blocs_[i].debut == p) {
                    longueur = blocs_[i].taille;
                    blocs_[i] = blocs_[--nombre_];
                    break;
                }
        }
        if (longueur == 0)
            return false;
        munmap(p, longueur);
        return true;
    }

private:
    // Only a pointer on a huge page's boundary can be one of them: the others free at no cost.
    static bool Candidat(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & ((std::size_t{2} << 20) - 1)) == 0; }

    struct Tbloc {
        void* debut;
        std::size_t taille;
    };
    // Each holds 4 MiB at least: beyond these the blocks come from malloc as they used to.
    static constexpr int maximum = 4096;
    std::mutex garde_;
    std::array<Tbloc, maximum> blocs_{};
    int nombre_ = 0;
};

constinit TblocsMappes blocsMappes;

void* alloueLong(std::size_t taille)
{
#ifdef __GLIBC__
    if (void* p = blocsMappes.Mappe(taille))
        return p;
#endif
    constexpr std::size_t large = std::size_t{2} << 20;
    void* p = nullptr;
    if (posix_memalign(&p, large, taille) != 0)
        return nullptr;
    madvise(p, taille / large * large, MADV_HUGEPAGE);
    return p;
}

// Gives a block back, to the system when it was mapped on its own.
void libereBlocLong(void* p) noexcept
{
    if (!blocsMappes.Libere(p))
        std::free(p);
}

#ifdef __GLIBC__
// The room a block holds.
std::size_t tailleBlocLong(void* p) noexcept
{
    const std::size_t mappe = blocsMappes.Taille(p);
    return mappe != 0 ? mappe : malloc_usable_size(p);
}
#endif

} // namespace

void* operator new(std::size_t taille)
{
    const std::size_t demande = taille == 0 ? 1 : taille;
    for (;;) {
        if (demande >= octetsPagesLarges)
            if (void* p = blocsLibres.Prend(demande))
                return p;
        if (void* p = demande >= octetsPagesLarges ? alloueLong(demande) : std::malloc(demande))
            return p;
        std::new_handler manque = std::get_new_handler();
        if (manque == nullptr)
            throw std::bad_alloc();
        manque();
    }
}

// A long block freed while a long work runs is kept for the next one it asks for.
#ifdef __GLIBC__
void operator delete(void* p) noexcept
{
    if (p != nullptr && blocsLibres.Actif()) {
        const std::size_t taille = tailleBlocLong(p);
        if (taille >= octetsPagesLarges && blocsLibres.Garde(p, taille))
            return;
    }
    libereBlocLong(p);
}

void operator delete(void* p, std::size_t taille) noexcept
{
    if (taille < octetsPagesLarges) {
        std::free(p);
        return;
    }
    ::operator delete(p);
}
#endif
#endif
