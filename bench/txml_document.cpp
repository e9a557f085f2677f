// Writing and reading an XML document of 32 pages of 10^5 rows and 4 experimental variables,
// beside the native writer and reader on the same document in the same run. Goal: each XML time
// within 3 times the native one. The rate is in bytes of the file.
#include "document_essai.h"
#include "io/tw3.h"
#include "io/txml.h"
#include "model/compile.h"
#include "ratios.h"

#include <QFile>

namespace {

// With the 4 variables, 32 × 100000 rows make 12.8 million values for each write or read.
constexpr int nbrePages = 32;
constexpr int nbreLignes = 100000;

using essai::Chemin;

void PrepareDocument()
{
    essai::PrepareDocument(nbrePages, nbreLignes);
}

qint64 Taille(const char* nom)
{
    return QFile(Chemin(nom)).size();
}

// The page count is tested first, so the last page is reached only when it is there. Just that
// page's row count is compared, not the values.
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

// Writes its own file before the timed loop, so it does not depend on the writing benchmark having
// run.
void BM_LectureXML(benchmark::State& etat)
{
    PrepareDocument();
    EcritDocumentXML(Chemin("document.txml"));
    for (auto _ : etat) {
        // Kept inside the timed loop here and in the native reader, so that its cost weighs on
        // both sides of the ratio.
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
        // LitFichierTw3 takes no path: the name goes through this global, set again after each
        // RazDocument.
        NomFichierData = Chemin("document.tw3");
        if (!LitFichierTw3() || !DocumentRelu())
            etat.SkipWithError("the pages did not come back");
    }
    etat.SetBytesProcessed(etat.iterations() * Taille("document.tw3"));
}

} // namespace

// The fixed count also becomes part of the benchmark's name, as /iterations:3. Changing it on one
// of these four lines means changing the matching name in main.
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
