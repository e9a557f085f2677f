// The macros that outside programs send to the running program, through its macro socket, on
// the main frame wired as the program wires it.
#include "cadre_echange.h"

#include "../graphwin/programme_modele_essai.h"

#include "platform/instance.h"
#include "reglages/options.h"
#include "shell/demarrage.h"
#include "shell/valeurs.h"

#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMimeData>

namespace {

class Macros : public CadreEchange {
protected:
    void SetUp() override
    {
        CadreEchange::SetUp();
        service = plateforme::NomServiceDDE(QStringLiteral("ESSAI"), QStringLiteral("ServeurDDE"));
        ASSERT_TRUE(FormDDE->EcouteMacros(service));
    }

    bool Envoie(const QString& macro) { return plateforme::ExecuteMacroDDE(service, macro); }

    QString Ecrit(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossier.filePath(nom);
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    QString CopieDocument(const QString& nom)
    {
        const QString chemin = dossier.filePath(nom);
        QDir().mkpath(QFileInfo(chemin).path());
        EXPECT_TRUE(QFile::copy(QStringLiteral(TAV_FIXTURES_DIR "/tw3/complet.tw3"), chemin));
        return chemin;
    }

    QString service;
};

TEST_F(Macros, LeServeurDesMacrosEtCeluiDesCopiesNeSeRepondentPas)
{
    plateforme::ServeurInstance copies;
    const QString nomCopies = dossier.filePath(QStringLiteral("copies"));
    ASSERT_TRUE(copies.ecoute(nomCopies));
    EXPECT_FALSE(plateforme::ExecuteMacroDDE(nomCopies, QStringLiteral("FOCUS")));
    EXPECT_FALSE(plateforme::EnvoieAInstance(service, QStringLiteral("/tmp/x.tw3")));
    EXPECT_FALSE(plateforme::InstanceEnCours(service));

    // A request of two lines does nothing at all.
    QApplication::clipboard()->setText(QStringLiteral("/opt/acq/capteur.exe\nt\tx\n1\t2\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("FOCUS\nCLIP|LOAD")));
    EXPECT_TRUE(programmeAcquisition.isEmpty());
    EXPECT_EQ(NbrePages, 0);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Macros, FileLoadOuvreLeDocumentNatifDuNomEnvoye)
{
    const QString natif = CopieDocument(QStringLiteral("essai.tw3"));
    Ecrit(QStringLiteral("essai.csv"), "zz;ww\n1;2\n");
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(dossier.filePath(QStringLiteral("essai.csv")))));
    EXPECT_EQ(NomFichierData, natif);
    ASSERT_GT(NbrePages, 0);
    EXPECT_EQ(IndexNom(QStringLiteral("zz")), grandeurInconnue);

    // The open document again: no save question, nothing read.
    modifDonnees = true;
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(natif)));
    EXPECT_TRUE(utilisateur.questions.empty());
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;

    // Parentheses in a folder name: the argument runs to the last ")" only when the line ends there.
    const QString entreParentheses = CopieDocument(QStringLiteral("a(1)/essai.tw3"));
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1) ").arg(entreParentheses)));
    EXPECT_EQ(NomFichierData, natif);
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(entreParentheses)));
    EXPECT_EQ(NomFichierData, entreParentheses);

    // A missing file: only the closing step.
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(dossier.filePath(QStringLiteral("absent.tw3")))));
    EXPECT_EQ(NomFichierData, entreParentheses);
    EXPECT_TRUE(utilisateur.erreurs.empty());

    // A table without a native document of its name is opened itself.
    const QString seul = Ecrit(QStringLiteral("seul.csv"), "zz;ww\n1;2\n3;4\n");
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(seul)));
    EXPECT_EQ(NomFichierData, seul);
    ASSERT_NE(IndexNom(QStringLiteral("ww")), grandeurInconnue);
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[IndexNom(QStringLiteral("ww"))][1], 4);
}

TEST_F(Macros, FileLoadDUnTexteEtDuFichierDEchange)
{
    const QString texte = Ecrit(QStringLiteral("mesures.txt"), "t\tx\n1\t2\n3\t4\n");
    ASSERT_TRUE(Envoie(QStringLiteral("file|load(%1)").arg(texte)));
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 2);

    // The exchange file is read again each time it is sent.
    const QString echange = Ecrit(QStringLiteral("TAVINEXO.TXT"), "t\tx\n1\t2\n");
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        modifDonnees = false;
        ASSERT_TRUE(Envoie(QStringLiteral("FILE|LOAD(%1)").arg(echange)));
        ASSERT_EQ(NbrePages, 1);
        EXPECT_EQ(tabPages[1]->nmes(), 1);
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][0], 2);
        tabPages[1]->ValeurVar[1][0] = 99;
    }
}

TEST_F(Macros, UneCommandeInconnueEstMontreeEntiere)
{
    for (const QString& ligne : {QStringLiteral("FILE|LOAD(x"), QStringLiteral("FILE|LOAD (x)")})
        ASSERT_TRUE(Envoie(ligne));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList({"Unknown function: FILE|LOAD(x", "Unknown function: FILE|LOAD (x)"}));
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(Macros, LaCommandeDDEDuProgrammeEnvoieUneLigne)
{
    // The shell split the line at its blanks; it goes whole.
    EXPECT_EQ(CommandeMacroLigneCommande({"/dde", "FILE|LOAD", "(x)"}, service), 0);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"Unknown function: FILE|LOAD (x)"}));
    EXPECT_EQ(CommandeMacroLigneCommande({"/DDE", "FOCUS"}, dossier.filePath(QStringLiteral("personne"))), 1);
    EXPECT_EQ(CommandeMacroLigneCommande({"/N", "FOCUS"}, service), -1);
    EXPECT_EQ(CommandeMacroLigneCommande({}, service), -1);
}

TEST_F(Macros, FileAddAjouteLesPagesDuFichier)
{
    Document(2);
    const QString texte = Ecrit(QStringLiteral("suite.txt"), "t\tx\n7\t8\n");
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|ADD(%1)").arg(texte)));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurVar[0][0], 7);
    EXPECT_FALSE(ajoutEnCours);

    // Another kind is added as what it is, under its own name.
    const QString csv = Ecrit(QStringLiteral("suite.csv"), "t;x\n9;10\n");
    ASSERT_TRUE(Envoie(QStringLiteral("FILE|ADD(%1)").arg(csv)));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_DOUBLE_EQ(tabPages[3]->ValeurVar[0][0], 9);

    ASSERT_TRUE(Envoie(QStringLiteral("FILE|ADD(%1)").arg(dossier.filePath(QStringLiteral("absent.txt")))));
    EXPECT_EQ(NbrePages, 3);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Macros, LesLignesEtColonnesDuPressePapierVontALaPageCourante)
{
    Document(2);
    QApplication::clipboard()->setText(QStringLiteral("t\tx\r\n5\t1\r\n6\t2\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|PLUS")));
    ASSERT_EQ(tabPages[1]->nmes(), 4);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][3], 6);
    EXPECT_TRUE(modifDonnees);

    QApplication::clipboard()->setText(QStringLiteral("y\t\r\nm\t\r\nhauteur\t\r\n2,5\r\n3.5\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("clip|addcol")));
    const int y = IndexNom(QStringLiteral("y"));
    ASSERT_NE(y, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[y]->nomUnite(), "m");
    EXPECT_EQ(tabGrandeurs[y]->fonct->expression, "hauteur");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[y][1], 3.5);
    EXPECT_TRUE(FormDDE->donnees.isEmpty());
    EXPECT_EQ(NbrePages, 1);

    // y again, in centimetres: its values come in metres, which the page holds; in volts, it takes
    // nothing and says why.
    QApplication::clipboard()->setText(QStringLiteral("y\tz\r\ncm\tV\r\n250\t1\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|ADDCOL")));
    EXPECT_EQ(tabGrandeurs[y]->nomUnite(), "m");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[y][0], 2.5);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[y][1], 3.5);
    QApplication::clipboard()->setText(QStringLiteral("y\tu\r\nV\tV\r\n1\t1\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|ADDCOL")));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The added y is in V, which does not convert to the unit of y (m): nothing is added."});
    EXPECT_EQ(IndexNom(QStringLiteral("u")), grandeurInconnue);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[y][0], 2.5);

    // A column longer than the page fills its rows and says what it left: nothing lies hidden
    // past them, to come back when a row is added.
    utilisateur.messages.clear();
    QApplication::clipboard()->setText(QStringLiteral("w\t\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|ADDCOL")));
    const int w = IndexNom(QStringLiteral("w"));
    ASSERT_NE(w, grandeurInconnue);
    ASSERT_EQ(tabPages[1]->nmes(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[w][r], 10 + r) << r;
    EXPECT_EQ(utilisateur.messages, QStringList{"2 rows past the last row of the page were not added"});
    QApplication::clipboard()->setText(QStringLiteral("7\t3\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|PLUS")));
    ASSERT_EQ(tabPages[1]->nmes(), 5);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][4], 7);
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurVar[w][4]));
}

// Columns whose clipboard holds only a title line give the expressions that line as a comment,
// which a save keeps: Exit asks.
TEST_F(Macros, UnTitreSeulDeColonnesEstUnChangementQueLaFermetureDemande)
{
    Document(2);
    modifDonnees = false;
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    const int grandeurs = NbreGrandeurs;
    QApplication::clipboard()->setText(QStringLiteral("Run of May 3\r\n"));
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|ADDCOL")));
    EXPECT_EQ(NbreGrandeurs, grandeurs);
    EXPECT_TRUE(cadre->ChangementsNonSauves());
}

// The program as it starts, a document of its own opened, and the macros sent as the exchange
// window hears them.
class MacrosProgramme : public ProgrammeModele {
protected:
    // The quantities in the order the windows show them (the expressions' list).
    static std::string NomsGrandeurs()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms.join(u' ').toStdString();
    }
};

// Columns added to a document whose expressions calculate a quantity: the new quantity stands
// among the experimental ones, where a read of the document saved puts it, and the calculated
// quantity keeps its values and the fit made on it; Save, reopen, Save give the same bytes.
TEST_F(MacrosProgramme, UneColonneAjouteeSeRangeParmiLesGrandeursExperimentales)
{
    const QString nom = Chemin(QStringLiteral("calcule.tw3"));
    ASSERT_TRUE(QFile::copy(Series(1), nom));
    Ouvre(nom);
    AttendDessin();
    ASSERT_NE(FValeurs, nullptr);
    FValeurs->FixeLignesMemo({QStringLiteral("z=2*y"), QStringLiteral("'z=twice the height")});
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    TapeModele(QStringLiteral("z=a*t+b"));
    Ajuste();
    Commande("FileSaveItem")->trigger();
    ASSERT_FALSE(cadre->ChangementsNonSauves());

    QApplication::clipboard()->setText(QStringLiteral("Run 2\nc\t\nV\t\n5\n6\n7\n"));
    FormDDE->ExecuteMacro({QStringLiteral("CLIP|ADDCOL")});
    QCoreApplication::processEvents();
    const std::string ordre = NomsGrandeurs();
    EXPECT_EQ(ordre, "t y c T k z");
    const auto* liste = Enfant<QListWidget>(FValeurs, "ListeGrandeur");
    ASSERT_GT(liste->count(), 7);
    EXPECT_EQ(liste->item(7)->text(), "c");
    EXPECT_TRUE(cadre->ChangementsNonSauves());
    const int z = IndexNom(QStringLiteral("z"));
    const int y = IndexNom(QStringLiteral("y"));
    const int c = IndexNom(QStringLiteral("c"));
    ASSERT_TRUE(z < NbreGrandeurs && c < NbreGrandeurs);
    const Tpage& page = *tabPages[1];
    for (int i = 0; i < page.nmes(); ++i) {
        EXPECT_DOUBLE_EQ((*tabGrandeurs[z]->valeur)[i], 2 * page.ValeurVar[y][i]) << i;
        EXPECT_DOUBLE_EQ(page.ValeurVar[z][i], 2 * page.ValeurVar[y][i]) << i;
    }
    EXPECT_DOUBLE_EQ((*tabGrandeurs[c]->valeur)[2], 7);
    EXPECT_EQ(tabModeles[1]->indexY, z);
    EXPECT_TRUE(page.ModeleCalcule);

    Commande("FileSaveItem")->trigger();
    const QByteArray sauve = Octets(nom);
    Ouvre(nom);
    AttendDessin();
    EXPECT_EQ(NomsGrandeurs(), ordre);
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    Commande("FileSaveItem")->trigger();
    EXPECT_EQ(Sections(Octets(nom), QStringLiteral("VAR")).join(u'\n').toStdString(),
              Sections(sauve, QStringLiteral("VAR")).join(u'\n').toStdString());
    EXPECT_TRUE(Octets(nom) == sauve);
}

TEST_F(Macros, SansPageNonVideLePressePapierFaitUnNouveauDocument)
{
    for (const char* macro : {"CLIP|PLUS", "CLIP|ADDCOL", "CLIP|ADD", "CLIP|LOAD"}) {
        SCOPED_TRACE(macro);
        RazDocument();
        if (QByteArray(macro) == "CLIP|ADDCOL")
            Document(0); // a current page without rows
        modifDonnees = false;
        QApplication::clipboard()->setText(QStringLiteral("/opt/acq/capteur.exe\nt\tx\n1\t2\n3\t4\n"));
        ASSERT_TRUE(Envoie(QString::fromLatin1(macro)));
        ASSERT_EQ(NbrePages, 1);
        EXPECT_EQ(tabPages[1]->nmes(), 2);
        EXPECT_EQ(modeAcquisition, acqExterne);
        EXPECT_EQ(programmeAcquisition, "/opt/acq/capteur.exe");
        EXPECT_TRUE(Commande("FocusAcquisitionBtn")->isVisible());
    }
    EXPECT_EQ(listeAcquisition.Count(), 1);

    // No text on the clipboard: the macro ends silently.
    RazDocument();
    QApplication::clipboard()->clear();
    ASSERT_TRUE(Envoie(QStringLiteral("CLIP|LOAD")));
    EXPECT_EQ(NbrePages, 0);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Macros, FocusRetientLeProgrammeUneFois)
{
    const QString programme = Ecrit(QStringLiteral("Prog/Acq.exe"), "");
    for (int fois = 0; fois < 2; ++fois) {
        QApplication::clipboard()->setText(programme + QStringLiteral("\r\n"));
        ASSERT_TRUE(Envoie(QStringLiteral("FOCUS")));
    }
    EXPECT_EQ(programmeAcquisition, programme);
    EXPECT_EQ(listeAcquisition.Count(), 1);
    EXPECT_TRUE(Commande("AcqItem1")->isVisible());
    EXPECT_EQ(Commande("AcqItem1")->text(), "Acq");
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(Macros, GetGridLaisseLeTableauSurLePressePapier)
{
    // Without the quantities window the macro does nothing.
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    ASSERT_TRUE(Envoie(QStringLiteral("GET|GRID")));
    EXPECT_EQ(QApplication::clipboard()->text(), "avant");

    CableGrandeurs(*cadre);
    cadre->GrandeursOpen();
    ASSERT_NE(FValeurs, nullptr);
    Document(2);
    EnvoieMaj(MajFinFichier);
    modifDonnees = false;
    ASSERT_TRUE(Envoie(QStringLiteral("GET|GRID")));
    const QMimeData* contenu = QApplication::clipboard()->mimeData();
    ASSERT_NE(contenu, nullptr);
    const QStringList lignes = contenu->text().split(u'\n');
    ASSERT_GE(lignes.size(), 6);
    EXPECT_TRUE(lignes.front().isEmpty());
    EXPECT_TRUE(lignes.back().isEmpty());
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("t\tx\t"))) << lignes[1].toStdString();
    const QStringList rang1 = lignes[4].split(u'\t');
    ASSERT_EQ(rang1.size(), 3) << lignes[4].toStdString();
    EXPECT_DOUBLE_EQ(rang1[0].toDouble(), 1);
    EXPECT_DOUBLE_EQ(rang1[1].toDouble(), 1.5);
    EXPECT_TRUE(contenu->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_FALSE(modifDonnees);
    EXPECT_EQ(tabPages[1]->nmes(), 2);
}

} // namespace
