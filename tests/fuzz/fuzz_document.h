#pragma once
// A small measured document, made anew for every input of the targets that compile expressions:
// two pages of eight rows with the time t (s), the position x (m) and the mass m (kg, one value a
// page). Messages meant for the user are swallowed.
#include "fuzz_outils.h"
#include "io/tw3_ecriture.h"
#include "model/compile.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <cmath>
#include <memory>

namespace fuzz {

class UtilisateurMuet : public TinterfaceUtilisateur {
public:
    // A reader that tells its failure itself leaves no text for its caller to tell.
    int erreursDites = 0;
    void erreur(const QString&, int) override { ++erreursDites; }
    bool question(const QString&, int, bool) override { return false; }
    void message(const QString&) override {}
    bool ouvreDocument(const QString&) override { return false; }
    bool choisitRepertoire(QString&) override { return false; }
};

inline constexpr int lignesDocument = 8;
inline constexpr int pagesDocument = 2;

// Once per process: the document model and a silent user.
inline UtilisateurMuet& Muet()
{
    static UtilisateurMuet muet;
    return muet;
}

inline void InitialiseDocument()
{
    FixeInterfaceUtilisateur(&Muet());
    FixePompeMessages({});
    InitialisationCompile();
}

inline Tgrandeur* AjouteDonnee(const QString& nom, const QString& unite, TgenreGrandeur genre)
{
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, unite, QString(), genre);
    g->fonct->genreC = g_experimentale;
    const TcodeGrandeur index = AjouteGrandeur(g);
    return tabGrandeurs[index];
}

// The pages as a reader must leave them: a current page when there are pages, and no page of
// more rows than its columns hold.
inline void ExigeDocumentSain(const char* lieu)
{
    Exige(NbrePages >= 0 && NbrePages <= NbreMaxPages, lieu, QStringLiteral("page count"));
    Exige(NbrePages == 0 || (pageCourante >= 1 && pageCourante <= NbrePages), lieu,
          QStringLiteral("no current page"));
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage& page = *tabPages[p];
        Exige(page.nmes() >= 0 && page.nmes() <= page.NmesMax, lieu, QStringLiteral("rows past the columns"));
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (tabGrandeurs[i]->genreG == Variable)
                Exige(page.ValeurVar[i].size() > static_cast<std::size_t>(page.nmes()), lieu,
                      QStringLiteral("a column shorter than the page"));
    }
}

// Every quantity of the document bears a name that the name check accepts and that no other
// quantity bears, so that expressions can use it: what a reader of outside input must leave.
inline void ExigeNomsValides(const char* lieu)
{
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const QString nom = tabGrandeurs[i]->nom;
        fuzz::Exige(VerifNom(nom, static_cast<TcodeGrandeur>(i)), lieu,
                    QStringLiteral("a quantity named \"%1\": %2").arg(nom, texteErreurCompile));
    }
}

// The document as a copy of it is written: what a refused reading must leave as it found it.
inline QByteArray OctetsDocument(const char* lieu)
{
    static const QString chemin = Fichier(nullptr, 0, QStringLiteral("etat.tw3"));
    bool ecrit = false;
    Appelle(lieu, [&] { ecrit = EcritFichierTw3(chemin, TmodeEcritureTw3::copie); });
    Exige(ecrit, lieu, QStringLiteral("the document cannot be written"));
    QFile f(chemin);
    Exige(f.open(QIODevice::ReadOnly), lieu, chemin);
    return f.readAll();
}

// The document as it stands before each input, with the settings an input may have changed.
inline void DocumentNeuf()
{
    RazDocument();
    modeAcquisition = acqClavier;
    BoucleEnCours = false;
    simulationLog = false;
    uniteSIActive = false;
    angleEnDegre = false;
    modeLatex = false;
    texteErreurCompile.clear();
    texteErreurCalcul.clear();

    const Tgrandeur* t = AjouteDonnee(QStringLiteral("t"), QStringLiteral("s"), Variable);
    const Tgrandeur* x = AjouteDonnee(QStringLiteral("x"), QStringLiteral("m"), Variable);
    const Tgrandeur* m = AjouteDonnee(QStringLiteral("m"), QStringLiteral("kg"), Constante);
    for (int p = 1; p <= pagesDocument; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        Tpage& page = *tabPages[p];
        page.Numero = static_cast<TCodePage>(p);
        page.Fnmes = lignesDocument;
        for (int i = 0; i < lignesDocument; ++i) {
            page.ValeurVar[t->indexG][i] = 0.1 * i;
            page.ValeurVar[x->indexG][i] = p * std::sin(0.7 * i) + 0.05 * i;
        }
        page.ValeurConst[m->indexG] = 0.25 * p;
    }
    NbrePages = pagesDocument;
    pageCourante = 1;
    tabPages[1]->AffecteVariableP(false);
}

} // namespace fuzz
