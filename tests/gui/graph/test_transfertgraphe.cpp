/*
 * Checks how TtransfertGraphe carries the settings of a graph: AssignEntree takes them from a
 * TgrapheTav and AssignSortie gives them back, while Ecrit and Lit move them to and from a page
 * block in a text file. A block is a run of sections, each headed by "&", a count of lines and a
 * keyword. Reading and writing go through the shared fichierTexte, finFichier and ligneCourante,
 * and curves are matched against the program's global list of quantities, so the fixture sets up
 * and clears all of these. The last test covers the packing of trace modes into an integer.
 */
#include "../shell/dialogues_test.h"

#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "io/vuedocument.h"
#include "model/compile_page.h"
#include "shell/indicateur.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"

#include <QFile>

namespace {

// A document of the quantities t, x and y and the constant k, and the page block written to and
// read from a file of the test.
class Transfert : public Dialogues {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so its environment is there for all
        // that this one adds to the globals.
        Dialogues::SetUp();
        for (const char* nom : {"t", "x", "y"}) {
            ajoute(nom, Variable);
        }
        ajoute("k", Constante);
        // Pages are counted from 1, and this one is made current: AssignSortie also writes to it.
        tabPages[1] = std::make_unique<Tpage>();
        NbrePages = 1;
        pageCourante = 1;
        finFichier = false;
        // Pages and page blocks name indicators by their place in the indicator dialog's list.
        vueAvant = FixeVueDocument(&vue);
    }
    void TearDown() override
    {
        // The view is a member of the fixture and dies with it, so the program must get its former
        // view back first.
        FixeVueDocument(vueAvant);
        // A read that throws leaves the shared file open, so it is closed here whatever the test
        // did.
        fichierTexte.Ferme();
        finFichier = false;
        ligneCourante.clear();
        Dialogues::TearDown();
    }
    static void ajoute(const QString& nom, TgenreGrandeur genre)
    {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, QStringLiteral("m"), QString(), genre);
        // A failed ASSERT leaves only this helper; the calling SetUp goes on.
        ASSERT_NE(AjouteGrandeur(q), grandeurInconnue);
    }

    // The lines of the block the carrier writes for page numero.
    QStringList ecrit(TtransfertGraphe& t, int numero)
    {
        fichierTexte.OuvreEcriture(fichier);
        t.Ecrit(numero);
        fichierTexte.Ferme();
        QFile f(fichier);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        // Each line ends with CR LF, so the split gives one empty piece after the last line. A
        // file without a block gives just that piece, and the list returned is then empty.
        lignes.removeLast();
        return lignes;
    }
    // Reads a block from those lines, the caller having read its head and its page number; gives
    // the line after the block.
    QString lit(TtransfertGraphe& t, const QStringList& lignes)
    {
        QFile f(fichier);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Written in Latin-1, one byte per character, the same encoding ecrit uses to read a
        // block.
        f.write((lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        f.close();
        EXPECT_TRUE(fichierTexte.OuvreLecture(fichier));
        finFichier = false;
        // Three lines for the head, the page number and the head of the first section: Lit expects
        // that last one to be in ligneCourante already.
        LitLigne();
        LitLigne();
        LitLigne();
        // When Lit throws, the closing below is skipped, so tests that expect an exception close
        // the file themselves.
        t.Lit();
        fichierTexte.Ferme();
        return ligneCourante;
    }
    // A block of the given sections after its head, closed by the end section and a next line.
    static QStringList bloc(const QStringList& sections)
    {
        // The line after the end section shows where reading stopped: Lit must leave it in
        // ligneCourante, neither stopping before it nor going past it.
        return QStringList{"&1 DEBUT PAGE1", "1"} + sections + QStringList{"&1 FIN", "1", "&1 SUITE"};
    }

    QString fichier = chemin("bloc.tw3");
    TvueDocumentProgramme vue;
    TvueDocument* vueAvant = nullptr;
};

TEST_F(Transfert, BlockOfTheSlotsThatPlotACurve)
{
    TtransfertGraphe t;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        // Each slot has one known and one unknown name, odd slots failing on y and even ones on x.
        // No curve can be plotted, so not even the head of a block is written.
        t.nomX[i] = i % 2 == 0 ? QStringLiteral("gone") : QStringLiteral("t");
        t.nomY[i] = i % 2 == 0 ? QStringLiteral("x") : QStringLiteral("nothing");
    }
    EXPECT_TRUE(ecrit(t, 3).isEmpty());

    // Curve 1 on a name no longer known, curve 2 on a constant and a variable: the block holds
    // curve 2, whatever its slot, and the slots left without a curve are not written.
    t.nomX[2] = QStringLiteral("k");
    t.nomY[2] = QStringLiteral("x");
    t.Ligne[2] = LiSpline;
    t.Couleur[2] = clRed;
    t.Motif[2] = mCarre;
    t.couleurPoint[2] = QStringLiteral("t>2");
    // A set is written as the sum of its bits: trPoint is bit 1 and trTexte bit 10, so 2 + 1024
    // gives the 1026 expected below.
    t.Trace[2] = {trPoint, trTexte};
    t.iMonde[2] = 2;
    t.Grad[1] = gLog;
    t.Zero[0] = false;
    t.AxeInverse[2] = true;
    // Written as 9, that is bits 0 and 3, and the model option on the next line as 4, bit 2.
    t.optionGr = {OgQuadrillage, OgMemeZero};
    t.optionModele = {OmManuel};
    t.UseDefautX = true;
    t.FilDeFer = true;
    t.PasPoint = 4;
    traceDefaut = 2;
    ordreBSpline = 5;
    dimPointBase = 4;
    avecEllipse = true;
    // The count in each head must match the lines that follow, as a reader relies on it to skip
    // sections. Sections of the curve come first, then those of worlds 0 to 2, then the 13 option
    // lines, of which the tenth is -1 for no indicator.
    const QStringList attendu = {
        "&1 DEBUT PAGE3",
        "3",
        "&1 LIGNE",
        "2",
        "&1 Couleur",
        "255",
        "&1 MOTIF",
        "3",
        "&1 PointCl",
        "t>2",
        "&1 X",
        "k",
        "&1 Y",
        "x",
        "&1 TRACE",
        "1026",
        "&1 MONDE",
        "2",
        "&3 GRADUATION",
        "0",
        "1",
        "0",
        "&3 ZERO",
        "0",
        "1",
        "1",
        "&3 INVERSE",
        "0",
        "0",
        "1",
        "&13 OPTIONS",
        "9",
        "4",
        "2",
        "5",
        "4",
        "0",
        "1",
        "0",
        "1",
        "-1",
        "1",
        "0",
        "4",
        "&1 FIN",
        "3",
    };
    EXPECT_EQ(ecrit(t, 3), attendu);

    // A later curve on two variables follows it, and both read back as the graph's first curves.
    t.nomX[4] = QStringLiteral("t");
    t.nomY[4] = QStringLiteral("y");
    TtransfertGraphe lu;
    lit(lu, ecrit(t, 3) + QStringList{"&1 SUITE"});
    // Slots 2 and 4 come back as curves 1 and 2: the block keeps the order of the curves but not
    // their slot numbers.
    EXPECT_EQ(lu.nomX[1], "k");
    EXPECT_EQ(lu.nomY[1], "x");
    EXPECT_EQ(lu.Ligne[1], LiSpline);
    EXPECT_EQ(lu.iMonde[1], 2);
    EXPECT_EQ(lu.nomX[2], "t");
    EXPECT_EQ(lu.nomY[2], "y");
    EXPECT_EQ(lu.Ligne[2], t.Ligne[4]);
    // The block holds two curves, so slot 3 stays as a new carrier has it.
    EXPECT_EQ(lu.nomY[3], TtransfertGraphe().nomY[3]);
}

TEST_F(Transfert, WrittenThenReadBackWithWhatTheBlockDoesNotHold)
{
    TtransfertGraphe ecrit_;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        ecrit_.nomX[i] = QStringLiteral("t");
        // From slot 3 on, y is an unknown name, so only two curves go into the block.
        ecrit_.nomY[i] = i <= 2 ? QStringLiteral("x") : QStringLiteral("none");
    }
    ecrit_.nomY[2] = QStringLiteral("y");
    ecrit_.Ligne[2] = LiSinc;
    ecrit_.Couleur[2] = clWindow;
    ecrit_.Motif[2] = mLigneEuler;
    ecrit_.couleurPoint[2] = QStringLiteral("y*2");
    ecrit_.Trace[2] = {trLigne, trCouleursSpectre};
    ecrit_.iMonde[2] = 10;
    // All eleven worlds are filled but the block holds the first three, so the values from world 3
    // up must not turn up in the carrier read back.
    ecrit_.Grad = {gdB, gInv, gBits, gLog, gLog, gLog, gLog, gLog, gLog, gLog, gLog};
    ecrit_.Zero = {true, false, true, false, false, false, false, false, false, false, false};
    ecrit_.AxeInverse = {false, true, true, true, true, true, true, true, true, true, true};
    ecrit_.optionGr = {OgPolaire};
    ecrit_.SuperposePage = true;
    ecrit_.UseDefaut = true;
    // The smallest decibel value, the polar zero, the zoom and the automatic ticks have no place
    // in the block. Here and in lu they are given different values, so a field wrongly overwritten
    // would show.
    ecrit_.MinidB.fill(5);
    ecrit_.ZeroPolaire = 7;
    ecrit_.useZoom = true;
    ecrit_.AutoTick = false;
    const QStringList lignes = ecrit(ecrit_, 1);
    ASSERT_FALSE(lignes.isEmpty());

    TtransfertGraphe lu;
    lu.nomX[3] = QStringLiteral("kept");
    lu.Grad[3] = gInv;
    lu.Zero[3] = true;
    lu.AxeInverse[3] = false;
    lu.MinidB.fill(0.5);
    lu.ZeroPolaire = -3;
    lu.useZoom = false;
    lu.AutoTick = true;
    // The next line starts with a character outside ASCII, which also checks that it comes through
    // Latin-1 unchanged.
    EXPECT_EQ(lit(lu, lignes + QStringList{"£0 SUITE"}), QStringLiteral("£0 SUITE"));
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lu.nomX[i], ecrit_.nomX[i]);
        EXPECT_EQ(lu.nomY[i], ecrit_.nomY[i]);
        EXPECT_EQ(lu.Ligne[i], ecrit_.Ligne[i]);
        EXPECT_EQ(lu.Couleur[i], ecrit_.Couleur[i]);
        EXPECT_EQ(lu.Motif[i], ecrit_.Motif[i]);
        EXPECT_EQ(lu.couleurPoint[i], ecrit_.couleurPoint[i]);
        EXPECT_EQ(lu.Trace[i], ecrit_.Trace[i]);
        EXPECT_EQ(lu.iMonde[i], ecrit_.iMonde[i]);
    }
    EXPECT_EQ(lu.nomX[3], "kept");
    for (std::size_t w = 0; w < nbreMondes; ++w) {
        SCOPED_TRACE(w);
        // The conditional yields a temporary copy, kept alive by the reference until the end of
        // the turn. Worlds 0 to 2 come from the block; later ones keep what lu had, such as the
        // gInv set in world 3.
        const TtransfertGraphe& attendu = w <= 2 ? ecrit_ : TtransfertGraphe();
        EXPECT_EQ(lu.Grad[w], w == 3 ? gInv : attendu.Grad[w]);
        EXPECT_EQ(lu.Zero[w], attendu.Zero[w]);
        EXPECT_EQ(lu.AxeInverse[w], attendu.AxeInverse[w]);
        EXPECT_EQ(lu.MinidB[w], 0.5);
    }
    EXPECT_EQ(lu.optionGr, ecrit_.optionGr);
    EXPECT_TRUE(lu.SuperposePage);
    EXPECT_TRUE(lu.UseDefaut);
    EXPECT_EQ(lu.ZeroPolaire, -3);
    EXPECT_FALSE(lu.useZoom);
    EXPECT_TRUE(lu.AutoTick);
}

TEST_F(Transfert, SectionsCutShortUnknownOrLongerThanRead)
{
    TindicateurDlg indicateurs;
    // Three entries make the place 5 in the options case fall past the end of the list.
    indicateurs.indicateurs.resize(3);
    struct Cas {
        const char* nom;
        QStringList sections;
    };
    // All three cases end with the same LIGNE section, which is read properly only if the section
    // before it was left at the right line. The skipped lines look like heads on purpose: in an
    // unknown section, or past the thirteenth option, the count decides and not the look of the
    // line.
    const Cas cas[] = {
        // A world section cut short by the next head: worlds of curves 1 and 2, then that head.
        {"cut short", {"&3 MONDE", "4", "5", "&2 LIGNE", "1", "2"}},
        // An unknown keyword: exactly its count of lines is skipped.
        {"unknown",
         {"&4 AUTRE", "&1 MONDE", "&1 MONDE", "&1 MONDE", "&1 MONDE", "&2 MONDE", "4", "5", "&2 LIGNE", "1",
          "2"}},
        // Options of 15 lines: 13 read and 2 skipped; an indicator past the list is none.
        {"options",
         {"&15 OPTIONS", "1", "2", "x",        "4",        "2",        "1", "0", "1",        "0", "5",
          "1",           "0", "3", "&9 MONDE", "&9 MONDE", "&2 MONDE", "4", "5", "&2 LIGNE", "1", "2"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TtransfertGraphe t;
        // No case gives a world for curve 3, so this 9 must survive, even where the MONDE head
        // announces three lines.
        t.iMonde[3] = 9;
        const QString suite = lit(t, bloc(c.sections));
        EXPECT_EQ(suite, "&1 SUITE");
        EXPECT_EQ(t.iMonde[1], 4);
        EXPECT_EQ(t.iMonde[2], 5);
        EXPECT_EQ(t.iMonde[3], 9);
        EXPECT_EQ(t.Ligne[1], LiModele);
        EXPECT_EQ(t.Ligne[2], LiSpline);
        if (QString(c.nom) == "options") {
            EXPECT_EQ(t.optionGr, TsetOptionGraphe::DepuisBits(1));
            EXPECT_EQ(traceDefaut, 1); // not a number
            EXPECT_EQ(ordreBSpline, 4);
            EXPECT_TRUE(t.UseDefaut);
            EXPECT_FALSE(avecEllipse);
            EXPECT_EQ(t.indicateur, nullptr);
            EXPECT_TRUE(t.FilDeFer);
            EXPECT_EQ(t.PasPoint, 3);
        }
    }

    // The settings every graph shares, out of their ranges in a file: the nearest they can take.
    struct HorsBornes {
        const char* trace;
        const char* ordre;
        const char* dimension;
        int traceLue;
        int ordreLu;
        int dimensionLue;
    };
    // The spline order is held to 3..7 and the point size to 1..20. A default trace out of range
    // becomes 1 from either side, just as text that is not a number does.
    for (const HorsBornes& h : {HorsBornes{"7", "1000", "2000000000", 1, 7, 20}, HorsBornes{"-1", "-5", "0", 1, 3, 1}}) {
        SCOPED_TRACE(h.dimension);
        TtransfertGraphe t;
        const QStringList options = {"&13 OPTIONS", "0", "0", h.trace, h.ordre, h.dimension, "0", "0",
                                     "0",           "0", "-1", "0",    "0",     "1"};
        EXPECT_EQ(lit(t, bloc(options)), "&1 SUITE");
        EXPECT_EQ(traceDefaut, h.traceLue);
        EXPECT_EQ(ordreBSpline, h.ordreLu);
        EXPECT_EQ(dimPointBase, h.dimensionLue);
    }
}

TEST_F(Transfert, TheIndicatorByItsPlaceInTheDialogsList)
{
    TtransfertGraphe t;
    t.nomX[1] = QStringLiteral("t");
    t.nomY[1] = QStringLiteral("x");
    // The head is at the index found, so adding 10 gives the tenth option line, the indicator's
    // place counted from 0.
    auto position = [&](const QStringList& lignes) { return lignes[lignes.indexOf("&13 OPTIONS") + 10]; };
    EXPECT_EQ(position(ecrit(t, 1)), "-1"); // no dialog
    TindicateurDlg dialogue;
    ASSERT_GE(dialogue.indicateurs.size(), 3U);
    // The carrier holds a plain pointer; the dialog's list keeps ownership, so the dialog must
    // outlive its use.
    t.indicateur = dialogue.indicateurs[2].get();
    const QStringList lignes = ecrit(t, 1);
    EXPECT_EQ(position(lignes), "2");
    TtransfertGraphe lu;
    lit(lu, lignes);
    EXPECT_EQ(lu.indicateur, dialogue.indicateurs[2].get());
}

TEST_F(Transfert, BadLinesRaiseAndTheEndOfTheFileStops)
{
    struct Cas {
        const char* nom;
        QStringList sections;
        bool erreur;
    };
    const Cas cas[] = {
        {"world not a number", {"&1 MONDE", "one"}, true},
        {"world out of range", {"&1 MONDE", "11"}, true},
        {"graduation out of range", {"&1 GRADUATION", "5"}, true},
        {"line kind out of range", {"&1 LIGNE", "4"}, true},
        {"marker out of range", {"&1 MOTIF", "17"}, true},
        {"negative marker", {"&1 MOTIF", "-1"}, true},
        {"trace not a number", {"&1 TRACE", "1.5"}, true},
        {"colour not a number", {"&1 Couleur", "red"}, true},
        {"options line 10", {"&13 OPTIONS", "0", "0", "1", "3", "3", "0", "0", "0", "0", "none"}, true},
        {"highest marker", {"&1 MOTIF", "16"}, false},
        {"step of zero points",
         {"&13 OPTIONS", "0", "0", "1", "3", "3", "0", "0", "0", "0", "-1", "0", "0", "0"},
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TtransfertGraphe t;
        if (c.erreur) {
            EXPECT_THROW(lit(t, bloc(c.sections)), EInOutError);
        } else {
            EXPECT_EQ(lit(t, bloc(c.sections)), "&1 SUITE");
            // A step of zero points is raised to 1. The marker case has no options section and
            // finds the same value because it is the default.
            EXPECT_EQ(t.PasPoint, 1);
        }
        fichierTexte.Ferme();
    }
    // A file that ends inside the block, or a count no file holds: the read error at the end of
    // the file, at once and without memory taken for the count.
    const QStringList tronques[] = {{"&1 DEBUT PAGE1", "1", "&2 X", "u"},
                                    {"&1 DEBUT PAGE1", "1", "&2147483647 X", ""},
                                    {"&1 DEBUT PAGE1", "1", "&2147483647 MONDE", ""},
                                    {"&1 DEBUT PAGE1", "1", "&1000000 OPTIONS", "0"},
                                    {"&1 DEBUT PAGE1", "1", "&1000000 INCONNUE"}};
    for (const QStringList& lignes : tronques) {
        SCOPED_TRACE(lignes[2].toStdString());
        TtransfertGraphe t;
        // Any exception type will do here. The huge counts, up to the largest 32-bit integer, must
        // fail on the missing lines and not on an allocation or a sum made from the count.
        EXPECT_ANY_THROW(lit(t, lignes));
        fichierTexte.Ferme();
    }
}

TEST_F(Transfert, BetweenTheGraphAndTheCarrier)
{
    TgrapheTav g;
    g.coordonnee[2].nomY = QStringLiteral("y");
    g.coordonnee[2].Motif = mLosange;
    g.monde[4].MinidB = 1e-3;
    g.PasPoint = 3;
    TtransfertGraphe t;
    t.AssignEntree(g);
    EXPECT_EQ(t.nomY[2], "y");
    EXPECT_EQ(t.Motif[2], mLosange);
    EXPECT_EQ(t.MinidB[4], 1e-3);
    EXPECT_EQ(t.PasPoint, 3);

    // Zero stays in a range only on a linear scale.
    t.optionGr = {};
    t.Grad[1] = gLog;
    t.Zero[1] = true;
    t.Zero[2] = true;
    t.AxeInverse.fill(true);
    Tindicateur bbt;
    t.indicateur = &bbt;
    TgrapheTav h;
    t.AssignSortie(h);
    // AssignSortie corrects the carrier too, not just the graph: world 1 is logarithmic, so its
    // zero is dropped in both, while world 2 keeps it.
    EXPECT_FALSE(t.Zero[1]);
    EXPECT_FALSE(h.monde[1].zeroInclus);
    EXPECT_TRUE(h.monde[2].zeroInclus);
    EXPECT_EQ(h.monde[1].Graduation, gLog);
    EXPECT_EQ(h.coordonnee[2].Motif, mLosange);
    EXPECT_EQ(h.monde[4].MinidB, 1e-3);
    EXPECT_TRUE(h.monde[10].axeInverse);
    EXPECT_EQ(h.indicateur, &bbt);
    // The indicator goes to the current page as well as to the graph.
    EXPECT_EQ(tabPages[1]->indicateurP, &bbt);

    // A common zero or one scale per unit reverses no axis.
    for (ToptionGraphe o : {OgMemeZero, OgOrthonorme}) {
        SCOPED_TRACE(o);
        t.optionGr = {o};
        t.AssignSortie(h);
        for (const Tmonde& m : h.monde) {
            // The previous call left these axes reversed, so AssignSortie must actively write
            // false and not merely skip the copy.
            EXPECT_FALSE(m.axeInverse);
        }
        // Unlike the zero above, the reversal stays in the carrier, so it takes effect again once
        // the option is removed.
        EXPECT_TRUE(t.AxeInverse[5]);
    }
}

TEST(TraceXML, OnlyTheStoredModesArePacked)
{
    // trLigne is bit 0 and trStat bit 3, giving 1 + 8 = 9; trTexte is left out here, though the
    // page block does store it.
    EXPECT_EQ(TraceVersEntier({trLigne, trStat, trTexte}), 9);
    EXPECT_EQ(EntierVersTrace(9), (TsetTrace{trLigne, trStat}));
    const TsetTrace tous{trLigne,   trPoint,        trResidus,    trStat,       trIntensite,
                         trVitesse, trAcceleration, trSonagramme, trIndicateur, trCouleursSpectre};
    EXPECT_EQ(TraceVersEntier(tous), 1023);
    EXPECT_EQ(EntierVersTrace(1023), tous);
    // Ten modes fill bits 0 to 9, with 1023 for all of them. The bits set here start at bit 10, so
    // they are ignored and the set is empty.
    EXPECT_EQ(EntierVersTrace(0xFC00), TsetTrace{});
}

} // namespace
