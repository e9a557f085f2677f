// A recording of t, x, y with a product and a filtered column, fitted, saved and read back: every
// column holds, bit for bit, the values this program gives it, after the compilation, after the
// fit and after reading the native and XML documents back.
#include "../fit/modelisation_factice.h"
#include "io/tw3.h"
#include "io/txml.h"
#include "model/compile.h"
#include "model/compile_fourier.h"
#include "shell/valeurs_memo.h"
#include "util/fft.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int lignesRelues = 40000;

const QStringList memoRelu = {"p=x*y", "g=FILTRE(x,1/(1+j*f/2000))", "xm=MOY(x)", "ym=MAX(y)"};

std::uint64_t Empreinte(const double* v, std::size_t n)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto* octet = reinterpret_cast<const unsigned char*>(v);
    for (std::size_t i = 0; i < n * sizeof(double); ++i)
        h = (h ^ octet[i]) * 1099511628211ull;
    return h;
}

std::uint64_t Empreinte(const TVecteur& v, int n)
{
    return Empreinte(v.data(), std::min(v.size(), static_cast<std::size_t>(std::max(n, 0))));
}

// Each column of the current page by name, with its uncertainty, and its smoothed copy and
// spectrum where it has them (the filtered column has none: its spectrum is only the transform's room);
// the model's values and the constants and parameters of the page.
std::map<std::string, std::uint64_t> Empreintes()
{
    std::map<std::string, std::uint64_t> e;
    const Tpage& page = *tabPages[pageCourante];
    const int n = page.nmes();
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur& g = *tabGrandeurs[k];
        const std::string nom = g.nom.toStdString();
        if (g.genreG != Variable) {
            e[nom] = Empreinte(&page.ValeurConst[static_cast<std::size_t>(k)], 1);
            continue;
        }
        e[nom] = Empreinte(page.ValeurVar[k], n);
        // Read as the table reads it, whether the column holds storage or none (NaN everywhere).
        e[nom + ".u"] = Empreinte(page.IncertVar[k].Copie(), n);
        if (!page.ValeurLisse[k].empty())
            e[nom + ".lisse"] = Empreinte(page.ValeurLisse[k], n);
        if (!page.FFTreel[k].empty()) {
            e[nom + ".re"] = Empreinte(page.FFTreel[k], page.NbreFFT);
            e[nom + ".im"] = Empreinte(page.FFTimag[k], page.NbreFFT);
        }
    }
    if (NbreModeles >= 1 && !page.ValeurTheorique[1].empty())
        e["modele"] = Empreinte(page.ValeurTheorique[1], n);
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        const std::string nom = tabParametres[ParamNormal][k]->nom.toStdString();
        e[nom] = Empreinte(&page.ValeurParam[ParamNormal][k], 1);
        e[nom + ".u"] = Empreinte(&page.incertParam[k], 1);
    }
    return e;
}

void Compare(const std::map<std::string, std::uint64_t>& obtenues,
             const std::map<std::string, std::uint64_t>& attendues)
{
    for (const auto& [nom, h] : obtenues) {
        SCOPED_TRACE(nom);
        const auto it = attendues.find(nom);
        if (it == attendues.end()) {
            ADD_FAILURE() << "column not expected: {\"" << nom << "\", 0x" << std::hex << h << "ull}";
            continue;
        }
        EXPECT_EQ(h, it->second) << "now {\"" << nom << "\", 0x" << std::hex << h << "ull}";
    }
    for (const auto& [nom, h] : attendues)
        EXPECT_TRUE(obtenues.count(nom)) << "column missing: " << nom;
}

// Reproducible noise in [-1, 1).
double Bruit(std::uint32_t i)
{
    std::uint32_t x = i * 2654435761u ^ 0x9e3779b9u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xffffff) / double(1 << 23) - 1;
}

class RelectureLongue : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        ASSERT_TRUE(dossier.isValid());
        ancienneVue = FixeVueDocument(&vue);
        avecChi2 = false;
        avecLevenberg = true;
        uniteSIActive = false;
        angleEnDegre = false;
        // The filtered column and the spectra are those of the natural window over the rows alone.
        typeFenetreFFT = 0;
        avecZeroPadding = false;
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("x", Variable, g_experimentale, "V");
        Ajoute("y", Variable, g_experimentale, "V");
        MajListesGrandeurs();
        CreePages(1, 0);
        Tpage& page = *tabPages[1];
        page.EcritNmes(lignesRelues);
        constexpr double pi = 3.141592653589793;
        for (int i = 0; i < lignesRelues; ++i) {
            const auto r = static_cast<std::size_t>(i);
            const double t = i / 48000.0;
            page.ValeurVar[0][r] = t;
            page.ValeurVar[1][r] = 0.3 * std::sin(2 * pi * 440 * t) + 2 * t + 0.05 * Bruit(r);
            page.ValeurVar[2][r] = 0.2 * std::cos(2 * pi * 3000 * t) + 0.05 * Bruit(r + 7);
        }
        fenetre.abscisse = 0;
        // The model drawn over every row: the columns that depend on x are drawn from it too.
        fenetre.extrapole = true;
    }
    void TearDown() override
    {
        FixeVueDocument(ancienneVue);
        avecLevenberg = false;
        typeFenetreFFT = 0;
        avecZeroPadding = false;
        DocumentVide::TearDown();
    }

    void CompileMemo(QStringList lignes)
    {
        const TresultatCompileMemo r = CompileLignesMemo(lignes);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        vue.memo = lignes;
    }
    void Ajuste()
    {
        fenetre.Compile("x=a*t+b");
        ASSERT_EQ(NbreModeles, 1);
        Tpage& page = *tabPages[pageCourante];
        page.Debut[1] = 0;
        page.Fin[1] = page.nmes() - 1;
        page.ValeurParam[ParamNormal][Param("a")] = 1;
        page.ValeurParam[ParamNormal][Param("b")] = 0;
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page.ModeleCalcule);
    }
    // The document read back from that file as a new one, its expressions compiled as the
    // quantities window compiles them after the read.
    void Relit(const QString& nom, bool xml)
    {
        RazDocument();
        vue.Vide();
        NomFichierData = nom;
        ASSERT_TRUE(xml ? LitDocumentXML(nom) : LitFichierTw3());
        ASSERT_EQ(tabPages[pageCourante]->nmes(), lignesRelues);
        CompileMemo(vue.memo);
    }

    static int Param(const QString& nom)
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == nom)
                return k;
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 1;
    }

    QTemporaryDir dossier;
    TvueDocumentMemoire vue;
    TvueDocument* ancienneVue = nullptr;
    TmodelisationFactice fenetre;
};

// The values this program gave these columns (FNV-1a of their bytes over the rows); uncertainties
// never given read NaN on every row.
constexpr std::uint64_t manquantes = 0xcb62b00914b65183ull;
const std::map<std::string, std::uint64_t> apresCompilation = {
    {"g.u", manquantes},
    {"t.u", manquantes},
    {"x.u", manquantes},
    {"y.u", manquantes},
    {"g", 0xfb51723f62fd84e1ull},
    {"p", 0x2524dc59c2b462a6ull},
    {"p.u", manquantes},
    {"t", 0xd7943cbfab0702bbull},
    {"x", 0xb14f989294b9e226ull},
    {"x.im", 0x57543969928a51bfull},
    {"x.re", 0xb72549ed76fefcbfull},
    {"xm", 0x9d40fff7a370fdc2ull},
    {"y", 0xa91ec7c3aefcf49eull},
    {"ym", 0x1d03de399cb5f738ull},
};
const std::map<std::string, std::uint64_t> apresAjustement = {
    {"g.u", manquantes},
    {"t.u", manquantes},
    {"x.u", manquantes},
    {"y.u", manquantes},
    {"a", 0x1d376aca747497full},
    {"a.u", 0xef5e3e083773979ull},
    {"b", 0xf19fbf8f3087b4a1ull},
    {"b.u", 0x3fc8655d09a7e09full},
    {"g", 0xfb51723f62fd84e1ull},
    {"g.lisse", 0xfb51723f62fd84e1ull},
    {"modele", 0x13235fa686bbf902ull},
    {"p", 0x2524dc59c2b462a6ull},
    {"p.lisse", 0x7a875975bca8319cull},
    {"p.u", manquantes},
    {"t", 0xd7943cbfab0702bbull},
    {"x", 0xb14f989294b9e226ull},
    {"x.im", 0x57543969928a51bfull},
    {"x.lisse", 0x13235fa686bbf902ull},
    {"x.re", 0xb72549ed76fefcbfull},
    {"xm", 0x9d40fff7a370fdc2ull},
    {"y", 0xa91ec7c3aefcf49eull},
    {"ym", 0x1d03de399cb5f738ull},
};
// Read back from the native document or from the XML one alike.
const std::map<std::string, std::uint64_t> apresRelecture = {
    {"g.u", manquantes},
    {"t.u", manquantes},
    {"x.u", manquantes},
    {"y.u", manquantes},
    {"a", 0xc99a10eca7f09978ull},
    {"a.u", 0x9dcb68d67be7430aull},
    {"b", 0x50fad3f870a4f505ull},
    {"b.u", 0x24f1025fe14c1e3eull},
    {"g", 0x4ca06a5f1d0517d6ull},
    {"p", 0x1df7a69feae6ff10ull},
    {"p.u", manquantes},
    {"t", 0x220a11a92c51b372ull},
    {"x", 0x92f39ed1a360ff22ull},
    {"x.im", 0xe9897a3e74813c07ull},
    {"x.re", 0x5228088a7874247full},
    {"xm", 0x9d40fff7a370fdc2ull},
    {"y", 0xc686eb69abf8b89bull},
    {"ym", 0x1d03de399cb5f738ull},
};

TEST_F(RelectureLongue, ColumnsKeepTheirBytesThroughCompileFitAndReopen)
{
    CompileMemo(memoRelu);
    {
        SCOPED_TRACE("compiled");
        Compare(Empreintes(), apresCompilation);
        // Computed from data given without uncertainties, the columns hold no room for theirs.
        for (const char* nom : {"p", "g"})
            EXPECT_FALSE(tabPages[1]->IncertVar[IndexGrandeur(nom)].alloue()) << nom;
    }
    Ajuste();
    {
        SCOPED_TRACE("fitted");
        // The columns that read the model wait to be drawn, then hold what the fit gave them.
        for (const char* nom : {"p", "g"})
            EXPECT_TRUE(tabPages[1]->LissesDues.test(static_cast<std::size_t>(IndexGrandeur(nom)))) << nom;
        CalculeLissesDues(*tabPages[1]);
        Compare(Empreintes(), apresAjustement);
    }
    const QString tw3 = dossier.filePath("long.tw3");
    const QString txml = dossier.filePath("long.txml");
    ASSERT_TRUE(EcritFichierTw3(tw3, TmodeEcritureTw3::copie));
    EcritDocumentXML(txml);
    Relit(tw3, false);
    {
        SCOPED_TRACE("native document read back");
        Compare(Empreintes(), apresRelecture);
    }
    Relit(txml, true);
    {
        SCOPED_TRACE("XML document read back");
        Compare(Empreintes(), apresRelecture);
    }
}

} // namespace
