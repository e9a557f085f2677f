// The native document: the input is a .tw3 file, read as the program opens one into an emptied
// document. A failure is told to the user: by the reader's own message box, or by the message it
// leaves in erreurFichier, which the frame shows. A document read is written back, reads again, and is then
// written to the same bytes. The same file is also merged into a small measured document and its calculations
// imported there: only the exceptions their headers announce may leave them, and the file is closed whatever
// happens.
#include "io/tw3.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_fichier.h"

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 14;

TvueDocumentMemoire vue;

// Counts the message boxes the reader shows.
class UtilisateurTemoin : public fuzz::UtilisateurMuet {
public:
    void erreur(const QString& message, int) override
    {
        if (!message.trimmed().isEmpty())
            ++erreurs;
    }
    int erreurs = 0;
};

UtilisateurTemoin utilisateur;

void ExigeFerme(const char* lieu)
{
    fuzz::Exige(!fichierTexte.EstOuvert(), lieu, QStringLiteral("the file is left open"));
}

bool Lit(const QString& chemin)
{
    RazDocument();
    vue.Vide();
    NomFichierData = chemin;
    utilisateur.erreurs = 0;
    bool lu = false;
    fuzz::Appelle("LitFichierTw3", [&] { lu = LitFichierTw3(); });
    ExigeFerme("LitFichierTw3");
    fuzz::Exige(!lectureEnCours, "LitFichierTw3", QStringLiteral("lectureEnCours is left set"));
    fuzz::Exige(lu || !erreurFichier.isEmpty() || utilisateur.erreurs > 0, "LitFichierTw3",
                QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || (pageCourante >= 1 && pageCourante <= NbrePages), "LitFichierTw3",
                QStringLiteral("a document read without a current page"));
    return lu;
}

// The document written into the copy file; its bytes.
QByteArray Ecrit(const QString& chemin)
{
    fuzz::Exige(EcritFichierTw3(chemin, TmodeEcritureTw3::copie), "EcritFichierTw3",
                QStringLiteral("a document read cannot be written"));
    QFile f(chemin);
    fuzz::Exige(f.open(QIODevice::ReadOnly), "EcritFichierTw3", chemin);
    return f.readAll();
}

// What a second read must find as the first: the quantities with their kinds (the variables in
// their order, then the others in theirs, as the file lists them), the pages and the rows of each.
QString Structure()
{
    QString s;
    for (const bool variables : {true, false})
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (const Tgrandeur& g = *tabGrandeurs[i]; (g.genreG == Variable) == variables)
                s +=
                    QStringLiteral("%1 kind %2/%3; ").arg(g.nom).arg(int{g.genreG}).arg(int{g.fonct->genreC});
    s += QStringLiteral("pages %1:").arg(NbrePages);
    for (int p = 1; p <= NbrePages; ++p)
        s += QStringLiteral(" %1").arg(tabPages[p] ? tabPages[p]->nmes() : -1);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    FixeInterfaceUtilisateur(&utilisateur);
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("document.tw3"));
    if (Lit(chemin)) {
        static const QString copie = fuzz::Fichier(nullptr, 0, QStringLiteral("copie.tw3"));
        const QString lue = Structure();
        const QByteArray premiere = Ecrit(copie);
        fuzz::Exige(Lit(copie), "LitFichierTw3",
                    QStringLiteral("a document written back does not read again: ") + erreurFichier);
        const QString relue = Structure();
        fuzz::Exige(relue == lue, "LitFichierTw3",
                    QStringLiteral("a document written back reads as another:\n%1\n%2").arg(lue, relue));
        fuzz::Exige(Ecrit(copie) == premiere, "EcritFichierTw3",
                    QStringLiteral("a document read again is not written to the same bytes"));
    }

    fuzz::DocumentNeuf();
    vue.Vide();
    fuzz::Appelle<EInOutError, EFichierIncorrect, std::bad_alloc>("AjouteFichierTw3",
                                                                  [&] { AjouteFichierTw3(chemin); });
    ExigeFerme("AjouteFichierTw3");

    fuzz::DocumentNeuf();
    vue.Vide();
    fuzz::Appelle("ImporteCalculsTw3", [&] { ImporteCalculsTw3(chemin); });
    ExigeFerme("ImporteCalculsTw3");
    finFichier = false;
    ligneCourante.clear();
    return 0;
}
