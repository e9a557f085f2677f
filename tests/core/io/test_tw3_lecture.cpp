/*
 * Reads whole documents and checks what the reader leaves in the global tables (quantities, pages,
 * parameters, model text), in vue and in utilisateur. Some tests fill the tables, write them with
 * Ecrit and read the file back with Relit(chemin()); others build the bytes by hand and pass them
 * to Lit. Round trips end with a second write, whose bytes must equal the first. The tables are
 * shared globals that a new read replaces, so expected values are kept as bytes or literals, and
 * quantities are looked up by name again after each read.
 */
#include "tw3_outils.h"

#include "util/tavutil_animation.h"

#include <cmath>

namespace {

class LectureTw3 : public DocumentTw3 {
protected:
    // A document written by hand: the head line, then the lines given with "\n" for CR LF. "£"
    // becomes its byte, as on the disk.
    static QByteArray Document(const QString& lignes)
    {
        // The line ends are replaced after the conversion to bytes, so lignes must hold bare "\n":
        // a "\r\n" given here would come out as "\r\r\n". Latin-1 turns "£" into the single byte
        // A3, but it cannot carry Greek letters, so a test that needs other bytes puts them in
        // itself.
        return (QStringLiteral("QUORVANE TAVINEXO WINDOWS 1.0\n") + lignes).toLatin1().replace("\n", "\r\n");
    }

    // Reads these bytes as the new document.
    bool Lit(const QByteArray& octets)
    {
        QFile f(chemin(QStringLiteral("lu.tw3")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        // Closing flushes the bytes to the disk before Relit opens the same path.
        f.close();
        return Relit(f.fileName());
    }

    // Looks the name up at each call instead of keeping a reference, because the quantities a test
    // added before a read are not those it must check after it.
    static const Tgrandeur& G(const QString& nom)
    {
        const TcodeGrandeur index = IndexGrandeur(nom);
        EXPECT_NE(index, grandeurInconnue) << qPrintable(nom);
        return *tabGrandeurs[index];
    }
};

// The smallest page: its head announces one line, the comment. Tests append it because a document
// without a page is refused, and they put it last so that page sections, which start with "&", can
// follow it.
const QString page1 = QStringLiteral("£1 PAGE COMMENT\np1\n");

} // namespace

// Sets one distinctive property on each quantity, so that a section read one place off shows up on
// the wrong name. The order matters: the text variable note stands second, between experimental
// ones, which makes the rank among all variables differ from the rank among experimental ones.
TEST_F(LectureTw3, UnDocumentRelutSeReecritALIdentiqueEtChaqueLigneRetrouveSaGrandeur)
{
    // A text variable before experimental ones, a recurrence beside it, positions with Greek names.
    Tgrandeur& t = Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("note", Variable, g_texte, {}, "remarque");
    Tgrandeur& x = Ajoute("θ", Variable, g_experimentale, "rad", "angle");
    Tgrandeur& y = Ajoute("y", Variable, g_experimentale, "m", "hauteur");
    Tgrandeur& v = Ajoute("vθ", Variable, g_euler, {}, "vθ=vθ[i-1]+θ");
    Tgrandeur& c = Ajoute("c", Constante, g_experimentale, "kg");
    // A constant's type-B uncertainty goes round as its type A does.
    c.IncertCalcB->expression = "0.02";
    x.FormatU = fExponent;
    x.PrecisionU = 6;
    y.IncertCalcA->expression = "0.01";
    y.AffSignif = true;
    v.GenreMecanique = gm_vitesse;
    v.nomVarPosition = "θ";
    vue.memo = {"vθ=vθ[i-1]+θ"};
    // One width for each of the five variables, by rank from 1. After the read the third, 60, is
    // at index 2 of largeurColVariab, which counts from 0, while the second belongs to the text
    // variable and comes back as largeurColTexte, 50.
    vue.largeurs = {{1, 40}, {2, 50}, {3, 60}, {4, 70}, {5, 80}};
    for (int p = 1; p <= 2; ++p) {
        Tpage& page = Page(2, QStringLiteral("essai %1").arg(p));
        // Values differ by page, variable and row, so a swap cannot pass unseen: on page 2, row 1
        // holds 21 for θ and 201 for y. The constant is 0.25 then 0.5, both exact in binary, which
        // allows a plain equality after the read.
        for (int i = 0; i < 2; ++i) {
            page.ValeurVar[t.indexG][i] = i;
            page.ValeurVar[x.indexG][i] = 10 * p + i;
            page.ValeurVar[y.indexG][i] = 100 * p + i;
            page.setTexteVar(indexVariabTexte[0], i, QStringLiteral("n%1").arg(i));
        }
        page.ValeurConst[indexConstExp[0]] = p / 4.0;
    }
    pageCourante = 1;
    const QByteArray premiere = Ecrit();

    ASSERT_TRUE(Relit(chemin()));
    EXPECT_EQ(NbreGrandeurs, 6);
    EXPECT_EQ(G("θ").nomUnite(), "rad");
    EXPECT_EQ(G("θ").FormatU, fExponent);
    EXPECT_EQ(G("θ").PrecisionU, 6);
    EXPECT_EQ(G("θ").fonct->expression, "angle");
    EXPECT_EQ(G("y").nomUnite(), "m");
    EXPECT_EQ(G("y").fonct->expression, "hauteur");
    EXPECT_EQ(G("y").IncertCalcA->expression, "0.01");
    EXPECT_EQ(G("c").IncertCalcA->expression, "");
    EXPECT_EQ(G("c").IncertCalcB->expression, "0.02");
    EXPECT_TRUE(G("y").AffSignif);
    EXPECT_EQ(G("note").fonct->genreC, g_texte);
    EXPECT_EQ(G("vθ").fonct->genreC, g_euler) << "a recurrence stays one";
    EXPECT_EQ(G("vθ").nomVarPosition, "θ");
    EXPECT_EQ(NbreVariabTexte, 1);
    EXPECT_EQ(largeurColVariab[2], 60);
    EXPECT_EQ(largeurColTexte, 50);
    EXPECT_EQ(vue.largeursAppliquees, 1);
    // The memo gains an empty last line when read. The equal bytes at the end of the test show
    // that this line does not change what is written.
    EXPECT_EQ(vue.memo, (QStringList{"vθ=vθ[i-1]+θ", ""}));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const Tpage& page = *tabPages[p];
        EXPECT_EQ(page.ValeurVar[G("θ").indexG][1], 10 * p + 1);
        EXPECT_EQ(page.ValeurVar[G("y").indexG][1], 100 * p + 1);
        EXPECT_EQ(page.getTexteVar(G("note").indexG, 1), "n1");
        EXPECT_EQ(page.ValeurConst[G("c").indexG], p / 4.0) << "every page keeps its constants";
    }
    EXPECT_EQ(G("c").valeurCourante, 0.5) << "the last page is bound";

    // The read left page 2 current; page 1 is selected again so that the second write starts from
    // the same state as the first.
    pageCourante = 1;
    EXPECT_EQ(Ecrit(), premiere);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(utilisateur.messages.empty());
}

// Covers two ways of refusing. A wrong head line makes the reader show a box and leaves
// erreurFichier empty; a document that starts well but reaches no page shows no box and sets
// erreurFichier. In the last case the stray line stands where a section head is expected, so the
// page behind it is not reached.
TEST_F(LectureTw3, UnFichierQuiNEstPasUnDocumentOuSansPageEstRefuse)
{
    // One message each: the box shown by the reader, else the one the frame shows.
    const struct {
        QByteArray octets;
        QStringList boites;
        QString erreur;
    } cas[] = {
        {"QUORVANE TABLEUR 1.0\r\n\xA3"
         "1 PAGE COMMENT\r\np\r\n",
         {"Incorrect file format"},
         {}},
        {Document("£1 NOM VAR\nx\n£1 TRIGO\n1\n"), {}, "Incorrect data in file"},
        {Document("£1 NOM VAR\nx\nune ligne qui arrête tout\n" + page1), {}, "Incorrect data in file"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets.left(40).toStdString());
        // Emptied for each case, since textesErreurs is compared with the boxes of this case
        // alone.
        utilisateur.erreurs.clear();
        EXPECT_FALSE(Lit(c.octets));
        EXPECT_EQ(erreurFichier, c.erreur);
        EXPECT_EQ(utilisateur.textesErreurs(), c.boites);
        // A refused document must still end the read and close the file, or the next case would
        // start with both in use.
        EXPECT_FALSE(lectureEnCours);
        EXPECT_FALSE(fichierTexte.EstOuvert());
    }
    // The one quantity is x of the last case. The case before declared x too, so a read starts
    // from empty tables even after a refusal.
    EXPECT_EQ(NbreGrandeurs, 1) << "what was read stays";
}

// One document strings together many sections, each checked through the global it sets. Since a
// section is found only if the one before it consumed exactly its lines, a late check such as the
// model text also vouches for the counts of the sections ahead of it.
TEST_F(LectureTw3, LesSectionsSeReconnaissentAuxMotsDeLeurEnTeteAvecLaCasse)
{
    QStringList blocLu;
    EnregistreBlocFenetre(blocGrapheVar, {{}, {}, [&] {
                                              // The block's reader is entered with ligneCourante
                                              // on the first "&" line. The left operand of << is
                                              // evaluated first, so that line is copied before
                                              // LitLigne moves on to "t".
                                              blocLu << ligneCourante << LitLigne();
                                              // Steps past the block, so that the document's
                                              // reader resumes on the next section head, FOURIER.
                                              LitLigne();
                                          }});
    // Set beforehand so that the check below proves the read switches it off, rather than finding
    // it off from the start.
    tabParamAnimation[0].Active = true;
    ASSERT_TRUE(Lit(Document("£2 NOM VAR\nx\n%\n"
                             "£1 GRANDEURTRI\ny\n"
                             "£1 GrandeurTri\nx\n"
                             "£2 PANEL CONST\na\nb\n"
                             "£1 DATETIME\n1\n2\n"
                             "£1 NOM SAUVE\np\n"
                             "£1 uniteSI\n1\n"
                             "£1 ACQUISITION\nsimulation\n"
                             "£1 LOGBOX\n1\n"
                             "£1 CBPAGESINDEP\n1\n"
                             "£0 INCONNU\n&2 A\n1\n2\n&1 B\n3\n"
                             "£1 TRIGO\n1\n"
                             "£0 GRAPHE VAR\n&1 AXE\nt\n"
                             "£0 FOURIER\n&1 SPECTRE\n1\n"
                             "£2 MODELEGLB\ny=a\n' fin\n"
                             "£2 MODELISATION\ny=a*x\n\n" +
                             page1)));
    // The section in capitals names y and the other x, so accepting both or the wrong one would
    // depend on their order; the capitals come first here.
    EXPECT_EQ(nomTri, "x") << "only the keyword written with its letter case";
    EXPECT_EQ(ListeParamAffiches, (QStringList{"a", "b"})) << "the constants shown, as saved";
    EXPECT_EQ(tabParametres[ParamNormal][1]->nom, "p");
    EXPECT_EQ(NbreParametres[ParamNormal], 0) << "older names do not count parameters";
    EXPECT_TRUE(uniteSIActive);
    EXPECT_EQ(modeAcquisition, acqSimulation);
    EXPECT_TRUE(simulationLog);
    EXPECT_TRUE(vue.logBox);
    EXPECT_TRUE(vue.pagesIndependantes);
    // INCONNU announces 0 lines but is followed by "&" parts of 2 and 1 lines. They must be
    // skipped with their contents for TRIGO to be seen.
    EXPECT_TRUE(angleEnDegre) << "after a block no window reads";
    EXPECT_EQ(blocLu, (QStringList{"&1 AXE", "t"}));
    EXPECT_EQ(vue.modeleGlb, (QStringList{"y=a", "' fin"}));
    // The count of 2 includes the empty line, so it is kept as a line of the model.
    EXPECT_EQ(texteModelisation, (QStringList{"y=a*x", ""}));
    EXPECT_EQ(G("T").genreG, Variable) << "older names come in today's";
    EXPECT_FALSE(tabParamAnimation[0].Active);
    EXPECT_EQ(tabPages[1]->CommentaireP, "p1");
}

// Kind 20 is given to both note and v. The memo line v = v[i-1]+1 makes v a recurrence, while
// note, which no line defines, becomes a text variable; the two TEXTE VAR lines therefore belong
// to note, and its row 1 holds "b".
TEST_F(LectureTw3, LeGenreDesVariablesEtLeModeDAcquisitionSontLus)
{
    // 20 was a text variable in older documents, when no expression line defines it.
    ASSERT_TRUE(Lit(Document("£3 NOM VAR\nt\nnote\nv\n£3 GENRE VAR\n0\n20\n20\n"
                             "£1 MEMO GRANDEURS\nv = v[i-1]+1\n"
                             "£2 ACQUISITION\nSON\n/opt/acq\n" +
                             page1 + "&2 TEXTE VAR\na\nb\n")));
    EXPECT_EQ(G("note").fonct->genreC, g_texte);
    EXPECT_EQ(G("v").fonct->genreC, g_euler);
    EXPECT_EQ(tabPages[1]->getTexteVar(G("note").indexG, 1), "b");
    EXPECT_EQ(modeAcquisition, acqSon);
    EXPECT_EQ(programmeAcquisition, "/opt/acq");

    ASSERT_TRUE(Lit(Document("£1 ACQUISITION\nTABLEUR\n" + page1)));
    EXPECT_EQ(modeAcquisition, acqExterne) << "a kind the program does not know";
    // Without an ACQUISITION section the mode goes back to the keyboard, even though the read just
    // before left it at acqExterne.
    ASSERT_TRUE(Lit(Document(page1)));
    EXPECT_EQ(modeAcquisition, acqClavier);
}

// The counterpart of the next test: with kind 18 it is the presence of a TEXTE VAR section that
// decides. None here, so the variable becomes g_forward and the table of text variables stays
// empty.
TEST_F(LectureTw3, UneVariableTexteSansAucunTexteNEstPlusQueDeclaree)
{
    // The older kind 18 without any text: only declared.
    ASSERT_TRUE(Lit(Document("£2 NOM VAR\nt\na\n£2 GENRE VAR\n0\n18\n" + page1 + "&1 VALEUR VAR\n1\n")));
    EXPECT_EQ(G("a").fonct->genreC, g_forward);
    EXPECT_EQ(NbreVariabTexte, 0);
    EXPECT_EQ(indexVariabTexte[0], grandeurInconnue);
}

TEST_F(LectureTw3, UneGrandeurGardeSonGenreDUneEcritureALAutre)
{
    // A text variable whose only texts stand on a page without rows, and one without any text:
    // written, read, written again, each stays a text variable and the bytes do not move.
    const char* documents[] = {
        "£2 NOM VAR\nt\na\n£2 GENRE VAR\n0\n18\n£1 PAGE COMMENT\np1\n&1 TEXTE VAR\nmot\n",
        "£2 NOM VAR\nt\na\n£2 GENRE VAR\n0\n19\n£1 PAGE COMMENT\np1\n",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        // The literal holds "£" as two UTF-8 bytes. It must become one character first, for
        // Document to write it as one byte.
        ASSERT_TRUE(Lit(Document(QString::fromUtf8(document))));
        EXPECT_EQ(G("a").fonct->genreC, g_texte);
        const QByteArray premiere = Ecrit();
        ASSERT_TRUE(Relit(chemin()));
        EXPECT_EQ(G("a").fonct->genreC, g_texte);
        EXPECT_EQ(Ecrit(), premiere);
    }
}

// A text variable after every experimental one keeps its meaning from a save to the next.
TEST_F(LectureTw3, UneVariableTexteDeLaFinGardeSaSignification)
{
    // The calculated y, which has no meaning of its own, stands between t and note, which have
    // one. Meanings handed out by the wrong rank would land on the wrong variable.
    Ajoute("t", Variable, g_experimentale, "s", "temps");
    Ajoute("y", Variable, g_fonction);
    Ajoute("note", Variable, g_texte, {}, "remarque");
    vue.memo = {"y=2*t"};
    Tpage& page = Page(1);
    page.ValeurVar[0][0] = 1;
    page.setTexteVar(indexVariabTexte[0], 0, QStringLiteral("ok"));
    const QByteArray premiere = Ecrit();
    ASSERT_TRUE(Relit(chemin()));
    EXPECT_EQ(G("note").fonct->expression, "remarque");
    EXPECT_EQ(G("t").fonct->expression, "temps");
    EXPECT_EQ(Ecrit(), premiere);
}

TEST_F(LectureTw3, UnDocumentAccepteSEnregistreCommeIlSeLit)
{
    // Each document, read, saved and read again, has the same quantities with the same kinds and
    // the same rows on each page, and is saved to the same bytes.
    const auto structure = [] {
        QStringList s;
        for (int i = 0; i < NbreGrandeurs; ++i)
            s << QStringLiteral("%1:%2").arg(tabGrandeurs[i]->nom).arg(int{tabGrandeurs[i]->fonct->genreC});
        for (int p = 1; p <= NbrePages; ++p)
            s << QStringLiteral("page %1: %2 rows").arg(p).arg(tabPages[p]->nmes());
        return s.join(u", ").toStdString();
    };
    // In the first document TEXTE VAR announces 2 rows but has four lines: a and b for note, then
    // two empty ones taken for u. In the second, three rows are read, but once x is calculated
    // only t counts; t is missing in the last two, which leaves one row.
    const struct {
        const char* cas;
        const char* document;
        const char* lu;
    } cas[] = {
        {"a recurrence that no expression line defines, beside a text variable: the reader takes it for a "
         "text variable of an older document and expects its lines",
         "£3 NOM VAR\nt\nnote\nu\n£3 GENRE VAR\n0\n19\n20\n£1 PAGE COMMENT\np1\n"
         "&2 VALEUR VAR\n1\n2\n&2 TEXTE VAR\na\nb\n\n\n&2 OPTIONS\n1\n0\n",
         "t:0, note:19, u:20, page 1: 2 rows"},
        {"a later section makes x a calculated variable: the rows that only x filled are not written",
         "£2 NOM VAR\nt\nx\n£2 GENRE VAR\n0\n0\n£1 PAGE COMMENT\np1\n"
         "&3 VALEUR VAR\n1 5\nNan 6\nNan 7\n&2 OPTIONS\n1\n0\n£2 GENRE VAR\n0\n1\n",
         "t:0, x:1, page 1: 1 rows"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(Lit(Document(QString::fromUtf8(c.document))));
        EXPECT_EQ(structure(), c.lu);
        const QByteArray premiere = Ecrit(TmodeEcritureTw3::copie);
        ASSERT_TRUE(Relit(chemin()));
        EXPECT_EQ(structure(), c.lu);
        EXPECT_EQ(tabPages[1]->Experimentale, false) << "the page's options stay its own";
        EXPECT_EQ(Ecrit(TmodeEcritureTw3::copie), premiere);
    }
}

// The largest double is about 1.7976931348623157E308, so rounding it to 15 digits gives
// ...232E308, which no double can hold. The cases surround that bound: exactly ...232 opens as the
// largest double, ...2320001 is already missing, and 179769313486231.6E294 lies between the range
// and the bound and is accepted.
TEST_F(LectureTw3, LePlusGrandReelArrondiAQuinzeChiffresResteFini)
{
    // Earlier versions wrote the largest value rounded up to 15 digits, past the range: it opens
    // as the largest finite value, and is saved so that it opens finite again. A number beyond
    // any such rounding stays missing.
    const double plusGrand = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // lu is the value expected from the hand-written field, relu the one after a save. They differ
    // for the largest value because it is saved cut down to ...231E308, not rounded up.
    const struct {
        const char* champ;
        double lu;
        double relu;
    } cas[] = {
        {" 1.79769313486232E+0308", plusGrand, 1.79769313486231e308},
        {"-1.79769313486232E+0308", -plusGrand, -1.79769313486231e308},
        {"1.797693134862320000E308", plusGrand, 1.79769313486231e308},
        {"179769313486231.6E294", plusGrand, 1.79769313486231e308},
        {" 1.79769313486231E+0308", 1.79769313486231e308, 1.79769313486231e308},
        {"1.797693134862320001E308", nan, nan},
        {" 1.79769313486233E+0308", nan, nan},
        {" 1.00000000000000E+0309", nan, nan},
    };
    QString lignes;
    // t takes the values 1 to 8 so that every row holds at least one number. The last three cases
    // leave x missing, and rows empty at the end of a page are not written.
    for (std::size_t i = 0; i < std::size(cas); ++i)
        lignes += QStringLiteral("%1 %2\n").arg(i + 1).arg(QString::fromLatin1(cas[i].champ));
    ASSERT_TRUE(Lit(Document(QStringLiteral("£2 NOM VAR\nt\nx\n£2 GENRE VAR\n0\n0\n") + page1 +
                             QStringLiteral("&%1 VALEUR VAR\n").arg(std::size(cas)) + lignes +
                             QStringLiteral("&2 OPTIONS\n1\n0\n"))));
    // Run after each of the two reads. An ASSERT inside it leaves only the lambda, not the test.
    const auto verifie = [&](bool relu) {
        const Tpage& page = *tabPages[1];
        ASSERT_EQ(page.nmes(), static_cast<int>(std::size(cas)));
        for (std::size_t i = 0; i < std::size(cas); ++i) {
            SCOPED_TRACE(cas[i].champ);
            const double attendu = relu ? cas[i].relu : cas[i].lu;
            const double x = page.ValeurVar[G("x").indexG][static_cast<int>(i)];
            // NaN is not equal to itself, so a missing value needs its own check.
            if (std::isnan(attendu))
                EXPECT_TRUE(std::isnan(x)) << x;
            else
                EXPECT_EQ(x, attendu);
        }
    };
    verifie(false);
    Ecrit(TmodeEcritureTw3::copie);
    ASSERT_TRUE(Relit(chemin()));
    verifie(true);
}

// Puts the same string, with each printable ASCII character, byte 7F and accented letters, in each
// place that holds free text: a text variable, a text constant, the memo, the global model, the
// common model and the page's model. Older documents read bytes 123 to 127 as other letters, so
// braces and their neighbours are the ones to watch here.
TEST_F(LectureTw3, LesTextesGardentChaqueCaractereImprimableEtLesLettresAccentuees)
{
    QString tous;
    for (char16_t c = 32; c < 127; ++c)
        tous += QChar(c);
    tous += QStringLiteral("\x7F ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ");
    const QString memo = "' " + tous;
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("note", Variable, g_texte);
    Ajoute("lieu", Constante, g_texte);
    Tpage& page = Page(2);
    page.ValeurVar[0][0] = 0;
    page.ValeurVar[0][1] = 1;
    page.setTexteVar(indexVariabTexte[0], 0, tous);
    page.setTexteVar(indexVariabTexte[0], 1, QStringLiteral("run {A}"));
    page.TexteConst[indexConstTexte[0]] = QStringLiteral("Âge ") + tous;
    vue.memo = {memo};
    vue.modeleGlb = {memo};
    texteModelisation = QStringList{"y=a*t", memo};
    // Makes the page carry a model text of its own, which is checked separately from the common
    // one.
    ModelePagesIndependantes = true;
    page.TexteModeleP = texteModelisation;
    const QByteArray premiere = Ecrit();

    ASSERT_TRUE(Relit(chemin()));
    const Tpage& relue = *tabPages[1];
    EXPECT_EQ(relue.getTexteVar(G("note").indexG, 0), tous);
    EXPECT_EQ(relue.getTexteVar(G("note").indexG, 1), "run {A}");
    EXPECT_EQ(relue.TexteConst[G("lieu").indexG], "Âge " + tous);
    EXPECT_EQ(vue.memo, (QStringList{memo, ""}));
    EXPECT_EQ(vue.modeleGlb, QStringList{memo});
    EXPECT_EQ(texteModelisation, (QStringList{"y=a*t", memo}));
    EXPECT_EQ(relue.TexteModeleP, (QStringList{"y=a*t", memo}));
    EXPECT_EQ(Ecrit(), premiere);
}

TEST_F(LectureTw3, UnTexteQueLesOctetsNePortentPasEstEcritEnUtf8EtReluTelQuel)
{
    // The byte of each of these characters stands for another in the program's table, or it has
    // none; a soft hyphen, a micro sign, Greek beyond the table, signs of other scripts.
    const QString textes[] = {
        QStringLiteral("© ¥ ¼ ¤ ª ¸ \u00AD µ º ® ¬"),
        QStringLiteral("κ ο Υ ≤ ≥ \u2126 中 😀"),
        QStringLiteral("\u0085\u009F Âme"),
    };
    for (const QString& texte : textes) {
        SCOPED_TRACE(texte.toStdString());
        // Starts from an empty document in each round; otherwise t and note would be added a
        // second time.
        RazDocument();
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("note", Variable, g_texte);
        Tpage& page = Page(1, texte);
        page.ValeurVar[0][0] = 1;
        page.setTexteVar(indexVariabTexte[0], 0, texte);
        page.AjouteRepere(1, texte);
        vue.memo = {"' " + texte};
        const QByteArray premiere = Ecrit();
        // One character that single bytes cannot carry is enough to turn the whole document into
        // UTF-8, announced by the mark EF BB BF ahead of the head line.
        EXPECT_TRUE(premiere.startsWith("\xEF\xBB\xBFQUORVANE TAVINEXO WINDOWS 1.0\r\n"));

        ASSERT_TRUE(Relit(chemin()));
        const Tpage& relue = *tabPages[1];
        EXPECT_EQ(relue.CommentaireP, texte);
        EXPECT_EQ(relue.getTexteVar(G("note").indexG, 0), texte);
        ASSERT_EQ(relue.ListeRepere.Count(), 1);
        EXPECT_EQ(relue.ListeRepere.Get(0).Texte, texte);
        EXPECT_EQ(vue.memo, (QStringList{"' " + texte, ""}));
        EXPECT_EQ(Ecrit(), premiere);
    }
    // Texts the bytes carry keep the document in single bytes.
    tabPages[1]->CommentaireP = QStringLiteral("αβ ⁴⁵⁹ m·s⁻² é");
    tabPages[1]->setTexteVar(indexVariabTexte[0], 0, QStringLiteral("x"));
    tabPages[1]->ListeRepere.Clear();
    vue.memo.clear();
    EXPECT_FALSE(Ecrit().startsWith("\xEF"));
}

// After the mark, "£" arrives as the two bytes C2 A3 and must still open a section. The literals
// are cut after \xA3 because the digit that follows would be taken as part of the hexadecimal
// escape.
TEST_F(LectureTw3, UnDocumentMarqueUtf8SeLitEnUtf8)
{
    // A document a text editor saved as UTF-8 with its byte-order mark.
    ASSERT_TRUE(Lit("\xEF\xBB\xBFQUORVANE TAVINEXO WINDOWS 1.0\r\n"
                    "\xC2\xA3"
                    "1 NOM VAR\r\nt\r\n"
                    "\xC2\xA3"
                    "1 MEMO GRANDEURS\r\n' \xC3\xA9t\xC3\xA9 \xCE\xB8\r\n"
                    "\xC2\xA3"
                    "1 PAGE COMMENT\r\n\xC2\xB5s \xC2\xA9\r\n"));
    EXPECT_EQ(vue.memo, (QStringList{QStringLiteral("' été θ"), ""}));
    EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("µs ©"));
}

TEST_F(LectureTw3, LesTextesDesDocumentsAnciensSeLisentCommeAvant)
{
    // Bytes 123 to 127 are letters of the program's table there, and a byte 194 a stray byte of
    // a re-save as UTF-8.
    QByteArray octets =
        Document(QStringLiteral("£2 NOM VAR\nt\nnote\n£2 GENRE VAR\n0\n18\n£1 MEMO GRANDEURS\n"
                                "' x{|}~\n") +
                 page1 + "&1 TEXTE VAR\nCR\n");
    // CR only holds a place, filled once Document has made the bytes, so that these go to the file
    // unchanged. Both bytes C2 disappear in the text read, while the brace and 7F become letters.
    // The literal is cut after \xC2 because "a" is also a hexadecimal digit.
    octets.replace("CR", "r\xC2\xB5n \xC2"
                         "a{\x7F");
    ASSERT_TRUE(Lit(octets));
    EXPECT_EQ(vue.memo, (QStringList{"' xab\u03C3c", ""}));
    EXPECT_EQ(tabPages[1]->getTexteVar(G("note").indexG, 0), "rμn aad");
}

// Two old spellings are rewritten. NBRE, N or nombre becomes the present name of the row count,
// but only as a whole word in the bound of a FOR: not in y=NBRE*2, as the loop variable, or in Nb.
// ENVNEG(u) becomes ENV(u,min), keeping its case; ",min" goes before the parenthesis that closes
// the call, after nested ones, and an unclosed call is left alone.
TEST_F(LectureTw3, LesLignesDExpressionsAnciennesSontMisesAuGoutDuJour)
{
    const QString n = tabGrandeurs[cNpoints]->nom;
    const struct {
        QString ancienne, actuelle;
    } cas[] = {
        {"FOR i=1 TO NBRE", "FOR i=1 TO " + n},
        {"FOR i=1 TO N", "FOR i=1 TO " + n},
        {"for i=2 to nombre-1", "for i=2 to " + n + "-1"},
        {"y=NBRE*2", "y=NBRE*2"},
        {"FOR N=1 TO 5", "FOR N=1 TO 5"},
        {"FOR i=1 TO Nb", "FOR i=1 TO Nb"},
        {"e=ENVNEG(u)", "e=ENV(u,min)"},
        {"e=envneg(sin(t)*(1+t))+ENVNEG(u)", "e=env(sin(t)*(1+t),min)+ENV(u,min)"},
        {"e=ENVNEG(u", "e=ENVNEG(u"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LigneMemoActuelle(c.ancienne), c.actuelle) << qPrintable(c.ancienne);

    // The same change seen through a whole read, to show that memo lines pass through
    // LigneMemoActuelle's rules.
    ASSERT_TRUE(Lit(Document("£2 MEMO GRANDEURS\nFOR i=1 TO NBRE\nENDFOR\n" + page1)));
    EXPECT_EQ(vue.memo, (QStringList{"FOR i=1 TO " + n, "ENDFOR", ""}));
}

// Each bad section stands between the variable x and the page. The read must stop there, so x
// remains and no page exists, and the error is the one for a failed read, not the one for
// incorrect data.
TEST_F(LectureTw3, UneErreurDeLectureArreteLaLectureEtGardeCeQuiEstLu)
{
    const char* sections[] = {
        "£1 GENRE VAR\nexp\n", "£1 GENRE VAR\n26\n",   "£1 FORMAT VAR\n10\n",
        "£1 FORMAT VAR\n-1\n", "£1 MECA VAR\n4 x\n",   "£1 MECA VAR\nv x\n",
        "£1 MECA VAR\n\n",     "£2 DOSAGE\n2\ndeux\n", "£1 NOM CONST\nc\n£1 GENRE CONST\n99\n",
    };
    for (const char* section : sections) {
        SCOPED_TRACE(QString::fromUtf8(section).toStdString());
        EXPECT_FALSE(Lit(Document("£1 NOM VAR\nx\n" + QString::fromUtf8(section) + page1)));
        EXPECT_EQ(erreurFichier, "File read error");
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(IndexGrandeur("x"), 0) << "what was read stays";
        EXPECT_FALSE(fichierTexte.EstOuvert());
    }
}

TEST_F(LectureTw3, LesComptesNeDepassentJamaisLesTables)
{
    // Each width equals its rank from 0, so the value 100 at index 100 proves that the lines went
    // in order.
    QString largeurs = QStringLiteral("£150 LARGEUR VAR\n");
    for (int i = 0; i < 150; ++i)
        largeurs += QString::number(i) + u'\n';
    QString noms = QStringLiteral("£12 NOM PARAM\n"), unites = QStringLiteral("£12 UNITE PARAM\n"),
            globaux = QStringLiteral("£12 NOM GLB\n"), valeurs = QStringLiteral("£12 VALEUR PARAM GLB\n");
    // Twelve names for a table whose last usable index is 10. Parameters count from 1, so p10 is
    // the last kept, and p11 and p12 must be consumed without being stored.
    for (int k = 1; k <= 12; ++k) {
        noms += QStringLiteral("p%1\n").arg(k);
        unites += QStringLiteral("m\n");
        globaux += QStringLiteral("g%1\n").arg(k);
        valeurs += QStringLiteral("%1\n").arg(k);
    }
    // Sections also announce more lines than there are quantities: three units for one variable,
    // three meanings for one text constant. The first line goes to the quantity, and the rest are
    // passed over so that the next head is still found.
    ASSERT_TRUE(
        Lit(Document("£1 NOM VAR\nx\n£3 UNITE VAR\ns\nm\nkg\n£2 FORMAT VAR\n1\n2\n" + largeurs + noms +
                     unites + globaux + valeurs + "£1 NOM TC\nlieu\n£3 SIGNIF TC\na\nb\nc\n" + page1)));
    EXPECT_EQ(largeurColVariab[100], 100);
    EXPECT_EQ(G("x").nomUnite(), "s");
    EXPECT_EQ(G("x").FormatU, fExponent);
    EXPECT_EQ(G("lieu").fonct->expression, "a");
    EXPECT_EQ(NbreParametres[ParamNormal], NbreMaxParam);
    EXPECT_EQ(tabParametres[ParamNormal][NbreMaxParam]->nom, "p10");
    EXPECT_EQ(tabParametres[ParamNormal][NbreMaxParam]->nomUnite(), "m");
    EXPECT_EQ(NbreParametres[ParamGlb], NbreMaxParam);
    EXPECT_EQ(tabParametres[ParamGlb][NbreMaxParam]->valeurCourante, 10);

    // A short width section ends at its first line that is no width, which is read next.
    ASSERT_TRUE(Lit(Document("£1 NOM VAR\nx\n£3 LARGEUR VAR\n50\n60\n£1 TRIGO\n1\n" + page1)));
    EXPECT_EQ(largeurColVariab[1], 60);
    EXPECT_TRUE(angleEnDegre);

    // A count too large to read is a read error; one beyond any section, incorrect data.
    EXPECT_FALSE(Lit(Document("£99999999999 NOM VAR\nx\n" + page1)));
    EXPECT_EQ(erreurFichier, "File read error");
    EXPECT_FALSE(Lit(Document("£99999999 NOM VAR\nx\n" + page1)));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
}

// A document that holds too much or stops too early is still accepted, with a single message. For
// the forty pages, the first 32 are kept and the eight others give one message together.
TEST_F(LectureTw3, UnFichierTropLongOuTronqueSOuvreEtLeDit)
{
    QString pages;
    for (int p = 1; p <= 40; ++p)
        pages += QStringLiteral("£1 PAGE COMMENT\npage %1\n&2 OPTIONS\n1\n1\n").arg(p);
    ASSERT_TRUE(Lit(Document(pages)));
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_EQ(tabPages[NbreMaxPages]->CommentaireP, "page 32");
    EXPECT_EQ(utilisateur.messages.size(), 1);

    // Each document ends in the middle of its last section: 1 constant of 2, 2 rows of 1048576, 1
    // name of 3, 1 text of 3.
    const char* tronques[] = {"£1 NOM CONST\nc\n£1 PAGE COMMENT\np\n&2 VALEUR CONST\n1\n",
                              "£1 NOM VAR\nx\n£1 PAGE COMMENT\np\n&1048576 VALEUR VAR\n1\n2\n",
                              "£1 PAGE COMMENT\np\n£3 NOM VAR\nx\n",
                              "£1 NOM VAR\nt\n£1 GENRE VAR\n19\n£1 PAGE COMMENT\np\n&3 TEXTE VAR\nx\n"};
    for (const char* fin : tronques) {
        SCOPED_TRACE(QString::fromUtf8(fin).toStdString());
        utilisateur.messages.clear();
        EXPECT_TRUE(Lit(Document(QString::fromUtf8(fin))));
        EXPECT_EQ(utilisateur.messages.size(), 1);
        EXPECT_EQ(IndexGrandeur(""), grandeurInconnue) << "no line is made up";
    }
    // Checks the last document of the loop: three texts were announced, and only the one present
    // is stored.
    EXPECT_EQ(tabPages[1]->FTexteVar[0], QStringList{"x"});
    ASSERT_TRUE(Lit(Document(QString::fromUtf8(tronques[1]))));
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_LT(tabPages[1]->NmesMax, 4096) << "room for the rows that came, not for the count";
    utilisateur.messages.clear();
    ASSERT_TRUE(Lit(Document("£1 NOM VAR\nx\n" + page1 + "&1 VALEUR VAR\n1\n")));
    EXPECT_TRUE(utilisateur.messages.empty()) << "a document that ends where it should";
}
