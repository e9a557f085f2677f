// Texts the user types, through File > Save as and File > Open: a text cell, a text constant and
// a line of the memo come back with every character as it was typed.
#include "cadre_ouvert_test.h"
#include "grille_test.h"

#include "io/tw3.h"
#include "shell/valeurs_grille.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

class TextesCadre : public CadreOuvert {
protected:
    static void AjouteGrandeurTexte(const QString& nom, TgenreGrandeur genre, TgenreCalcul genreC)
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, {}, {}, genre);
        g->fonct->genreC = genreC;
        AjouteGrandeur(g);
    }

    // The window's tab that holds this grid, shown, with the focus in the grid.
    QTableView* Grille(const char* onglet, const char* nom)
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, onglet));
        auto* grille = Dans<QTableView>(FValeurs, nom);
        grille->setFocus();
        return grille;
    }
    static int Colonne(const QTableView* grille, const QString& titre)
    {
        const QAbstractItemModel& m = *grille->model();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal, roleTitre).toString() == titre)
                return c;
        ADD_FAILURE() << "no column " << titre.toStdString();
        return 0;
    }
    // Types into the cell as the user does: F2, the text, Enter.
    static void Tape(QTableView* grille, int ligne, int colonne, const QString& texte)
    {
        EXPECT_TRUE(
            TapeCellule(grille, ligne, colonne, [&texte](QWidget* editeur) { Frappe(editeur, texte); }))
            << ligne << "," << colonne;
    }
    static QString Cellule(const QTableView* grille, int ligne, int colonne)
    {
        return grille->model()->index(ligne, colonne).data().toString();
    }

    // The memo is written from its window and read into it.
    VueProgrammeEssai vueProgramme;
};

TEST_F(TextesCadre, ChaqueCaractereTapeRevientApresEnregistrementEtOuverture)
{
    // Every character of Latin-1 a key can type (© ¥ ¼ ¤ ª ¸ µ º among them, whose bytes stand
    // for superscripts in documents), Greek and the superscripts of units.
    QString tous;
    for (char16_t c = 32; c <= 0xFF; ++c)
        if (QChar(c).isPrint())
            tous += QChar(c);
    tous += QStringLiteral(" ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρςστυφχψω ⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻");
    // A document of two rows with a text column and a text constant, as a user would open it.
    for (const char* nom : {"t", "x"})
        AjouteGrandeurTexte(QString::fromLatin1(nom), Variable, g_experimentale);
    AjouteGrandeurTexte(QStringLiteral("note"), Variable, g_texte);
    AjouteGrandeurTexte(QStringLiteral("lieu"), Constante, g_texte);
    MajListesGrandeurs();
    CreePages(1, 2);
    tabPages[1]->EcritNmes(2);
    for (int i = 0; i < 2; ++i) {
        tabPages[1]->ValeurVar[0][i] = i;
        tabPages[1]->ValeurVar[1][i] = 2 * i;
    }
    ASSERT_TRUE(EcritFichierTw3(dossier.filePath(QStringLiteral("depart.tw3")), TmodeEcritureTw3::copie));
    RazDocument();
    OuvreParLeMenu(QStringLiteral("depart.tw3"));
    ASSERT_NE(FValeurs, nullptr);

    QTableView* table = Grille("VariabSheet", "gridVariab");
    const int note = Colonne(table, QStringLiteral("note"));
    Tape(table, 0, note, QStringLiteral("run {A}"));
    Tape(table, 1, note, tous);
    QTableView* parametres = Grille("ParamSheet", "GridParam");
    Tape(parametres, 0, Colonne(parametres, QStringLiteral("lieu")), QStringLiteral("Âge ") + tous);
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    Frappe(memo, QStringLiteral("' ") + tous);
    QTest::keyClick(memo, Qt::Key_F2);
    const QString ligneMemo = QStringLiteral("' ") + tous;
    ASSERT_TRUE(FValeurs->LignesMemo().contains(ligneMemo));
    auto* commentaire = Dans<QLineEdit>(cadre.get(), "CommPageEdit");
    commentaire->setFocus();
    Frappe(commentaire, tous);
    ASSERT_EQ(tabPages[1]->CommentaireP, tous);

    const QByteArray enregistre = EnregistreSous(QStringLiteral("textes.tw3"));
    OuvreParLeMenu(QStringLiteral("textes.tw3"));
    ASSERT_NE(FValeurs, nullptr);
    table = Grille("VariabSheet", "gridVariab");
    EXPECT_EQ(Cellule(table, 0, note), "run {A}");
    EXPECT_EQ(Cellule(table, 1, note), tous);
    parametres = Grille("ParamSheet", "GridParam");
    EXPECT_EQ(Cellule(parametres, 0, Colonne(parametres, QStringLiteral("lieu"))), "Âge " + tous);
    EXPECT_TRUE(FValeurs->LignesMemo().contains(ligneMemo));
    EXPECT_EQ(Dans<QLineEdit>(cadre.get(), "CommPageEdit")->text(), tous);
    EXPECT_EQ(EnregistreSous(QStringLiteral("encore.tw3")), enregistre);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

} // namespace
