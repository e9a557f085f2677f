#pragma once
// A document built in memory for the tests of the native document, with a fake of the windows'
// side and a scripted user; every setting a document carries is put back after each test.
#include "io/tw3.h"
#include "model/compile.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/uniteker.h"

#include "../support/utilisateur_factice.h"
#include "util/nan.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <limits>
#include <map>
#include <vector>

// The windows as the tests set them; what a read gives them is kept by the base.
class VueFactice : public TvueDocumentMemoire {
public:
    std::map<int, int> largeurs; // by column of the grid; 128 for the others
    bool incertitudes = false;
    // Stand-ins for the indicator dialog's entries: only their addresses matter.
    std::array<char, 3> entrees{};
    int attentes = 0; // hourglass shown and not yet put back
    int largeursAppliquees = 0;
    int calculsImportes = 0;
    // The merge dialog: the names it was shown for, and the user's answers in order (cancel once
    // they are used up).
    QStringList fusionsDemandees;
    std::deque<std::pair<TreponseFusion, QString>> reponsesFusion;

    Tindicateur* entree(int i)
    {
        return reinterpret_cast<Tindicateur*>(&entrees[static_cast<std::size_t>(i)]);
    }

    int LargeurColonneVariab(int colonne) const override
    {
        const auto it = largeurs.find(colonne);
        return it == largeurs.end() ? TvueDocument::LargeurColonneVariab(colonne) : it->second;
    }
    bool IncertitudesAffichees() const override { return incertitudes; }
    int PositionIndicateur(const Tindicateur* indicateur) const override
    {
        for (std::size_t i = 0; i < entrees.size(); ++i)
            if (reinterpret_cast<const Tindicateur*>(&entrees[i]) == indicateur)
                return static_cast<int>(i);
        return -1;
    }
    Tindicateur* Indicateur(int position) const override
    {
        if (position < 0 || position >= static_cast<int>(entrees.size()))
            return nullptr;
        return const_cast<Tindicateur*>(
            reinterpret_cast<const Tindicateur*>(&entrees[static_cast<std::size_t>(position)]));
    }
    void Attente(bool active) override { attentes += active ? 1 : -1; }
    void AppliqueLargeursVariab() override { ++largeursAppliquees; }
    void MajCalculsImportes() override { ++calculsImportes; }
    TreponseFusion DemandeFusion(const QString& nom, QString& remplacant) override
    {
        fusionsDemandees << nom;
        if (reponsesFusion.empty())
            return TreponseFusion::annule;
        const auto [reponse, choix] = reponsesFusion.front();
        reponsesFusion.pop_front();
        remplacant = choix;
        return reponse;
    }
};

class DocumentTw3 : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    VueFactice vue;

    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        vuePrecedente_ = FixeVueDocument(&vue);
        angleEnDegre = false;
        fftPeriodique = true;
        uniteSIActive = false;
        avecEllipse = false;
        avecChi2 = false;
        sansTri = false;
        dispositionFenetres = 0;
        coeffStoechBecher = coeffStoechBurette = 1;
        ModelePagesIndependantes = false;
        modeAcquisition = acqClavier;
        programmeAcquisition.clear();
        modifDonnees = false;
    }

    void TearDown() override
    {
        try {
            fichierTexte.Ferme();
        } catch (const EInOutError&) {
        }
        finFichier = false;
        ligneCourante.clear();
        for (const QString& motCle : MotsClesBlocsFenetres())
            EnregistreBlocFenetre(motCle, {});
        FixeVueDocument(vuePrecedente_);
        RazDocument();
        ReglagesParDefaut();
        largeurColVariab.fill(largeurColonneVariabDefaut);
        simulationLog = false;
        angleEnDegre = false;
        fftPeriodique = true;
        uniteSIActive = false;
        ModelePagesIndependantes = false;
        modeAcquisition = acqClavier;
        programmeAcquisition.clear();
        modifDonnees = false;
        NomFichierData.clear();
    }

    QString chemin(const QString& nom = QStringLiteral("essai.tw3")) const { return dossier.filePath(nom); }

    // A quantity appended to the table.
    static Tgrandeur& Ajoute(const QString& nom, TgenreGrandeur genre = Variable,
                             TgenreCalcul genreC = g_experimentale, const QString& unite = {},
                             const QString& sens = {})
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite, sens, genre);
        g->fonct->genreC = genreC;
        const TcodeGrandeur index = AjouteGrandeur(g);
        EXPECT_NE(index, grandeurInconnue);
        return *tabGrandeurs[index];
    }

    // A new page of r rows, current.
    static Tpage& Page(int r, const QString& commentaire = {})
    {
        EXPECT_TRUE(NouvellePage());
        Tpage& page = *tabPages[pageCourante];
        page.EcritNmes(r);
        page.CommentaireP = commentaire;
        return page;
    }

    static QByteArray Contenu(const QString& nom)
    {
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nom);
        return f.readAll();
    }

    // Writes the document and gives the file's bytes.
    QByteArray Ecrit(TmodeEcritureTw3 mode = TmodeEcritureTw3::sauvegarde)
    {
        EXPECT_TRUE(EcritFichierTw3(chemin(), mode));
        return Contenu(chemin());
    }

    // The lines of a file, without their CR LF (each must end with one).
    static QList<QByteArray> Lignes(const QByteArray& octets)
    {
        EXPECT_TRUE(octets.isEmpty() || octets.endsWith("\r\n"));
        QList<QByteArray> lignes = octets.split('\n');
        lignes.removeLast();
        for (QByteArray& ligne : lignes) {
            EXPECT_TRUE(ligne.endsWith('\r'));
            ligne.chop(1);
        }
        return lignes;
    }

    // The lines of the section whose head holds this keyword, the head first; empty when absent.
    // Page sections ("&") and the document's ("£") alike, unless a marker is given.
    static QList<QByteArray> Section(const QByteArray& octets, const QByteArray& motCle, int occurrence = 0,
                                     char marqueur = 0)
    {
        const QList<QByteArray> lignes = Lignes(octets);
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            const QByteArray& l = lignes[i];
            const bool enTete =
                marqueur ? l.startsWith(marqueur) : (l.startsWith('&') || l.startsWith('\xA3'));
            if (enTete && l.mid(l.indexOf(' ') + 1) == motCle && occurrence-- == 0) {
                const int n = l.mid(1, l.indexOf(' ') - 1).toInt();
                return lignes.mid(i, n + 1);
            }
        }
        return {};
    }

    // Reads a file as the new document, the way the program opens one.
    static bool Relit(const QString& nom)
    {
        RazDocument();
        NomFichierData = nom;
        return LitFichierTw3();
    }

    // Reads a file back as the document: its quantities come back in the order they were written.
    static void RelitPages(const QString& nom) { ASSERT_TRUE(Relit(nom)); }

    // Reads one page from these bytes, given from its comment line on.
    void LitPageDe(const QByteArray& octets)
    {
        QFile f(chemin(QStringLiteral("page.tw3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        ASSERT_TRUE(fichierTexte.OuvreLecture(f.fileName()));
        finFichier = false;
        LitLigneOctets();
        LitPage();
    }

private:
    TvueDocument* vuePrecedente_ = nullptr;
};
