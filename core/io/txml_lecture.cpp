// The reader of the XML document: each element is handled by its name wherever it stands, the
// quantities, parameters and pages made as their elements are met, the windows' elements handed
// to their windows; elements of other names are passed over with what they hold.
#include "io/txml.h"

#include "io/tw3_fenetres.h"
#include "io/tw3_page.h"
#include "io/txml_extraction.h"
#include "io/txml_listes.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"
#include "util/pages_larges.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Elements nested deeper are passed over: no document of ours goes past four levels.
constexpr int profondeurMax = 32;

const QString texteErreurXML = QStringLiteral("File read error");

class ElementIncorrect {};

// The whole file: a long document lands on huge pages, which its columns are then scanned over.
QByteArray OctetsFichier(QFile& fichier)
{
    QByteArray octets = LitFichierSurPagesLarges(fichier);
    if (fichier.error() != QFileDevice::NoError)
        throw ElementIncorrect();
    return octets;
}

class TlectureXML {
public:
    TlectureXML(QXmlStreamReader& xml, const TlistesExtraites& extraits) : xml_(xml), extraits_(extraits) {}

    // The reader stands on the start of an element; returns with it on the element's end.
    void Noeud(int profondeur)
    {
        const QString nom = xml_.name().toString();
        if (profondeur > profondeurMax) {
            xml_.skipCurrentElement();
            return;
        }
        using Action = void (TlectureXML::*)(int);
        static const std::pair<const char16_t*, Action> actions[] = {
            {u"Tavinexo", &TlectureXML::Enfants},
            {u"SOURCE", &TlectureXML::Enfants},
            {u"OPTIONS", &TlectureXML::Enfants},
            {u"MODELE", &TlectureXML::Enfants},
            {u"VARIABLE", &TlectureXML::Variable},
            {u"CONSTANTE", &TlectureXML::Constante},
            {u"PARAMETRE", &TlectureXML::Parametre},
            {u"PARAMGLB", &TlectureXML::ParametreGlb},
            {u"Valeur", &TlectureXML::Valeur},
            {u"ValIncert", &TlectureXML::ValIncert},
            {u"ValIncert95", &TlectureXML::ValIncert95},
            {u"Commentaire", &TlectureXML::Commentaire},
            {u"Bitmap", &TlectureXML::Bitmap},
            {u"PageActive", &TlectureXML::PageActive},
            {u"DEBUT", &TlectureXML::Debut},
            {u"FIN", &TlectureXML::Fin},
        };
        for (const auto& [nomAction, action] : actions)
            if (nom == nomAction) {
                (this->*action)(profondeur);
                return;
            }
        if (NomsElementsFenetres().contains(nom)) {
            Fenetre(nom);
            return;
        }
        Feuille(nom);
    }

private:
    void Enfants(int profondeur)
    {
        for (;;) {
            xml_.readNext();
            if (xml_.hasError())
                throw ElementIncorrect();
            if (xml_.isEndElement() || xml_.atEnd())
                return;
            if (xml_.isStartElement())
                Noeud(profondeur + 1);
        }
    }

    // An element whose text is one value of the current quantity or of the document.
    void Feuille(const QString& nom)
    {
        Tgrandeur* g = GrandeurUtilisateur();
        if (nom == u"Memo") {
            VueDocument().FixeLignesMemo(LignesListe(Texte()));
        } else if (nom == u"Modelisation") {
            texteModelisation = LignesListe(Texte());
        } else if (nom == u"ModelePage") {
            ModelePage();
        } else if (nom == u"Unit" && EstParametreCourant()) {
            // The unit of a fitted parameter, which a page not shown keeps from its own model.
            tabGrandeurs[courante_]->AffecteNomUnite(Texte());
        } else if (nom == u"Unite") {
            const QString unite = Texte();
            if (g)
                g->AffecteNomUnite(unite);
        } else if (nom == u"GenreCalcul") {
            const int genre = LitNoeudEntier(xml_);
            // A quantity the document stores is typed in or a text: no other kind has values here.
            if (g && (genre == g_experimentale || genre == g_texte)) {
                g->fonct->genreC = static_cast<TgenreCalcul>(genre);
                MajListesGrandeurs();
            }
        } else if (nom == u"Description") {
            const QString description = Texte();
            // A name the file gave unusable keeps its text as the meaning.
            if (g && !description.isEmpty())
                g->fonct->expression = description;
        } else if (nom == u"Incertitude" || nom == u"IncertB") {
            const QString expression = Texte();
            if (g) {
                (nom == u"IncertB" ? g->IncertCalcB : g->IncertCalcA)->expression = expression;
                CompileIncertitude(*g);
            }
        } else if (nom == u"Trigo") {
            angleEnDegre = LitNoeudBooleen(xml_);
        } else if (nom == u"NbreDerivee") {
            // The derivative's window is odd, from 3 to 15 points.
            const int points = LitNoeudEntier(xml_);
            if (points >= 3 && points <= 15 && points % 2 == 1)
                nbrePointsDerivee = points;
        } else if (nom == u"Acquisition") {
            const QString mode = Texte();
            // Every kind the writer names is read back as the native reader does: a document made
            // from a sound or a video stays one once saved as XML (its new page comes from that
            // window again), so that Save, reopen, Save writes what the first save wrote.
            for (std::size_t m = 0; m < nomsAcquisition.size(); ++m)
                if (mode == nomsAcquisition[m])
                    modeAcquisition = static_cast<TmodeAcquisition>(m);
        } else {
            // "EULER", "Logiciel", "Date", "Precision", "Controle", "Unit" and any other name.
            xml_.skipCurrentElement();
        }
    }

    // A window's element, read by its window; one that no window reads is passed over.
    void Fenetre(const QString& nom)
    {
        const TelementFenetreXML* element = ElementFenetre(nom);
        if (!element || !element->LitConfigXML) {
            xml_.skipCurrentElement();
            return;
        }
        element->LitConfigXML(xml_);
        if (xml_.hasError() || !xml_.isEndElement() || xml_.name() != nom)
            throw ElementIncorrect();
    }

    void Variable(int profondeur) { Grandeur(::Variable, profondeur); }
    void Constante(int profondeur) { Grandeur(::Constante, profondeur); }

    void Grandeur(TgenreGrandeur genre, int profondeur)
    {
        const QString nom = xml_.attributes().value(QStringLiteral("Name")).toString();
        // Past the 100 quantities of a document, the elements of the quantity are passed over.
        courante_ = nom.isEmpty() ? grandeurInconnue : AjouteGrandeurLue(nom, genre, true);
        Enfants(profondeur);
    }

    void Parametre(int profondeur) { ParametreDe(ParamNormal, profondeur); }
    void ParametreGlb(int profondeur) { ParametreDe(ParamGlb, profondeur); }

    void ParametreDe(TgenreGrandeur pool, int profondeur)
    {
        const int k = AttributEntier(QStringLiteral("Index"));
        courante_ = grandeurInconnue;
        if (k >= 1 && k <= NbreMaxParam) {
            if (Tgrandeur* p = tabParametres[pool][k])
                p->nom = xml_.attributes().value(QStringLiteral("Name")).toString();
            NbreParametres[pool] = std::max(NbreParametres[pool], k);
            courante_ = CodeGrandeurDeParam(pool, static_cast<TCodeParam>(k));
        }
        Enfants(profondeur);
    }

    enum class Tvaleur { valeur, incertitude, incertitude95 };

    void Valeur(int) { ValeurPage(Tvaleur::valeur); }
    void ValIncert(int) { ValeurPage(Tvaleur::incertitude); }
    void ValIncert95(int) { ValeurPage(Tvaleur::incertitude95); }

    // The page the element names, made current; pages are appended up to it. Nullptr when there
    // is none (the element is then passed over).
    Tpage* PageNommee()
    {
        const int numero = AttributEntier(QStringLiteral("Page"));
        if (numero < 1 || numero > NbreMaxPages)
            return nullptr;
        while (NbrePages < numero)
            if (!NouvellePage())
                return nullptr;
        pageCourante = numero;
        return tabPages[numero].get();
    }

    // The model of its own of the page the element names.
    void ModelePage()
    {
        Tpage* page = PageNommee();
        if (!page) {
            xml_.skipCurrentElement();
            return;
        }
        page->TexteModeleP = LignesListe(Texte());
        ModelePagesIndependantes = ModelePagesIndependantes || !page->TexteModeleP.isEmpty();
    }

    void Commentaire(int)
    {
        Tpage* page = PageNommee();
        if (!page) {
            xml_.skipCurrentElement();
            return;
        }
        page->CommentaireP = Texte();
    }

    void Bitmap(int)
    {
        Tpage* page = PageNommee();
        if (!page) {
            xml_.skipCurrentElement();
            return;
        }
        page->setNomFichierBitMap(Texte());
    }

    void PageActive(int)
    {
        Tpage* page = PageNommee();
        if (!page) {
            xml_.skipCurrentElement();
            return;
        }
        page->Active = Texte().trimmed() != QLatin1String("0");
    }

    // A value of the current quantity on the page the element names.
    void ValeurPage(Tvaleur sorte)
    {
        const bool incert = sorte != Tvaleur::valeur;
        Tgrandeur* g = tabGrandeurs[courante_];
        Tpage* nommee = g ? PageNommee() : nullptr;
        // Only fitted parameters have an uncertainty at 95 %.
        if (!nommee || (sorte == Tvaleur::incertitude95 && g->genreG != ParamNormal)) {
            xml_.skipCurrentElement();
            return;
        }
        Tpage& page = *nommee;
        switch (g->genreG) {
        case ::Variable:
            if (courante_ >= NbreGrandeurs) {
                xml_.skipCurrentElement();
            } else if (!incert && g->fonct->genreC == g_texte) {
                // The page takes as many rows as the column has cells, as for numbers.
                const QStringList cellules = LignesListe(TexteListeLu());
                const int n = std::min(static_cast<int>(cellules.size()), NbreLignesMax);
                if (page.nmes() < n)
                    page.EcritNmes(n);
                for (int r = 0; r < n; ++r)
                    page.setTexteVar(courante_, r, cellules[r]);
            } else {
                Colonne(page, incert);
            }
            return;
        case ::Constante: {
            const QString texte = Texte();
            if (courante_ >= NbreGrandeurs)
                return;
            if (!incert && g->fonct->genreC == g_texte)
                page.TexteConst[courante_] = texte;
            else
                (incert ? page.IncertConst : page.ValeurConst)[courante_] = ReelListe(texte.trimmed());
            return;
        }
        case ParamGlb: {
            const double x = ReelListe(Texte().trimmed());
            (incert ? g->IncertCourante : g->valeurCourante) = x;
            return;
        }
        case ParamNormal: {
            const double x = ReelListe(Texte().trimmed());
            const TCodeParam k = CodeParamDeGrandeur(ParamNormal, courante_);
            if (k < 1 || k > NbreMaxParam)
                return;
            switch (sorte) {
            case Tvaleur::valeur:
                page.ValeurParam[ParamNormal][k] = x;
                break;
            case Tvaleur::incertitude:
                // Missing until its own element gives it: documents written before had none.
                page.incertParam[k] = x;
                page.incert95Param[k] = NaN;
                break;
            case Tvaleur::incertitude95:
                page.incert95Param[k] = x;
                break;
            }
            return;
        }
        default:
            xml_.skipCurrentElement();
        }
    }

    // The number list of a column of the page. The page takes as many rows as the list has items;
    // a page that has more keeps them, this column missing there.
    void Colonne(Tpage& page, bool incert)
    {
        valeurs_.clear();
        QString texte;
        if (const QByteArrayView* extrait = ContenuListe(texte))
            LitListeNombres(*extrait, valeurs_);
        else
            LitListeNombres(QStringView(texte), valeurs_);
        const int n = std::min(static_cast<int>(valeurs_.size()), NbreLignesMax);
        if (page.nmes() < n)
            page.EcritNmes(n);
        TVecteur& colonne = incert ? page.IncertVar[courante_] : page.ValeurVar[courante_];
        const int lignes = std::min(page.nmes(), static_cast<int>(colonne.size()));
        const int copiees = std::min(n, lignes);
        std::copy_n(valeurs_.begin(), copiees, colonne.begin());
        std::fill(colonne.begin() + copiees, colonne.begin() + lignes, NaN);
    }

    void Debut(int) { Intervalle(true); }
    void Fin(int) { Intervalle(false); }

    void Intervalle(bool debut)
    {
        const int numero = AttributEntier(QStringLiteral("Page"));
        const int m = AttributEntier(QStringLiteral("Index"));
        const int ligne = LitNoeudEntier(xml_);
        if (numero < 1 || numero > NbrePages || m < 1 || m > NbreMaxModeles || !tabPages[numero])
            return;
        pageCourante = numero;
        (debut ? tabPages[numero]->Debut : tabPages[numero]->Fin)[m] = ligne;
    }

    // An attribute as an integer; 1 when it is missing or no integer.
    int AttributEntier(const QString& nom) const
    {
        bool ok = false;
        const int n = xml_.attributes().value(nom).toInt(&ok);
        return ok ? n : 1;
    }

    QString Texte() { return xml_.readElementText(QXmlStreamReader::SkipChildElements); }

    // The content of a list element, read to its end: the text set aside before the parse (the
    // result), else its own text, put in texte (nullptr given back).
    const QByteArrayView* ContenuListe(QString& texte)
    {
        qsizetype index = -1;
        for (;;) {
            xml_.readNext();
            if (xml_.hasError())
                throw ElementIncorrect();
            if (xml_.isEndElement() || xml_.atEnd())
                break;
            if (xml_.isCharacters()) {
                texte += xml_.text();
            } else if (xml_.isProcessingInstruction() &&
                       xml_.processingInstructionTarget() == cibleListeExtraite) {
                bool ok = false;
                const qsizetype i = xml_.processingInstructionData().toLongLong(&ok);
                if (ok && i >= 0 && i < static_cast<qsizetype>(extraits_.listes.size()))
                    index = i;
            } else if (xml_.isStartElement()) {
                xml_.skipCurrentElement();
            }
        }
        return index < 0 ? nullptr : &extraits_.listes[static_cast<std::size_t>(index)];
    }

    QString TexteListeLu()
    {
        QString texte;
        if (const QByteArrayView* extrait = ContenuListe(texte))
            return QString::fromLatin1(*extrait);
        return texte;
    }

    bool EstParametreCourant() const
    {
        const TCodeParam k = CodeParamDeGrandeur(ParamNormal, courante_);
        return k >= 1 && k <= NbreMaxParam && tabGrandeurs[courante_] != nullptr;
    }

    Tgrandeur* GrandeurUtilisateur() const
    {
        return courante_ < NbreGrandeurs ? tabGrandeurs[courante_] : nullptr;
    }

    QXmlStreamReader& xml_;
    const TlistesExtraites& extraits_;
    TcodeGrandeur courante_ = grandeurInconnue;
    std::vector<double> valeurs_;
};

} // namespace

bool LitDocumentXML(const QString& NomFichier)
{
    modeAcquisition = acqFichier;
    ModelePagesIndependantes = false;
    erreurFichier.clear();
    lectureEnCours = true;
    bool lu = false;
    try {
        QFile fichier(NomFichier);
        if (!fichier.open(QIODevice::ReadOnly))
            throw ElementIncorrect();
        const QByteArray octets = OctetsFichier(fichier);
        fichier.close();
        const TlistesExtraites extraits = ExtraitListes(octets);
        QXmlStreamReader xml(extraits.texte);
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        if (xml.hasError() || !xml.isStartElement())
            throw ElementIncorrect();
        if (xml.name() != u"Tavinexo") {
            lectureEnCours = false;
            erreurFichier = QStringLiteral("The file is not a Tavinexo XML document");
            return false;
        }
        VueDocument().FixeLignesMemo({});
        TlectureXML lecture(xml, extraits);
        lecture.Noeud(0);
        // After the document element, only comments and blanks.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            throw ElementIncorrect();
        MajListesGrandeurs();
        // Fit bounds past the page's rows (a hand-edited or damaged file) would have the fit run
        // past them; the elements may come in any order, so the rows are known only now.
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                for (int m = 1; m <= NbreMaxModeles; ++m)
                    BornesDansLignes(tabPages[p]->nmes(), tabPages[p]->Debut[m], tabPages[p]->Fin[m]);
        if (NbrePages > 0) {
            pageCourante = std::clamp(pageCourante, 1, NbrePages);
            Tpage& page = *tabPages[pageCourante];
            AffecteConstParam(page, false);
            page.AffecteVariableP(false);
        } else {
            pageCourante = 0;
        }
        lu = true;
    } catch (const ElementIncorrect&) {
    } catch (const std::exception&) {
        // Input and conversion errors, and memory that ran out.
    }
    lectureEnCours = false;
    if (!lu) {
        erreurFichier = texteErreurXML;
        RazDocument();
        VueDocument().FixeLignesMemo({});
    }
    return lu;
}
