// The writer of the XML document: the source and options, the expression lines, the quantities
// with their values page by page, the parameters, the model intervals and the windows' elements.
#include "io/txml.h"

#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_interne.h"
#include "io/tw3_page.h"
#include "io/txml_listes.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"
#include "util/travail_long.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

TattributsXml Page(int j)
{
    return {{QStringLiteral("Page"), QString::number(j)}};
}

// The date and time of writing as a day count from 30 December 1899, the time of day as fraction.
double JoursMaintenant()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    return static_cast<double>(QDate(1899, 12, 30).daysTo(maintenant.date())) +
           maintenant.time().msecsSinceStartOfDay() / 86'400'000.0;
}

[[noreturn]] void ErreurEcriture(const QIODevice& fichier)
{
    const QString raison = fichier.errorString();
    throw EInOutError(raison.isEmpty() ? QStringLiteral("File write error")
                                       : QStringLiteral("File write error (%1)").arg(raison));
}

// A number list of the document whose text is left for the thread that stores the file: where
// its text goes among the bytes made before it, and the column's rows, which stay as they are
// until the file is stored.
struct TlisteDifferee {
    qsizetype position = 0;
    const double* valeurs = nullptr;
    int n = 0;
};

class Tecriture {
public:
    Tecriture(QXmlStreamWriter& xml, QIODevice& sortie, std::vector<TlisteDifferee>& differees)
        : xml_(xml), sortie_(sortie), differees_(differees)
    {
    }

    void Source()
    {
        xml_.writeStartElement(QStringLiteral("SOURCE"));
        AjouteNoeudTexte(xml_, QStringLiteral("Logiciel"), QStringLiteral("Tavinexo"));
        AjouteNoeudTexte(xml_, QStringLiteral("Version"), QStringLiteral("3.05"));
        AjouteNoeudTexte(xml_, QStringLiteral("Acquisition"),
                         nomsAcquisition[std::min<std::size_t>(modeAcquisition, nomsAcquisition.size() - 1)]);
        AjouteNoeudDate(xml_, QStringLiteral("Date"), JoursMaintenant());
        AjouteNoeudTexte(xml_, QStringLiteral("Auteur"), QStringLiteral("The Tavinexo project"));
        xml_.writeEndElement();
        xml_.writeStartElement(QStringLiteral("OPTIONS"));
        AjouteNoeudBooleen(xml_, QStringLiteral("Trigo"), angleEnDegre);
        AjouteNoeudEntier(xml_, QStringLiteral("NbreDerivee"), nbrePointsDerivee);
        xml_.writeEndElement();
        // The empty line the editor keeps for typing the next expression is not part of them.
        QStringList memo = VueDocument().LignesMemo();
        while (!memo.isEmpty() && memo.last().isEmpty())
            memo.removeLast();
        AjouteNoeudTexte(xml_, QStringLiteral("Memo"), TexteListe(memo));
    }

    void Grandeurs()
    {
        for (int i = 0; i < NbreGrandeurs; ++i) {
            const Tgrandeur* g = tabGrandeurs[i];
            if (!g || (g->genreG != Variable && g->genreG != Constante))
                continue;
            const TgenreCalcul genreC = g->fonct->genreC;
            if (genreC != g_experimentale && genreC != g_texte)
                continue;
            xml_.writeStartElement(g->genreG == Variable ? QStringLiteral("VARIABLE")
                                                         : QStringLiteral("CONSTANTE"));
            xml_.writeAttribute(QStringLiteral("Name"), TexteXmlValide(g->nom));
            AjouteNoeudTexte(xml_, QStringLiteral("Unite"), g->nomUnite());
            AjouteNoeudEntier(xml_, QStringLiteral("Precision"), g->PrecisionU);
            AjouteNoeudEntier(xml_, QStringLiteral("GenreCalcul"), genreC);
            AjouteNoeudTexte(xml_, QStringLiteral("Description"), g->fonct->expression);
            AjouteNoeudTexte(xml_, QStringLiteral("Incertitude"), g->IncertCalcA->expression);
            AjouteNoeudTexte(xml_, QStringLiteral("IncertB"), g->IncertCalcB->expression);
            if (i == indexTri)
                AjouteNoeudBooleen(xml_, QStringLiteral("Controle"), true);
            for (int j = 1; j <= NbrePages; ++j)
                if (const Tpage* page = tabPages[j].get())
                    ValeursPage(*g, i, j, *page);
            xml_.writeEndElement();
        }
    }

    // The comments of the pages that have one.
    void Commentaires()
    {
        for (int j = 1; j <= NbrePages; ++j)
            if (const Tpage* page = tabPages[j].get(); page && !page->CommentaireP.isEmpty())
                AjouteNoeudTexte(xml_, QStringLiteral("Commentaire"), page->CommentaireP, Page(j));
        // The clip or picture a page was pointed on, by its name beside the document, as the
        // native document keeps it: reopened, the page finds it again.
        for (int j = 1; j <= NbrePages; ++j)
            if (const Tpage* page = tabPages[j].get(); page && !page->FNomFichierBitMap.isEmpty())
                AjouteNoeudTexte(xml_, QStringLiteral("Bitmap"), NomSansDossier(page->FNomFichierBitMap),
                                 Page(j));
        // A page the parameter graph leaves out of its fit, as the native document keeps it;
        // the pages taken into account, the usual case, write nothing.
        for (int j = 1; j <= NbrePages; ++j)
            if (const Tpage* page = tabPages[j].get(); page && !page->Active)
                AjouteNoeudTexte(xml_, QStringLiteral("PageActive"), QStringLiteral("0"), Page(j));
    }

    void Parametres()
    {
        // Those of every page's model, in the order and under the numbers the native document
        // gives them, so that either reads back as the other.
        const int n = NbreParametresEcrits();
        const TordreParametres ordre = OrdreParametresEcrits(n);
        for (int i = 1; i <= n; ++i) {
            const int k = ordre[static_cast<std::size_t>(i)];
            const Tgrandeur* p = tabParametres[ParamNormal][k];
            DebutParametre(QStringLiteral("PARAMETRE"), i, p);
            for (int j = 1; j <= NbrePages; ++j)
                if (const Tpage* page = tabPages[j].get())
                    AjouteNoeudReel(xml_, QStringLiteral("Valeur"), page->ValeurParam[ParamNormal][k],
                                    Page(j));
            for (int j = 1; j <= NbrePages; ++j)
                if (const Tpage* page = tabPages[j].get())
                    AjouteNoeudReel(xml_, QStringLiteral("ValIncert"), page->incertParam[k], Page(j));
            // The uncertainty at 95 % depends on the degrees of freedom of the fit, which the
            // document does not keep: it is stored beside the standard one where the page has it.
            for (int j = 1; j <= NbrePages; ++j)
                if (const Tpage* page = tabPages[j].get(); page && !std::isnan(page->incert95Param[k]))
                    AjouteNoeudReel(xml_, QStringLiteral("ValIncert95"), page->incert95Param[k], Page(j));
            xml_.writeEndElement();
        }
        const int g = std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam);
        for (int k = 1; k <= g; ++k) {
            const Tgrandeur* p = tabParametres[ParamGlb][k];
            DebutParametre(QStringLiteral("PARAMGLB"), k, p);
            AjouteNoeudReel(xml_, QStringLiteral("Valeur"), p ? p->valeurCourante : NaN, Page(1));
            AjouteNoeudReel(xml_, QStringLiteral("ValIncert"), p ? p->IncertCourante : NaN, Page(1));
            xml_.writeEndElement();
        }
    }

    void Modele()
    {
        const QStringList texte = TexteModelisationEcrit();
        bool modeles = !texte.isEmpty();
        for (int j = 1; j <= NbrePages; ++j)
            modeles = modeles || (tabPages[j] && NbreModelesEcrits(*tabPages[j]) > 0);
        if (!modeles)
            return;
        xml_.writeStartElement(QStringLiteral("MODELE"));
        AjouteNoeudTexte(xml_, QStringLiteral("Modelisation"), TexteListe(texte));
        // The model of each page that has one of its own; a reader that does not know the
        // element passes it over.
        if (ModelePagesIndependantes)
            for (int j = 1; j <= NbrePages; ++j)
                if (const Tpage* page = tabPages[j].get(); page && !page->TexteModeleP.isEmpty())
                    AjouteNoeudTexte(xml_, QStringLiteral("ModelePage"), TexteListe(page->TexteModeleP),
                                     Page(j));
        for (int m = 1; m <= NbreMaxModeles; ++m)
            for (int j = 1; j <= NbrePages; ++j) {
                const Tpage* page = tabPages[j].get();
                if (!page || m > NbreModelesEcrits(*page))
                    continue;
                const TattributsXml attributs = {{QStringLiteral("Index"), QString::number(m)},
                                                 {QStringLiteral("Page"), QString::number(j)}};
                // The interval as the rows written hold it, as the reader brings it back: a page
                // emptied keeps the interval of the rows it had, which no read would give.
                int debut = page->Debut[m];
                int fin = page->Fin[m];
                BornesDansLignes(page->nmes(), debut, fin);
                AjouteNoeudEntier(xml_, QStringLiteral("DEBUT"), debut, attributs);
                AjouteNoeudEntier(xml_, QStringLiteral("FIN"), fin, attributs);
            }
        xml_.writeEndElement();
    }

    // The variables graph window's element always, the others while their window exists.
    void Fenetres()
    {
        for (const QString& nom : NomsElementsFenetres()) {
            const TelementFenetreXML* element = ElementFenetre(nom);
            const bool existe = element && element->existe && element->existe();
            if (!existe && nom != elementGraphe)
                continue;
            xml_.writeStartElement(nom);
            if (existe && element->EcritConfigXML)
                element->EcritConfigXML(xml_);
            xml_.writeEndElement();
        }
    }

private:
    void ValeursPage(const Tgrandeur& g, int i, int j, const Tpage& page)
    {
        const bool texte = g.fonct->genreC == g_texte;
        if (g.genreG == Constante) {
            if (texte) {
                AjouteNoeudTexte(xml_, QStringLiteral("Valeur"), page.TexteConst[i], Page(j));
                return;
            }
            AjouteNoeudReel(xml_, QStringLiteral("Valeur"), page.ValeurConst[i], Page(j));
            // The uncertainty of the constant, also on a page whose variables have none; a missing
            // one is what the reader gives a constant without it.
            if (!std::isnan(page.IncertConst[i]))
                AjouteNoeudReel(xml_, QStringLiteral("ValIncert"), page.IncertConst[i], Page(j));
            return;
        }
        const int n = page.nmes();
        if (texte) {
            QStringList cellules;
            cellules.reserve(n);
            for (int r = 0; r < n; ++r)
                cellules.append(page.TexteVar(i, r));
            AjouteNoeudTexte(xml_, QStringLiteral("Valeur"), TexteListeCellules(cellules), Page(j));
            return;
        }
        Liste(QStringLiteral("Valeur"), j, page.ValeurVar[i], n);
        // A column without any uncertainty reads back as such without its list.
        if (page.incertDefinie() && !page.IncertCalculee() && AvecValeur(page.IncertVar[i], n))
            Liste(QStringLiteral("ValIncert"), j, page.IncertVar[i], n);
    }

    // Some row of 0..n-1 of the column holds a value.
    static bool AvecValeur(const TcolonneDifferee& colonne, int n)
    {
        const std::size_t lignes = std::min(static_cast<std::size_t>(std::max(n, 0)), colonne.size());
        if (const TVecteur* v = colonne.Stockage())
            return std::any_of(v->begin(), v->begin() + static_cast<std::ptrdiff_t>(lignes),
                               [](double x) { return !std::isnan(x); });
        return lignes > 0 && !std::isnan(colonne.remplissage());
    }

    // An element whose text is the number list of rows 0..n-1 of the column. Its bytes go to the
    // file as they are, right after the start tag, which the empty text closes: a column of 2^20
    // numbers is written without a text object per number.
    // The column's own rows are left for later; a passing copy is written at once.
    void Liste(const QString& nom, int j, const TVecteur& colonne, int n, bool durable = true)
    {
        n = std::clamp(n, 0, static_cast<int>(colonne.size()));
        xml_.writeStartElement(nom);
        xml_.writeAttribute(QStringLiteral("Page"), QString::number(j));
        if (n > 0) {
            xml_.writeCharacters(QString());
            if (durable) {
                differees_.push_back({sortie_.pos(), colonne.data(), n});
            } else {
                tampon_.clear();
                AjouteListeNombres(tampon_, colonne.data(), n);
                if (sortie_.write(tampon_) != tampon_.size())
                    ErreurEcriture(sortie_);
            }
        }
        xml_.writeEndElement();
    }

    // An uncertainty column never given is written from a passing copy of its NaN values.
    void Liste(const QString& nom, int j, const TcolonneDifferee& colonne, int n)
    {
        if (const TVecteur* v = colonne.Stockage()) {
            Liste(nom, j, *v, n);
            return;
        }
        const std::size_t lignes = std::min(static_cast<std::size_t>(std::max(n, 0)), colonne.size());
        Liste(nom, j, TVecteur(lignes, colonne.remplissage()), n, false);
    }

    void DebutParametre(const QString& nom, int k, const Tgrandeur* p)
    {
        xml_.writeStartElement(nom);
        xml_.writeAttribute(QStringLiteral("Index"), QString::number(k));
        xml_.writeAttribute(QStringLiteral("Name"), p ? TexteXmlValide(p->nom) : QString());
        AjouteNoeudTexte(xml_, QStringLiteral("Unit"), p ? p->nomUnite() : QString());
    }

    QXmlStreamWriter& xml_;
    QIODevice& sortie_;
    std::vector<TlisteDifferee>& differees_;
    QByteArray tampon_;
};

// The text made, with the number lists in their places, into the file: a few hundred KiB of
// numbers at a time.
void EcritTexteEtListes(QIODevice& fichier, const QByteArray& texte,
                        const std::vector<TlisteDifferee>& listes)
{
    const auto ecrit = [&fichier](const char* octets, qsizetype n) {
        if (n > 0 && fichier.write(octets, n) != n)
            ErreurEcriture(fichier);
    };
    constexpr int parPaquet = 1 << 15;
    QByteArray paquet;
    qsizetype debut = 0;
    for (const TlisteDifferee& liste : listes) {
        ecrit(texte.constData() + debut, liste.position - debut);
        debut = liste.position;
        for (int i = 0; i < liste.n; i += parPaquet) {
            // Emptied, its room kept for the next packet: a new one each time would be mapped
            // and faulted in again.
            paquet.resize(0);
            // The numbers are parted by a blank, as one list of them all.
            if (i > 0)
                paquet.append(' ');
            AjouteListeNombres(paquet, liste.valeurs + i, std::min(parPaquet, liste.n - i));
            ecrit(paquet.constData(), paquet.size());
        }
    }
    ecrit(texte.constData() + debut, texte.size() - debut);
}

// Runs `faire` on a thread of its own, the events of long work running here meanwhile, and
// rethrows what it threw. Here when no thread can be had.
void SurUnAutreFil(const std::function<void()>& faire)
{
    std::mutex verrou;
    std::condition_variable fini;
    bool termine = false;
    std::exception_ptr erreur;
    std::thread fil;
    try {
        fil = std::thread([&] {
            try {
                faire();
            } catch (...) {
                erreur = std::current_exception();
            }
            const std::lock_guard garde(verrou);
            termine = true;
            fini.notify_all();
        });
    } catch (const std::system_error&) {
        faire();
        return;
    }
    std::unique_lock attente(verrou);
    do {
        attente.unlock();
        PermetEvenements();
        attente.lock();
    } while (!fini.wait_for(attente, std::chrono::milliseconds(10), [&] { return termine; }));
    attente.unlock();
    fil.join();
    if (erreur)
        std::rethrow_exception(erreur);
}

} // namespace

void EcritDocumentXML(const QString& NomFichier)
{
    const TsablierDocument sablier;
    const std::unique_ptr<QFileDevice> fichier = OuvreFichierEcriture(NomFichier);
    try {
        // The elements are made here, where the windows are read; the long number lists are
        // only noted.
        QByteArray texte;
        std::vector<TlisteDifferee> listes;
        {
            QBuffer tampon(&texte);
            tampon.open(QIODevice::WriteOnly);
            QXmlStreamWriter xml(&tampon);
            xml.setAutoFormatting(true);
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("Tavinexo"));
            Tecriture ecriture(xml, tampon, listes);
            ecriture.Source();
            ecriture.Grandeurs();
            ecriture.Commentaires();
            ecriture.Parametres();
            ecriture.Modele();
            ecriture.Fenetres();
            xml.writeEndElement();
            xml.writeEndDocument();
            if (xml.hasError())
                ErreurEcriture(*fichier);
        }
        // The numbers of a long recording take a while to write: the window's thread lets the
        // events of long work run meanwhile, the document held as it is.
        SurUnAutreFil([&] { EcritTexteEtListes(*fichier, texte, listes); });
        ValideFichierEcrit(*fichier);
    } catch (...) {
        AbandonneFichierEcrit(*fichier);
        throw;
    }
}
