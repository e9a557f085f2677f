// Writing and reading an XML document of 32 pages of 10^5 rows and 4 experimental variables,
// beside the native writer and reader on the same document in the same run. Goal: each XML time
// within 3 times the native one. The rate is in bytes of the file.
#include "io/tw3.h"
#include "io/txml.h"
#include "model/compile.h"
#include "ratios.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

constexpr int nbrePages = 32;
constexpr int nbreLignes = 100000;

QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

QString Chemin(const char* nom)
{
    return Dossier().filePath(QString::fromLatin1(nom));
}

void PrepareDocument()
{
    InitialisationCompile();
    RazDocument();
    for (const char* nom : {"t", "u", "v", "w"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, "V", QString(), Variable);
        AjouteGrandeur(g);
    }
    for (int p = 1; p <= nbrePages; ++p) {
        NouvellePage();
        Tpage& page = *tabPages[p];
        page.EcritNmes(nbreLignes);
        for (int i = 0; i < nbreLignes; ++i) {
            const double t = i * 1e-4;
            const auto r = static_cast<std::size_t>(i);
            page.ValeurVar[0][r] = t;
            page.ValeurVar[1][r] = std::sin(2 * 3.141592653589793 * p * t);
            page.ValeurVar[2][r] = std::exp(-t) * 1e-3;
            page.ValeurVar[3][r] = i % 97 == 0 ? std::nan("") : i * 12.5;
        }
    }
    pageCourante = 1;
}

qint64 Taille(const char* nom)
{
    return QFile(Chemin(nom)).size();
}

bool DocumentRelu()
{
    return NbrePages == nbrePages && tabPages[nbrePages]->nmes() == nbreLignes;
}

void BM_EcritureXML(benchmark::State& etat)
{
    PrepareDocument();
    for (auto _ : etat)
        EcritDocumentXML(Chemin("document.txml"));
    etat.SetBytesProcessed(etat.iterations() * Taille("document.txml"));
}

void BM_LectureXML(benchmark::State& etat)
{
    PrepareDocument();
    EcritDocumentXML(Chemin("document.txml"));
    for (auto _ : etat) {
        RazDocument();
        if (!LitDocumentXML(Chemin("document.txml")) || !DocumentRelu())
            etat.SkipWithError("the pages did not come back");
    }
    etat.SetBytesProcessed(etat.iterations() * Taille("document.txml"));
}

void BM_EcritureNatif(benchmark::State& etat)
{
    PrepareDocument();
    for (auto _ : etat)
        EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    etat.SetBytesProcessed(etat.iterations() * Taille("document.tw3"));
}

void BM_LectureNatif(benchmark::State& etat)
{
    PrepareDocument();
    EcritFichierTw3(Chemin("document.tw3"), TmodeEcritureTw3::copie);
    for (auto _ : etat) {
        RazDocument();
        NomFichierData = Chemin("document.tw3");
        if (!LitFichierTw3() || !DocumentRelu())
            etat.SkipWithError("the pages did not come back");
    }
    etat.SetBytesProcessed(etat.iterations() * Taille("document.tw3"));
}

} // namespace

BENCHMARK(BM_EcritureXML)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LectureXML)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EcritureNatif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LectureNatif)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return ratios::Execute(argc, argv,
                           {{"BM_EcritureXML/iterations:3", "BM_EcritureNatif/iterations:3", "goal: at most 3"},
                            {"BM_LectureXML/iterations:3", "BM_LectureNatif/iterations:3", "goal: at most 3"}});
}
