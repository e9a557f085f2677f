// The names dialog of headerless tables and the columns dialog of the text-table export reached
// through Save as, on the main frame wired as the program wires it.
#include "cadre_echange.h"

#include "io/affectenomdlg.h"
#include "io/formdde.h"
#include "io/selColonne.h"
#include "model/compile_pages.h"
#include "util/inifile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The dialogs are modal, so each test arms its answer with QuandModal first and only then makes
// the call that opens the window. The armed function works on the dialog while that call is
// blocked; what it reads goes into locals of the test, checked once the call has returned.
class Tableur : public CadreEchange {
protected:
    static QString Cellule(QTableWidget* grille, int ligne, int colonne)
    {
        const QTableWidgetItem* c = grille->item(ligne, colonne);
        return c ? c->text() : QString();
    }

    // The button is found by object name; an unknown name would give a null widget. The click is
    // delivered before the call returns, so the next statement already sees its effect.
    static void Clique(QWidget* fenetre, const char* bouton)
    {
        QTest::mouseClick(fenetre->findChild<QPushButton*>(QString::fromLatin1(bouton)), Qt::LeftButton);
    }

    // Save as with the filter and the name given; the columns dialog then gets `colonnes`.
    void EnregistreSous(const QString& filtre, const QString& nom,
                        std::function<void(TSelectColonneDlg*)> colonnes)
    {
        // Both waits are armed before the action is triggered, because both dialogs open inside
        // that one call. The file dialog's accept() is a protected slot, hence the call through
        // the meta-object; "fileNameEdit" is the name field of Qt's own, non-native dialog.
        QuandModal<QFileDialog>([this, filtre, nom](QFileDialog* d) {
            d->selectNameFilter(filtre);
            d->findChild<QLineEdit*>("fileNameEdit")->setText(dossier.filePath(nom));
            QMetaObject::invokeMethod(d, "accept");
        });
        QuandModal<TSelectColonneDlg>(colonnes);
        Commande("FileSaveAsItem")->trigger();
    }

    // Read without text translation so that \r\n and \n stay distinct; a missing file gives
    // "(absent)", which an empty one does not.
    QByteArray Contenu(const QString& nom) const
    {
        QFile f(dossier.filePath(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    }
};

TEST_F(Tableur, LeDialogueDesNomsRetientCeQueLUtilisateurChoisit)
{
    QString titre;
    int lignes = 0;
    bool significationModifiable = false;
    QuandModal<TAffecteNomDlg>([&](TAffecteNomDlg* d) {
        titre = d->windowTitle();
        EXPECT_EQ(AffecteNomDlg, d);
        auto* grille = d->findChild<QTableWidget*>("StringGrid");
        lignes = grille->rowCount();
        significationModifiable = grille->item(0, 0)->flags() & Qt::ItemIsEditable;
        // Each row is a quantity, its columns the meaning, the name and the unit. A name loses its
        // accented letter, so "Téta" becomes "Tta" and clashes with the name given to the second
        // row below; the meaning keeps its accent.
        grille->item(0, 0)->setText(QStringLiteral("temp\u00E9rature"));
        grille->item(0, 1)->setText(QStringLiteral("T\u00E9ta"));
        grille->item(0, 2)->setText(QStringLiteral("\u00B0C"));
        // Two quantities of one name: refused, the dialog stays up with the reason.
        grille->item(1, 1)->setText(QStringLiteral("Tta"));
        Clique(d, "OKBtn");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(utilisateur.erreurs.size(), 1u);
        grille->item(1, 1)->setText(QStringLiteral("P"));
        d->findChild<QCheckBox*>("TriCB")->setChecked(true);
        Clique(d, "OKBtn");
    });
    FormDDE->donnees = {"1 2", "3 4"};
    ASSERT_TRUE(FormDDE->ImporteDonnees());
    EXPECT_EQ(titre, "Definition of names");
    EXPECT_EQ(lignes, 2);
    EXPECT_TRUE(significationModifiable);
    EXPECT_EQ(AffecteNomDlg, nullptr);
    EXPECT_EQ(tabGrandeurs[0]->nom, "Tta");
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "\u00B0C");
    EXPECT_EQ(tabGrandeurs[0]->fonct->expression, QStringLiteral("temp\u00E9rature"));
    EXPECT_EQ(tabGrandeurs[1]->nom, "P");
    EXPECT_TRUE(sansTri);
    // Remembered names are keyed by rank counted from 1, so quantity 0 is kept under var1.
    EXPECT_EQ(TfichierIni(fichierIni).ReadString(QStringLiteral("NomMeteo"), QStringLiteral("var1"), {}),
              "Tta");

    // The next headerless table shows the remembered names as it opens; Cancel keeps them.
    modifDonnees = false;
    QStringList ligne0;
    QuandModal<TAffecteNomDlg>([&](TAffecteNomDlg* d) {
        auto* grille = d->findChild<QTableWidget*>("StringGrid");
        for (int c = 0; c < 3; ++c)
            ligne0 << Cellule(grille, 0, c);
        Clique(d, "CancelBtn");
    });
    // Three values where two names are remembered: the third takes the default var3. The import
    // goes through in spite of Cancel, and its first value, 5, is found on page 1.
    FormDDE->donnees = {"5 6 7"};
    ASSERT_TRUE(FormDDE->ImporteDonnees());
    EXPECT_EQ(ligne0, QStringList({QStringLiteral("temp\u00E9rature"), "Tta", "\u00B0C"}));
    EXPECT_EQ(tabGrandeurs[1]->nom, "P");
    EXPECT_EQ(tabGrandeurs[2]->nom, "var3");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][0], 5);
}

TEST_F(Tableur, EnregistrerSousEcritLesColonnesChoisies)
{
    Document(1);
    // A disabled QAction ignores trigger(), so the menu state is brought up to date after the
    // document is filled.
    cadre->UpdateMenuItems();
    QStringList liste;
    bool csvVisible = false;
    EnregistreSous("CSV (*.csv)", "mesures.csv", [&](TSelectColonneDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Selection of the variables to export");
        EXPECT_EQ(SelectColonneDlg, d);
        auto* l = d->findChild<QListWidget*>("GrandeursListBox");
        for (int i = 0; i < l->count(); ++i)
            liste << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? " [x]" : "");
        csvVisible = d->findChild<QCheckBox*>("CSVCB")->isVisible();
        d->findChild<QCheckBox*>("CSVCB")->setChecked(true);
        Clique(d, "OKBtn");
    });
    EXPECT_EQ(liste, QStringList({"t :  [x]", "x :  [x]"}));
    EXPECT_TRUE(csvVisible);
    // Names, units, then one line per row; CSV ends its lines with \n, the tab text below with
    // \r\n.
    EXPECT_EQ(Contenu("mesures.csv"), "t,x\ns,m\n0,0\n");
    EXPECT_EQ(SelectColonneDlg, nullptr);

    // Tab text of the ticked column only; Cancel writes nothing.
    tabPages[1]->ValeurVar[0][0] = 2.5;
    EnregistreSous("Tab-separated text (*.txt)", "colonne", [&](TSelectColonneDlg* d) {
        csvVisible = d->findChild<QCheckBox*>("CSVCB")->isVisible();
        d->findChild<QListWidget*>("GrandeursListBox")->item(1)->setCheckState(Qt::Unchecked);
        Clique(d, "OKBtn");
    });
    // The first export left this true, so false also shows that the second dialog came up and was
    // read.
    EXPECT_FALSE(csvVisible);
    // Unticking item 1 leaves t alone, and a name typed without extension gets .TXT.
    EXPECT_EQ(Contenu("colonne.TXT"), "t\r\ns\r\n2.5\r\n");
    EnregistreSous("Tab-separated text (*.txt)", "annule",
                   [&](TSelectColonneDlg* d) { Clique(d, "CancelBtn"); });
    EXPECT_FALSE(QFile::exists(dossier.filePath("annule.TXT")));
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Tableur, SansVariableLaListeEstVideEtRienNEstEcrit)
{
    // -1 tells a dialog that never opened from one whose list is empty.
    int elements = -1;
    QuandModal<TSelectColonneDlg>([&](TSelectColonneDlg* d) {
        elements = d->findChild<QListWidget*>("GrandeursListBox")->count();
        Clique(d, "OKBtn");
    });
    EXPECT_FALSE(FormDDE->ExporteFichierTableur(dossier.filePath("vide.txt"), false));
    EXPECT_EQ(elements, 0);
    EXPECT_FALSE(QFile::exists(dossier.filePath("vide.txt")));
}

// A text column is written as the table shows it: its texts, not the numbers behind them; in CSV a
// text that holds the separator or a quote goes between quotes, in tab text a tab becomes a blank.
TEST_F(Tableur, UneColonneDeTextesSExporteAvecSesTextes)
{
    Document(3);
    const int note = AjouteGrandeurExp(QStringLiteral("note"), Variable);
    tabGrandeurs[note]->fonct->genreC = g_texte;
    MajListesGrandeurs();
    Tpage& page = *tabPages[1];
    // Row 1 gets no text, so its field must come out empty: "1,1.5," in CSV.
    page.setTexteVar(note, 0, QStringLiteral("début"));
    page.setTexteVar(note, 2, QStringLiteral("a, \"b\"\tc"));
    cadre->UpdateMenuItems();
    EnregistreSous("CSV (*.csv)", "notes.csv", [&](TSelectColonneDlg* d) {
        d->findChild<QCheckBox*>("CSVCB")->setChecked(true);
        Clique(d, "OKBtn");
    });
    // In the last row the text holds the separator and quotes, so it is enclosed and each inner
    // quote doubled, while its tab stays. The quantity has no unit, which leaves the empty field
    // after "s,m,".
    EXPECT_EQ(Contenu("notes.csv"),
              QStringLiteral("t,x,note\ns,m,\n0,0,début\n1,1.5,\n2,3,\"a, \"\"b\"\"\tc\"\n").toUtf8());
    EnregistreSous("Tab-separated text (*.txt)", "notes", [&](TSelectColonneDlg* d) { Clique(d, "OKBtn"); });
    // No quoting here: comma and quotes stay as they are, and only the tab, which would start a
    // new column, is replaced.
    EXPECT_EQ(Contenu("notes.TXT"),
              QStringLiteral("t\tx\tnote\r\ns\tm\t\r\n0\t0\tdébut\r\n1\t1.5\t\r\n2\t3\ta, \"b\" c\r\n").toUtf8());
    // A name typed with its extension is the file written.
    EnregistreSous("Tab-separated text (*.txt)", "relevé.txt", [&](TSelectColonneDlg* d) { Clique(d, "OKBtn"); });
    EXPECT_EQ(Contenu("relevé.txt"), Contenu("notes.TXT"));
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("relevé.TXT")));
}

} // namespace
