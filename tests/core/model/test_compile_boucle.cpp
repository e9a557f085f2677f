/*
 * Checks how a "for" line is compiled into a loop over the rows, which lines are refused and with
 * what message and position, and how loops live through a whole compilation. The first tests call
 * CompileBoucle directly on single lines and look at the last entry of listeBoucle. The later ones
 * compile a full memo and check which quantities the loop covers. BoucleEnCours tells whether a
 * loop is still open, so it is checked after success and after refusal.
 */
#include "test_compile_expression_outils.h"

#include <functional>

namespace {

class Boucles : public Memo {
protected:
    void SetUp() override
    {
        Memo::SetUp();
        Ajoute("t", Variable, g_experimentale, "s");
        // CompileBoucle is called on its own in the line tests, so the compilation has to be
        // started here first.
        DebutCompilation();
    }
};

} // namespace

TEST_F(Boucles, LignesFor)
{
    struct Cas {
        const char* ligne;
        const char* debut;
        const char* fin;
    };
    const Cas cas[] = {
        {"for i=1 to Npoints do", "1", "Npoints"},
        {"for i:=0 to 10 do begin", "0", "10"},
        {"for i=1 to (Npoints-1) do", "1", "(Npoints-1)"},
        {"for i := -1+Npoints TO 2+3 Do BEGIN", "(-1+Npoints)", "(2+3)"},
        {"for i=-Npoints to -(3-1) do\textra", "-Npoints", "-(3-1)"},
    };
    // The bounds as a text, to compare their trees.
    std::function<QString(const Telement*)> texte = [&](const Telement* p) -> QString {
        switch (p->TypeElement) {
        case Nombre:
            return QString::number(p->Valeur);
        case Grandeur:
            return p->Pvar->nom;
        case Fonction:
            // The only function in these bounds is the unary minus, so its code is not looked at:
            // -(3-1) prints as "-" followed by "(3-1)".
            return "-" + texte(p->Operand.get());
        case Operateur:
            // Brackets around each operation show the grouping: -1+Npoints gives (-1+Npoints),
            // where the minus applies to 1 alone.
            return "(" + texte(p->OperG.get()) + QChar(p->CodeOp) + texte(p->OperD.get()) + ")";
        default:
            return "?";
        }
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        const int avant = NbreGrandeurs;
        int pos = 0, lon = 0;
        ASSERT_TRUE(CompileBoucle(c.ligne, pos, lon)) << texteErreurCompile.toStdString();
        EXPECT_TRUE(BoucleEnCours);
        const Telement* boucle = listeBoucle.Get(listeBoucle.Count() - 1);
        ASSERT_EQ(boucle->TypeElement, BoucleFor);
        EXPECT_EQ(boucle->PvariabI, tabGrandeurs[cIndiceLigne]);
        EXPECT_EQ(NbreGrandeurs, avant);
        // The index is the existing row index, so no quantity is added, and the body starts at the
        // next free place.
        EXPECT_EQ(boucle->VarStart, avant);
        EXPECT_EQ(texte(boucle->Istart.get()), c.debut);
        EXPECT_EQ(texte(boucle->Iend.get()), c.fin);
        // Closes the loop before the next line is tried. Its entry stays in listeBoucle, hence the
        // five counted at the end.
        FinBoucle();
    }
    EXPECT_EQ(listeBoucle.Count(), 5);
}

// Positions count from 1: in "for i=1.5 to 3 do" the point is character 8. An error at the end of
// the line gives the place just after it with length 0, as 13 for the twelve characters of "for
// i=1 to 3". Names already taken, such as sin or t, get their own message, and only a free name
// such as k gets the one about the row index.
TEST_F(Boucles, LignesForRefusees)
{
    const QString syntaxe = "Loop syntax: for i:=exp to exp do";
    const QString indiceLigne = "Loops run on the row index i only: for i:=exp to exp do";
    struct Cas {
        const char* ligne;
        QString message;
        int pos;
        int lon;
    };
    const Cas cas[] = {
        {"for i=1.5 to 3 do", syntaxe, 8, 1},
        {"for i=1 to Npoints-1 do extra", syntaxe, 25, 5},
        {"for i=1 to 3", syntaxe, 13, 0},
        {"for i:1 to 3 do", syntaxe, 6, 1},
        {"for i=1 to 3 do begin end", syntaxe, 23, 3},
        // The recalculation runs loops over the rows only.
        {"for k:=0 to 3 do begin", indiceLigne, 5, 1},
        {"for n2 = 1 to Npoints do", indiceLigne, 5, 2},
        {"for sin=1 to 3 do", "Prohibited name (function name: Im Re Arg Min Max...)", 5, 3},
        {"for t=1 to 3 do", "Prohibited name (already exists)", 5, 1},
        {"for i=1 to (3 do", ") is missing", 15, 2},
        {"for i=1 to", "Empty expression", 11, 0},
        {"for i=1 to (", ") is missing", 13, 0},
        {"for i=(1+(2)) to 3-(", ") is missing", 21, 0},
        {"for i=1 to N do", syntaxe, 12, 1},
        {"for i=1 to 3+) do", syntaxe, 14, 1},
        {"for i=1 to 3 # do", "Misspelled number", 14, 1},
        {"for i=1 to # do", "Invalid character", 12, 1},
        {"for i=1+(1+(1+(1+(1+(1+(1+(1+(1)))))))) to 3 do", "Expression too complicated", 31, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        int pos = 0, lon = 0;
        EXPECT_FALSE(CompileBoucle(c.ligne, pos, lon));
        EXPECT_EQ(texteErreurCompile, c.message);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(lon, c.lon);
        EXPECT_EQ(listeBoucle.Count(), 0);
        EXPECT_FALSE(BoucleEnCours);
    }
    // A refused index leaves no quantity behind.
    EXPECT_EQ(IndexGrandeur("k"), grandeurInconnue);
    EXPECT_EQ(IndexGrandeur("n2"), grandeurInconnue);
}

TEST_F(Boucles, CorpsDeLaBoucleEtRecompilation)
{
    QStringList memo{"a=2*t", "for i:=0 to 10 do begin", "y=i*t", "z=y+i", "end", "w=a"};
    // The second pass compiles the same memo again and must still find one loop, not two.
    for (int passe = 0; passe < 2; ++passe) {
        SCOPED_TRACE(passe);
        const Resultat r = Compile(memo);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        ASSERT_EQ(listeBoucle.Count(), 1);
        const Telement* boucle = listeBoucle.Get(0);
        EXPECT_EQ(boucle->PvariabI, tabGrandeurs[cIndiceLigne]);
        // VarEnd is one past the last quantity of the body: z is the last inside, and w, defined
        // after "end", sits at VarEnd itself.
        EXPECT_EQ(tabGrandeurs[boucle->VarEnd - 1]->nom, "z");
        EXPECT_EQ(tabGrandeurs[boucle->VarEnd]->nom, "w");
        EXPECT_EQ(boucle->VarStart, IndexGrandeur("y"));
        EXPECT_FALSE(BoucleEnCours);
    }
}

// A new document must not keep loops whose index and body quantities are gone.
TEST_F(Boucles, UnNouveauDocumentOublieLesBoucles)
{
    ASSERT_TRUE(Compile(QStringList{"for i:=0 to 3 do begin", "y=i*t", "end"}).ok);
    // Makes sure there is a loop to forget, otherwise the zero below would prove nothing.
    ASSERT_EQ(listeBoucle.Count(), 1);
    RazDocument();
    EXPECT_EQ(listeBoucle.Count(), 0);
}
