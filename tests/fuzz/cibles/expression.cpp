// Expressions of the language: the first line of the input is compiled against a small document
// (as a plain function, a fitted model or a differential equation, by the input's length), then
// evaluated on every row of a page with its derivatives. A compilation that fails leaves no tree,
// a message and the parameter counts as they were; evaluation never raises.
#include "fuzz_document.h"
#include "fuzz_outils.h"

namespace {

constexpr std::size_t tailleMax = 2048;

void EvaluePage(Telement* arbre, const char* lieu)
{
    fuzz::Appelle(lieu, [&] {
        for (int p = 1; p <= NbrePages; ++p) {
            Tpage& page = *tabPages[p];
            page.AffecteVariableP(false);
            AffecteConstParam(page, false);
            NbrePointsCourant = page.nmes();
            for (int i = 0; i < page.nmes(); ++i) {
                AffecteLigne(i);
                EvalueElement(arbre);
            }
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    fuzz::DocumentNeuf();
    const bool ajuste = size & 1;
    const int ordreEqua = int(size / 2 % 3);
    angleEnDegre = size & 8;

    Tgrandeur* y = fuzz::AjouteDonnee(QStringLiteral("y"), QStringLiteral("V"), Variable);
    Tfonction f;
    f.expression = fuzz::Lignes(data, size).value(0);
    f.addrY = y;
    for (int i = 0; i < NbreGrandeurs; ++i)
        f.depend.set(i);

    const int paramAvant = NbreParametres[ParamNormal];
    int pos = 0, lon = 0;
    bool ok = false;
    fuzz::Appelle("compileF", [&] { ok = compileF(f, pos, lon, ajuste, ParamNormal, ordreEqua); });
    if (!ok) {
        fuzz::Exige(!f.calcul, "compileF", QStringLiteral("a failure that keeps a tree"));
        fuzz::Exige(!texteErreurCompile.isEmpty(), "compileF", QStringLiteral("a failure without a message"));
        fuzz::Exige(NbreParametres[ParamNormal] == paramAvant, "compileF",
                    QStringLiteral("a failure that keeps its new parameters"));
        fuzz::Exige(pos >= 0 && pos <= f.expression.size() + 1 && lon >= 0, "compileF",
                    QStringLiteral("error at %1 (%2 long) in a text of %3")
                        .arg(pos)
                        .arg(lon)
                        .arg(f.expression.size()));
        return 0;
    }
    if (!f.calcul)
        return 0;

    fuzz::Appelle("Tfonction on a compiled tree", [&] {
        TgenreGrandeur genre = Variable;
        f.genreFonction(genre);
        f.SetDependF();
        f.ChercheDebutDepend();
    });
    EvaluePage(f.calcul.get(), "EvalueElement");
    for (const char* nom : {"t", "x", "m"}) {
        Tgrandeur* g = tabGrandeurs[IndexGrandeur(QString::fromLatin1(nom))];
        Pelement derivee;
        fuzz::Appelle("DeriveeElement", [&] { derivee = DeriveeElement(f.calcul.get(), g); });
        if (derivee)
            EvaluePage(derivee.get(), "EvalueElement of a derivative");
    }
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        Pelement derivee;
        fuzz::Appelle("DeriveeElement by a parameter",
                      [&] { derivee = DeriveeElement(f.calcul.get(), tabParametres[ParamNormal][k]); });
        if (derivee)
            EvaluePage(derivee.get(), "EvalueElement of a derivative by a parameter");
    }
    return 0;
}
