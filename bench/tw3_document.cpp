// Writing and reading a native document of 4 pages of 10^6 rows and 4 experimental variables,
// beside fwrite and fread of the same bytes, and their ratios in the same run. The rate is in
// bytes of the file. The writes are repeated and their medians compared, the runs of
// the benchmarks interleaved so that a machine whose load changes weighs on both alike.
#include "document_essai.h"
#include "io/tw3.h"
#include "io/tw3_page.h"
#include "model/compile.h"
#include "ratios.h"
#include "util/tavutil_fichier.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int nbrePages = 4;
constexpr int nbreLignes = 1000000;

using essai::Chemin;

void PrepareDocument()
{
    essai::PrepareDocument(nbrePages, nbreLignes);
}

// The file read as the new document, the way the program opens one.
void LitDocument(const QString& nom)
{
    RazDocument();
    NomFichierData = nom;
    LitFichierTw3();
}

qint64 TailleFichier()
{
    return QFile(Chemin("document.tw3")).size();
}

// The document saved (as a copy, which leaves it as it is) by the writer as the program runs it
// (argument -1) and with its own thread alone (0).
void BM_EcritureDocument(benchmark::State& etat)
{
    PrepareDocument();
    blocsEcritureTw3.fils = static_cast<int>(etat.range(0));
    for (auto _ : etat)
        if (!EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie))
            etat.SkipWithError("the document could not be written");
    blocsEcritureTw3.fils = -1;
    etat.SetBytesProcessed(etat.iterations() * TailleFichier());
}

void BM_LectureDocument(benchmark::State& etat)
{
    PrepareDocument();
    EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    for (auto _ : etat) {
        LitDocument(Chemin("document.tw3"));
        if (NbrePages != nbrePages || tabPages[nbrePages]->nmes() != nbreLignes)
            etat.SkipWithError("the pages did not come back");
    }
    etat.SetBytesProcessed(etat.iterations() * TailleFichier());
}

// What making the pages costs the document model alone: 4 pages grown to 10^6 rows.
void BM_PagesSeules(benchmark::State& etat)
{
    PrepareDocument();
    for (auto _ : etat) {
        for (int p = 1; p <= NbrePages; ++p)
            tabPages[p].reset();
        NbrePages = 0;
        for (int p = 1; p <= nbrePages; ++p) {
            NouvellePage();
            tabPages[p]->EcritNmes(nbreLignes);
        }
    }
}

std::vector<char> Octets()
{
    QFile f(Chemin("document.tw3"));
    f.open(QIODevice::ReadOnly);
    const QByteArray octets = f.readAll();
    return {octets.begin(), octets.end()};
}

// The same bytes handed to fwrite a MiB at a time, as a writer with a large buffer hands them
// over (one call for the whole file is slower here: the system holds back one huge write more
// than many), into the file `nom`; with `disque`, as a save stores a document: into a new file of
// the same folder, flushed to the disk and closed, then put in place of the previous one.
bool StockeOctets(const std::vector<char>& octets, const QByteArray& nom, bool disque)
{
    const QByteArray ecrit = disque ? nom + ".nouveau" : nom;
    std::FILE* f = std::fopen(ecrit.constData(), "wb");
    if (f == nullptr)
        return false;
    constexpr std::size_t morceau = std::size_t{1} << 20;
    bool reussi = true;
    for (std::size_t debut = 0; reussi && debut < octets.size(); debut += morceau) {
        const std::size_t n = std::min(morceau, octets.size() - debut);
        reussi = std::fwrite(octets.data() + debut, 1, n, f) == n;
    }
    if (disque)
        reussi = reussi && std::fflush(f) == 0 && fdatasync(fileno(f)) == 0;
    reussi = std::fclose(f) == 0 && reussi;
    return reussi && (!disque || std::rename(ecrit.constData(), nom.constData()) == 0);
}

void EcritureBrute(benchmark::State& etat, const char* fichier, bool disque)
{
    PrepareDocument();
    EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    const std::vector<char> octets = Octets();
    const QByteArray nom = Chemin(fichier).toLocal8Bit();
    // The system's first pass over memory never yet handed to a file costs it more than storing
    // the bytes (several times the following passes on a virtual machine), which the writer of the
    // document pays for its few small blocks only: it is left out of the timed stores.
    if (!StockeOctets(octets, nom, disque))
        etat.SkipWithError("the bytes could not be stored");
    for (auto _ : etat)
        if (!StockeOctets(octets, nom, disque))
            etat.SkipWithError("the bytes could not be stored");
    etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(octets.size()));
}

void BM_EcritureBrute(benchmark::State& etat)
{
    EcritureBrute(etat, "brut.tw3", true);
}

// Left in the system's cache: what the processor alone spends to hand the bytes over.
void BM_EcritureBruteEnCache(benchmark::State& etat)
{
    EcritureBrute(etat, "cache.tw3", false);
}

void BM_LectureBrute(benchmark::State& etat)
{
    PrepareDocument();
    EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    std::vector<char> octets(static_cast<std::size_t>(TailleFichier()));
    const QByteArray nom = Chemin("document.tw3").toLocal8Bit();
    for (auto _ : etat) {
        std::FILE* f = std::fopen(nom.constData(), "rb");
        benchmark::DoNotOptimize(std::fread(octets.data(), 1, octets.size(), f));
        std::fclose(f);
    }
    etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(octets.size()));
}

} // namespace

constexpr int repetitionsEcriture = 7;
BENCHMARK(BM_EcritureDocument)
    ->Arg(-1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitionsEcriture);
BENCHMARK(BM_LectureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PagesSeules)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EcritureBrute)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitionsEcriture);
BENCHMARK(BM_EcritureBruteEnCache)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitionsEcriture);
BENCHMARK(BM_LectureBrute)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The repetitions of the writes run in turn with those of their references.
    std::vector<char*> arguments(argv, argv + argc);
    std::string entrelace = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, entrelace.data());
    int n = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // Reading at 300 MB/s against fread's 640-700 MB/s of a quiet machine; writing at 0.8 times
    // the rate of fwrite storing the same bytes the same way, with the writer's threads (-1) and
    // with its own thread alone (0).
    const std::string fois = "/iterations:1/repeats:" + std::to_string(repetitionsEcriture);
    const std::string document = "BM_EcritureDocument/-1" + fois;
    const std::string brut = "BM_EcritureBrute" + fois;
    return ratios::Execute(
        n, arguments.data(),
        {{"BM_LectureDocument/iterations:3", "BM_LectureBrute/iterations:3", "goal: at most 2.2"},
         {document, brut, "goal: at most 1.25"},
         {"BM_EcritureDocument/0" + fois, brut, "one thread"},
         {document, "BM_EcritureBruteEnCache" + fois, "without the flush to the disk"}});
}
