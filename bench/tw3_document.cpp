// Writing and reading a native document of 4 pages of 10^6 rows and 4 experimental variables,
// beside one plain fwrite and one fread of the same bytes, and their ratios in the same run. The
// rate is in bytes of the file.
#include "document_essai.h"
#include "io/tw3.h"
#include "model/compile.h"
#include "ratios.h"
#include "util/tavutil_fichier.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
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

void BM_EcritureDocument(benchmark::State& etat)
{
    PrepareDocument();
    for (auto _ : etat)
        EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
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

void BM_EcritureBrute(benchmark::State& etat)
{
    PrepareDocument();
    EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    const std::vector<char> octets = Octets();
    const QByteArray nom = Chemin("brut.tw3").toLocal8Bit();
    for (auto _ : etat) {
        std::FILE* f = std::fopen(nom.constData(), "wb");
        std::fwrite(octets.data(), 1, octets.size(), f);
        std::fclose(f);
    }
    etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(octets.size()));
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

BENCHMARK(BM_EcritureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LectureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PagesSeules)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EcritureBrute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LectureBrute)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Reading at 300 MB/s against fread's 640-700 MB/s of a quiet machine; writing at 0.8 times
    // fwrite's rate.
    return ratios::Execute(argc, argv,
                           {{"BM_LectureDocument/iterations:3", "BM_LectureBrute/iterations:3", "goal: at most 2.2"},
                            {"BM_EcritureDocument/iterations:3", "BM_EcritureBrute/iterations:3",
                             "goal: at most 1.25"}});
}
