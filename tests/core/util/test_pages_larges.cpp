#include "util/maths_vecteur.h"
#include "util/pages_larges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitise = true;
#else
constexpr bool sanitise = false;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitise = true;
#else
constexpr bool sanitise = false;
#endif

// The flags of the mapping that holds `adresse` (/proc/self/smaps "VmFlags:"); empty when none.
std::string DrapeauxDe(const void* adresse)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    bool dedans = false;
    for (const QByteArray& ligne : smaps.readAll().split('\n')) {
        const int tiret = ligne.indexOf('-');
        const int blanc = ligne.indexOf(' ');
        bool ok1 = false, ok2 = false;
        const auto debut = tiret > 0 ? ligne.left(tiret).toULongLong(&ok1, 16) : 0;
        const auto fin = blanc > tiret ? ligne.mid(tiret + 1, blanc - tiret - 1).toULongLong(&ok2, 16) : 0;
        if (ok1 && ok2)
            dedans = a >= debut && a < fin;
        else if (dedans && ligne.startsWith("VmFlags:")) {
            return ligne.mid(8).toStdString() + ' ';
        }
    }
    return {};
}

} // namespace

// A long block, whatever container asks for it, is laid on huge pages where the system has them
// (the mapping flagged "hg"): fresh memory page by page cost a column of a million rows some
// fifty milliseconds on the machines users run it on.
TEST(PagesLarges, LesLongsBlocsDeToutConteneurDemandentDesPagesLarges)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "no huge pages on this system";
    if (sanitise)
        GTEST_SKIP() << "the sanitizers allocate the blocks";
    constexpr std::size_t lignes = 1000000;
    const TVecteur colonne(lignes);
    const std::vector<int> entiers(4 * lignes);
    const auto octets = std::make_unique<char[]>(16 * lignes);
    // Past the first 2 MiB of each block, inside the part laid on huge pages.
    const std::size_t milieu = std::size_t{3} << 20;
    for (const void* p : {static_cast<const void*>(reinterpret_cast<const char*>(colonne.data()) + milieu),
                          static_cast<const void*>(reinterpret_cast<const char*>(entiers.data()) + milieu),
                          static_cast<const void*>(octets.get() + milieu)}) {
        const std::string drapeaux = DrapeauxDe(p);
        ASSERT_FALSE(drapeaux.empty());
        EXPECT_NE(drapeaux.find(" hg "), std::string::npos) << drapeaux;
    }
}

namespace {

// The resident memory of the process, in bytes (/proc/self/statm).
std::size_t Residente()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> champs = statm.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toULongLong() * 4096 : 0;
}

// A column of a million rows counts in the resident memory while it lives and no longer once freed.
void ColonneRendSaMemoire()
{
    constexpr std::size_t lignes = 1000000;
    const std::size_t avant = Residente();
    {
        TVecteur colonne(lignes, 2.0);
        ASSERT_EQ(colonne[lignes - 1], 2.0);
        ASSERT_GE(Residente(), avant + lignes * sizeof(double) / 2);
    }
    EXPECT_LT(Residente(), avant + lignes * sizeof(double) / 4);
}

} // namespace

// A long column freed goes back to the system at once, also after a larger block was freed (a
// spectrum, a file read whole): the program's memory follows what it holds, not the most it once
// held between two returns of its free memory.
TEST(PagesLarges, UneLongueColonneLibereeRendSaMemoire)
{
    if (sanitise)
        GTEST_SKIP() << "the sanitizers allocate the blocks";
    {
        TVecteur grand(3000000, 1.0);
        ASSERT_EQ(grand[2999999], 1.0);
    }
    ColonneRendSaMemoire();
}

// Also where the C library's heap has the room free (many small blocks freed below one still
// held), a long column is memory of its own that goes back when freed: laid in the heap's room, it
// stayed counted until the next return of the free memory.
TEST(PagesLarges, UneLongueColonneNePrendPasLaPlaceLibreDuTas)
{
    if (sanitise)
        GTEST_SKIP() << "the sanitizers allocate the blocks";
    // The last block, laid after all the others, holds the heap's top above their room.
    std::vector<void*> petits(6000);
    for (void*& p : petits) {
        p = std::malloc(4000);
        std::memset(p, 1, 4000);
    }
    void* const bouchon = petits.back();
    petits.pop_back();
    for (void* p : petits)
        std::free(p);
    ColonneRendSaMemoire();
    std::free(bouchon);
    RendMemoireLibre();
}

// While a long work runs, a long block freed serves the next one of its size: it comes with what
// the first left in it, not as fresh memory that the system clears page by page. Once the work
// ends that memory goes back.
TEST(PagesLarges, UnLongBlocLiberePendantUnTravailSertAuSuivant)
{
    if (sanitise)
        GTEST_SKIP() << "the sanitizers allocate the blocks";
    constexpr std::size_t lignes = 1000000;
    const std::size_t avant = Residente();
    {
        const TreemploiBlocsLongs reemploi;
        auto premier = std::make_unique_for_overwrite<double[]>(lignes);
        std::fill_n(premier.get(), lignes, 1.5);
        premier.reset();
        const auto second = std::make_unique_for_overwrite<double[]>(lignes);
        unsigned char octets[sizeof(double)];
        std::memcpy(octets, second.get() + lignes / 2, sizeof octets);
        const double laisse = 1.5;
        EXPECT_EQ(std::memcmp(octets, &laisse, sizeof octets), 0);
    }
    EXPECT_LT(Residente(), avant + lignes * sizeof(double) / 4);
}

// A file is read whole and byte for byte, whatever its length (the long ones go through room laid
// on huge pages), and a source whose size says nothing (a pipe) is read to its end as well.
TEST(PagesLarges, UnFichierSeLitEntierOctetPourOctet)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const qsizetype taille : {qsizetype{0}, qsizetype{1}, qsizetype{70001}, qsizetype{(5 << 20) + 13}}) {
        SCOPED_TRACE(taille);
        QByteArray contenu(taille, Qt::Uninitialized);
        for (qsizetype i = 0; i < taille; ++i)
            contenu[i] = static_cast<char>((i * 7919) >> 3);
        const QString nom = dossier.filePath(QStringLiteral("f%1").arg(taille));
        {
            QFile f(nom);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(contenu), taille);
        }
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(LitFichierSurPagesLarges(f), contenu);
        EXPECT_EQ(f.error(), QFileDevice::NoError);
    }

    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const QByteArray contenu = QByteArrayLiteral("t;x\n0;1\n1;2\n");
    ASSERT_EQ(write(tube[1], contenu.constData(), static_cast<std::size_t>(contenu.size())), contenu.size());
    close(tube[1]);
    QFile f;
    ASSERT_TRUE(f.open(tube[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(LitFichierSurPagesLarges(f), contenu);
}
