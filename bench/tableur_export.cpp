// Exporting a page of 10^6 rows and 4 quantities as tab-separated text (the writing part of the
// export, without its columns dialog), beside a plain loop of std::to_chars into one buffer
// written with a single fwrite. The rate is in bytes of the file written.
#include "io/texte_export.h"
#include "model/compile.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"

#include "ratios.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int nbreLignes = 1000000;
constexpr int nbreColonnes = 4;

QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

double Valeur(int colonne, int i)
{
    const double x = i * 1e-4;
    switch (colonne) {
    case 0:
        return x;
    case 1:
        return std::sin(2 * 3.141592653589793 * x);
    case 2:
        return std::exp(-x) * 1e-3;
    default:
        return i * 12.5;
    }
}

// The document once: t, u, v, w on one page.
void Document()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    InitialisationCompile();
    RazDocument();
    const char* noms[nbreColonnes] = {"t", "u", "v", "w"};
    const char* unites[nbreColonnes] = {"s", "V", "V", "A"};
    for (int c = 0; c < nbreColonnes; ++c)
        tabGrandeurs[AjouteGrandeurExp(QString::fromLatin1(noms[c]), Variable)]->AffecteNomUnite(
            QString::fromLatin1(unites[c]));
    NouvellePage();
    Tpage& page = *tabPages[1];
    page.EcritNmes(nbreLignes);
    for (int c = 0; c < nbreColonnes; ++c)
        for (int i = 0; i < nbreLignes; ++i)
            page.ValeurVar[c][static_cast<std::size_t>(i)] = Valeur(c, i);
}

void BM_ExportTableur(benchmark::State& etat)
{
    Document();
    const QString nom = Dossier().filePath(QStringLiteral("export.txt"));
    TexportTableur choix;
    choix.variables = {0, 1, 2, 3};
    for (auto _ : etat)
        EcritFichierTableur(nom, choix);
    etat.SetBytesProcessed(etat.iterations() * QFileInfo(nom).size());
}

// The floor: every value converted to 15 significant digits into one buffer, one fwrite.
void BM_ToCharsFwrite(benchmark::State& etat)
{
    Document();
    const QByteArray nom = Dossier().filePath(QStringLiteral("brut.txt")).toLocal8Bit();
    const Tpage& page = *tabPages[1];
    std::vector<char> tampon(static_cast<std::size_t>(nbreLignes) * nbreColonnes * 26 + 64);
    std::size_t taille = 0;
    for (auto _ : etat) {
        char* p = tampon.data();
        char* const fin = p + tampon.size();
        for (int i = 0; i < nbreLignes; ++i) {
            for (int c = 0; c < nbreColonnes; ++c) {
                if (c > 0)
                    *p++ = '\t';
                p = std::to_chars(p, fin, page.ValeurVar[c][static_cast<std::size_t>(i)],
                                  std::chars_format::general, 15)
                        .ptr;
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        taille = static_cast<std::size_t>(p - tampon.data());
        std::FILE* f = std::fopen(nom.constData(), "wb");
        std::fwrite(tampon.data(), 1, taille, f);
        std::fclose(f);
    }
    etat.SetBytesProcessed(etat.iterations() * static_cast<std::int64_t>(taille));
}

} // namespace

BENCHMARK(BM_ExportTableur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsFwrite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ratios::Execute(argc, argv, {{"BM_ExportTableur", "BM_ToCharsFwrite", "goal: at most 2"}});
}
