// Importing a semicolon table of 10^6 rows and 4 columns with decimal commas (about 40 MB) as a
// new document, beside a plain std::from_chars loop over the same bytes, and their ratio in the
// same run. The rate is in bytes of the file.
#include "io/csv.h"
#include "model/compile.h"
#include "ratios.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int nbreLignes = 1000000;

QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

QString Chemin()
{
    return Dossier().filePath(QStringLiteral("table.csv"));
}

// Written once: a names line, a units line, then the rows.
const QByteArray& Table()
{
    static const QByteArray octets = [] {
        QByteArray t = "t;u;v;w\r\ns;V;V;A\r\n";
        t.reserve(45 * nbreLignes);
        char ligne[128];
        for (int i = 0; i < nbreLignes; ++i) {
            const double x = i * 1e-4;
            const int n = std::snprintf(ligne, sizeof ligne, "%.4f;%.6f;%.6e;%.3f\r\n", x,
                                        std::sin(2 * 3.141592653589793 * x), std::exp(-x) * 1e-3, i * 12.5);
            for (int k = 0; k < n; ++k)
                if (ligne[k] == '.')
                    ligne[k] = ',';
            t.append(ligne, n);
        }
        QFile f(Chemin());
        f.open(QIODevice::WriteOnly);
        f.write(t);
        return t;
    }();
    return octets;
}

void BM_ImportCSV(benchmark::State& etat)
{
    InitialisationCompile();
    const qint64 taille = Table().size();
    for (auto _ : etat) {
        RazDocument();
        if (!ImporteFichierCSV(Chemin(), true, false) || tabPages[1]->nmes() != nbreLignes || NbreGrandeurs != 4)
            etat.SkipWithError("the table did not come back");
    }
    etat.SetBytesProcessed(etat.iterations() * taille);
}

// The floor: the file read and every field converted, nothing else.
void BM_FromCharsBrut(benchmark::State& etat)
{
    const qint64 taille = Table().size();
    const QByteArray nom = Chemin().toLocal8Bit();
    std::vector<char> octets(static_cast<std::size_t>(taille));
    for (auto _ : etat) {
        std::FILE* f = std::fopen(nom.constData(), "rb");
        const std::size_t lus = std::fread(octets.data(), 1, octets.size(), f);
        std::fclose(f);
        double somme = 0;
        char champ[64];
        const char* p = octets.data();
        const char* fin = p + lus;
        while (p < fin && *p != '\n')
            ++p; // names
        ++p;
        while (p < fin && *p != '\n')
            ++p; // units
        ++p;
        while (p < fin) {
            std::size_t n = 0;
            while (p < fin && *p != ';' && *p != '\r' && *p != '\n' && n < sizeof champ) {
                champ[n++] = *p == ',' ? '.' : *p;
                ++p;
            }
            double x = 0;
            std::from_chars(champ, champ + n, x);
            somme += x;
            ++p;
        }
        benchmark::DoNotOptimize(somme);
    }
    etat.SetBytesProcessed(etat.iterations() * taille);
}

} // namespace

BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsBrut)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // 150 MB/s against the loop's 330 MB/s of a quiet machine.
    return ratios::Execute(argc, argv, {{"BM_ImportCSV", "BM_FromCharsBrut", "goal: at most 2.2"}});
}
